/*
 * Prints InconsistencyReport to a PDF and reads the result back with pdftotext, to check headings,
 * rows, the footer and how pages break. The printed helper sets up an A4 portrait printer with the
 * report's own margins and a fixed emission time, and returns the text and the page count from
 * print. Multi-page output is checked page by page by splitting the text on form feeds. Separate
 * tests cover a file that cannot be written and the order in which ReportDestination picks a PDF
 * file.
 */
#include "PdfText.h"
#include "support/ui/ScriptedMessages.h"

#include "data/Errors.h"
#include "dialogs/error/InconsistencyReport.h"
#include "dialogs/error/ReportDestination.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qe::dialogs::InconsistencyReport;

// Sixty words "palavraNN" of nine characters each: 540 characters plus 59 spaces make 599.
QString longDescription() {
    QStringList words;
    for (int i = 1; i <= 60; ++i) {
        words << QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    return words.join(QLatin1Char(' '));
}

class InconsistencyReportTest : public ::testing::Test {
protected:
    // Prints the report to a PDF file and returns its text, pages separated by form feeds.
    QString printed(const InconsistencyReport& report, int* pages = nullptr) {
        const QString file = dir.filePath("relatorio.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // Uses the report's own margin constants, in millimetres, so the layout matches what the
        // report expects.
        printer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(InconsistencyReport::marginLeft, InconsistencyReport::marginTop,
                                  InconsistencyReport::marginRight, InconsistencyReport::marginBottom),
                        QPageLayout::Millimeter));
        // A fixed emission time, so the footer can be matched exactly.
        const int count = report.print(printer, QDateTime(QDate(2026, 12, 16), QTime(10, 5, 30)));
        if (pages) {
            *pages = count;
        }
        return qe::test::pdfText(file);
    }

    static InconsistencyReport report() {
        InconsistencyReport r;
        r.empresa = "FRIGORÍFICO MODELO LTDA";
        r.periodo = "16/12/2026 a 16/12/2026";
        return r;
    }

    QTemporaryDir dir;
};

TEST_F(InconsistencyReportTest, HeaderRowsAndFooter) {
    InconsistencyReport r = report();
    r.rows.push_back({"1", "15/12/2026", "4711", "NFE", "000123", "Conta contábil não informada"});
    // A wider company code and key than the first row, plus a description that needs several
    // lines.
    r.rows.push_back({"12", "16/12/2026", "98765", "CTE", "DOC-9", longDescription()});
    int pages = 0;
    const QString text = printed(r, &pages);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the report";
    EXPECT_EQ(pages, 1);

    EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(text.contains(QRegularExpression("Empresa:\\s+FRIGORÍFICO MODELO LTDA")));
    EXPECT_TRUE(text.contains(QRegularExpression("Período:\\s+16/12/2026 a 16/12/2026")));
    EXPECT_TRUE(
        text.contains(QRegularExpression("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição")));
    EXPECT_TRUE(text.contains(
        QRegularExpression("1\\s+15/12/2026\\s+4711\\s+NFE\\s+000123\\s+Conta contábil não informada")));
    EXPECT_TRUE(text.contains(QRegularExpression("12\\s+16/12/2026\\s+98765\\s+CTE\\s+DOC-9\\s+palavra01")));
    EXPECT_TRUE(text.contains(QRegularExpression("Emissão:\\s+16/12/2026 10:05:30")));
    EXPECT_TRUE(text.contains(QRegularExpression("Pag\\.:\\s+1")));

    // The long description is printed in full, wrapped over several lines in its column.
    int firstLine = -1, lastLine = -1;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("palavra01")) {
            firstLine = i;
        }
        if (lines[i].contains("palavra60")) {
            lastLine = i;
        }
    }
    ASSERT_GE(firstLine, 0);
    // A gap of at least 2 means the description covers at least three lines.
    EXPECT_GE(lastLine - firstLine, 2);
    for (int i = 1; i <= 60; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    }
}

