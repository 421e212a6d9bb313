/*
 * Checks, one case per row, how ReportDestination::print chooses a PDF file when no printer is
 * present. Each case works in its own temporary folder with redirected settings, scripted messages
 * and a desktop double that records the folders opened. After printing, it compares the file
 * written, whether the callback painted, any older file's contents and the folder opened with what
 * the case expects.
 */
#include "PdfText.h"
#include "support/ui/DesktopDouble.h"
#include "support/ui/ScriptedMessages.h"

#include "dialogs/error/ReportDestination.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using qe::dialogs::ReportDestination;

const QString kAsk =
    QStringLiteral("Não há impressora padrão instalada. Deseja gravar o relatório em um arquivo PDF?");
const QString kSave = QStringLiteral("Gravar relatório em PDF");
const QString kReplace = QStringLiteral("Arquivo já existe. Deseja substituí-lo?");
const QString kOpen = QStringLiteral("Abrir pasta");

// Skipped on machines with a default printer, because there the question about a PDF is never
// asked.
TEST(ReportDestinationTest, WithoutAPrinterTheUserMaySaveAPdfAndIsToldWhereEveryPdfWent) {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "this machine has a default printer";
    }
    struct Case {
        const char* name;
        bool configured;  // Relatorio/ArquivoPdf names a file
        bool agree;       // to save a PDF, without a printer
        QString typed;    // in the save dialog; "" cancels
        bool exists;      // the file chosen is there already
        bool replace;
        bool openFolder;  // "Abrir pasta" chosen
        QString written;  // the file printed, "" for none
    };
    const Case cases[] = {
        {"the configured file, folder opened", true, false, {}, false, false, true, "configurado.pdf"},
        {"the configured file, OK", true, false, {}, false, false, false, "configurado.pdf"},
        {"no PDF wanted", false, false, {}, false, false, false, {}},
        {"save dialog cancelled", false, true, {}, false, false, false, {}},
        {"a name without extension", false, true, "relatorio", false, false, true, "relatorio.pdf"},
        {"an existing file kept", false, true, "existe.pdf", true, false, false, {}},
        {"an existing file replaced", false, true, "existe.pdf", true, true, false, "existe.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        qe::test::DesktopDouble desktop;
        qe::test::ScriptedMessages messages;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        // Left unset so that only the setting or the user's answers decide the file.
        qunsetenv(ReportDestination::environmentVariable);
        // A configured file is used without asking, so no confirm or save prompt is scripted for
        // it.
        if (c.configured) {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "ControleQualidade", "ControleQualidade")
                .setValue(ReportDestination::settingsKey, dir.filePath("configurado.pdf"));
        } else {
            messages.expectConfirm(kAsk, c.agree);
            if (c.agree) {
                messages.expectSaveFile(kSave, c.typed.isEmpty() ? QString() : dir.filePath(c.typed));
            }
        }
        if (c.exists) {
            QFile old(dir.filePath(c.typed));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("antigo");
            old.close();
            messages.expectConfirm(kReplace, c.replace);
        }
        // Null for the cases that write nothing; the callback then must not run at all.
        const QString written = c.written.isEmpty() ? QString() : dir.filePath(c.written);
        if (!written.isEmpty()) {
            messages.expectChoice(QStringLiteral("Relatório gravado em %1.").arg(written), kOpen,
                                  c.openFolder);
        }

        bool painted = false;
        // The callback runs only once a file is settled; print's result must equal whether
        // anything was written.
        const bool printed = ReportDestination::print(QStringLiteral("Teste"), 10, [&](QPrinter& printer) {
            painted = true;
            EXPECT_EQ(printer.outputFileName(), written);
            QPainter painter(&printer);
            painter.drawText(QPointF(100, 100), QStringLiteral("conteúdo do relatório"));
        });

        messages.verify();
        EXPECT_EQ(printed, !written.isEmpty());
        EXPECT_EQ(painted, printed);
        if (!written.isEmpty()) {
            EXPECT_TRUE(qe::test::pdfText(written).contains(QStringLiteral("conteúdo do relatório")));
        }
        if (c.exists && !c.replace) {
            QFile old(dir.filePath(c.typed));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            // The old file is still "antigo", so declining kept it untouched.
            EXPECT_EQ(old.readAll(), "antigo");
        }
        // The folder is opened only when "Abrir pasta" is chosen, and then it is the folder
        // holding the file.
        EXPECT_EQ(desktop.opened,
                  c.openFolder ? QList<QUrl>{QUrl::fromLocalFile(dir.path())} : QList<QUrl>{});
    }
}

}  // namespace
