// The host program as a user runs it headless: it connects, hands the module its session and
// saves a picture of the module's window.
#include "support/ScratchDatabase.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit code is -1 when the process did not exit normally, and errors holds everything it wrote
// to standard error.
struct HostRun {
    int exitCode;
    QString errors;
};

HostRun runHost(const QStringList& arguments) {
    QProcess host;
    host.start(QStringLiteral(QE_HOST_PATH), arguments);
    // A timeout after 60 seconds is recorded as a failure, but the result is still read and
    // returned.
    EXPECT_TRUE(host.waitForFinished(60000));
    // A crash maps to -1, which never equals the 0 or 1 the tests expect.
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
            QString::fromLocal8Bit(host.readAllStandardError())};
}

TEST(HostProgramTest, ScreenshotOfTheModuleOpenedModalOrModeless) {
    qe::test::ScratchDatabase db;
    QTemporaryDir dir;
    // Runs the host twice against the same scratch database, modal and then modeless with --times
    // 2, each writing its own PNG.
    for (const bool modeless : {false, true}) {
        const QString png =
            dir.filePath(modeless ? QStringLiteral("modeless.png") : QStringLiteral("modal.png"));
        QStringList arguments{QStringLiteral("--conninfo"),   QString::fromStdString(db.conninfo()),
                              QStringLiteral("--language"),   QStringLiteral("2"),
                              QStringLiteral("--company"),    QStringLiteral("1"),
                              QStringLiteral("--screenshot"), png};
        if (modeless) {
            arguments << QStringLiteral("--modeless") << QStringLiteral("--times") << QStringLiteral("2");
        }
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Loading the file back proves a readable image was saved; the width check rules out a
        // tiny or empty capture.
        const QImage image(png);
        EXPECT_FALSE(image.isNull()) << png.toStdString();
        EXPECT_GT(image.width(), 100);
    }
}

TEST(HostProgramTest, UsageAndConnectionErrorsEndWithAMessage) {
    qe::test::ScratchDatabase db;
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // An invalid --times value, an unreachable server, and a library path that cannot be loaded
    // must each exit with 1 and name the cause on standard error.
    const Case cases[] = {
        {{QStringLiteral("--times"), QStringLiteral("0")}, "--times"},
        {{QStringLiteral("--conninfo"), QStringLiteral("host=/nonexistent dbname=x")}, "connection failed"},
        {{QStringLiteral("--conninfo"), QString::fromStdString(db.conninfo()), QStringLiteral("--library"),
          QStringLiteral("/nonexistent/lib.so")},
         "cannot load the module"},
    };
    for (const Case& c : cases) {
        const HostRun run = runHost(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.message))) << run.errors.toStdString();
    }
}

TEST(HostProgramTest, HelpIsPrintedWithoutADisplay) {
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A desktop platform and no display to reach: creating the application would abort.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // With both display variables gone, xcb has nothing to reach, so a zero exit shows --help is
    // answered before any application is created.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(QE_HOST_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QString help = QString::fromLocal8Bit(host.readAllStandardOutput());
    // The help text must mention each of these options; --times and --library are not checked
    // here.
    for (const char* option : {"--conninfo", "--language", "--company", "--modeless", "--screenshot"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