TEST_F(InconsistencyReportTest, ManyRowsContinueOnNumberedPagesWithTheHeaderRepeated) {
    InconsistencyReport r = report();
    // 150 rows of one line each fill more than one page.
    for (int i = 1; i <= 150; ++i) {
        r.rows.push_back(
            {"1", "16/12/2026", QString::number(i), "NFE", QStringLiteral("DOC%1").arg(i), "Erro"});
    }
    int pages = 0;
    const QString text = printed(r, &pages);
    ASSERT_GE(pages, 2);
    // pdftotext ends every page with a form feed, so skipping empty parts drops the empty piece
    // after the last one.
    const QStringList pageTexts = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pageTexts[p].contains("Relação Inconsistências Contabilização"));
        // The \b keeps page 1 from matching the start of 10 and higher.
        EXPECT_TRUE(pageTexts[p].contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1\\b").arg(p + 1))));
    }
    for (int i = 1; i <= 150; ++i) {
        // The \b on both sides keeps DOC1 from matching inside DOC10 or DOC100.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bDOC%1\\b").arg(i)))) << i;
    }
}

TEST_F(InconsistencyReportTest, DescriptionLongerThanAPageGoesOnToTheNextPages) {
    InconsistencyReport r = report();
    QStringList paragraphs;
    for (int i = 1; i <= 120; ++i) {
        paragraphs << QStringLiteral("linha%1 da descrição").arg(i);
    }
    // One cell holds 120 lines, more than one page can fit, so that single row has to carry on
    // onto the following pages.
    r.rows.push_back({"1", "16/12/2026", "1", "NFE", "DOC", paragraphs.join('\n')});
    int pages = 0;
    const QString text = printed(r, &pages);
    EXPECT_GE(pages, 2);
    for (int i = 1; i <= 120; ++i) {
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\blinha%1 da descrição").arg(i)))) << i;
    }
}

TEST_F(InconsistencyReportTest, UnwritableFileIsAFailureNotASilentSuccess) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder nao-existe is never created, so the file cannot be opened.
    printer.setOutputFileName(dir.filePath("nao-existe/relatorio.pdf"));
    EXPECT_THROW(report().print(printer, QDateTime::currentDateTime()), qe::Error);
}

// An environment variable wins over the setting, and with neither, pdfFile is empty, which leaves
// the printer.
TEST(ReportDestinationTest, PdfFileFromEnvironmentThenSettingsElseThePrinter) {
    using qe::dialogs::ReportDestination;
    QTemporaryDir config;
    // Points user-scope INI settings at a temporary folder, so the real configuration is neither
    // read nor changed.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    qunsetenv(ReportDestination::environmentVariable);
    EXPECT_EQ(ReportDestination::pdfFile(), "");

    QSettings(QSettings::IniFormat, QSettings::UserScope, "ControleQualidade", "ControleQualidade")
        .setValue("Relatorio/ArquivoPdf", "/tmp/da-configuracao.pdf");
    EXPECT_EQ(ReportDestination::pdfFile(), "/tmp/da-configuracao.pdf");

    qputenv(ReportDestination::environmentVariable, "/tmp/do-ambiente.pdf");
    EXPECT_EQ(ReportDestination::pdfFile(), "/tmp/do-ambiente.pdf");
    qe::test::ScriptedMessages messages;
    messages.expectChoice("Relatório gravado em /tmp/do-ambiente.pdf.", "Abrir pasta", false);
    // With the environment file chosen, the callback gets a printer already set to PDF at that
    // path, A4 portrait, with the margins given here.
    ReportDestination::print("Teste", QMarginsF(6.35, 6.35, 6.35, 19.05), [](QPrinter& printer) {
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName(), "/tmp/do-ambiente.pdf");
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(6.35, 6.35, 6.35, 19.05));
    });
    // Unset again so that later tests do not print to this path.
    qunsetenv(ReportDestination::environmentVariable);
}

}  // namespace
