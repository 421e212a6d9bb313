// erp-host: the stand-in for the ERP's main program. It does what the ERP does around the
// quality-control module: its own QApplication and database session, the session rows, the
// module loaded by name, DBSync with its connection, the module opened, LibExit before unloading.

#include "HostOptions.h"
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "ScreenCapture.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "erp-host: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The help needs no display: it is printed before the QApplication, which would need one.
bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "-?") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (asksForHelp(argc, argv)) {
        QCoreApplication help(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("erp-host"));
        HostOptions options;
        QString error;
        // Prints the help and exits, or reports the usage error.
        HostOptions::parse(QCoreApplication::arguments(), options, error);
        return fail(error);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("erp-host"));
    HostOptions options;
    QString error;
    if (!HostOptions::parse(QApplication::arguments(), options, error)) {
        return fail(error);
    }
    const QString libraryPath =
        options.library.isEmpty()
            ? QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("libcontrolequalidade.so"))
            : options.library;
    try {
        HostSession session(options.conninfo);
        session.prepare(options.company);
        session.writeSessionRows(options.language, options.company);

        ModuleLibrary module(libraryPath);
        int status = 0;
        try {
            module.DBSync(nullptr, session.handle(), nullptr);
            std::unique_ptr<ScreenCapture> capture;
            if (!options.screenshot.isEmpty()) {
                capture = std::make_unique<ScreenCapture>(options.screenshot);
                QObject::connect(capture.get(), &ScreenCapture::done, &app, &QApplication::quit);
            }
            for (int i = 0; i < options.times; ++i) {
                module.Ex_F_BloqueioProducao(nullptr, options.modal);
            }
            // Modeless screens live in this program's event loop until the user closes them.
            if (!options.modal && !(capture && capture->finished())) {
                QApplication::exec();
            }
            if (capture && !capture->saved()) {
                status = fail(QStringLiteral("no window of the module to save in ") + options.screenshot);
            }
        } catch (const std::exception& e) {
            status = fail(QString::fromUtf8(e.what()));
        }
        module.LibExit();
        return status;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
