/*
 * Checks that print::Paper lays a header, a line of text and tables out on A4 PDF pages with every
 * value printed whole. `table` fills each cell with the widest value of its kind. `print` sends
 * the paper to a high-resolution PDF printer with 10 mm margins and reads back the text and page
 * sizes through pdfText and pdfPageSizes. The tests cover page orientation, splitting wide tables
 * into column parts, long tables running over several pages, wrapping of long text, empty tables,
 * and an unwritable output path, which must throw qe::Error.
 */
#include "dialogs/PdfText.h"

#include "data/Errors.h"
#include "ui/print/Paper.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qe::test {
namespace {

using print::Paper;
using print::PrintedTable;

// The same header goes on every paper. The per-page checks look for its title, the start of its
// long second line, its document number, and its issue time and user as printed.
Paper::Header header() {
    return {QStringLiteral("Relatório de Teste"),
            QStringLiteral("FRIGORÍFICO MODELO DE CARNES, MIÚDOS E DERIVADOS DO CENTRO-OESTE BRASILEIRO "
                           "LTDA / FILIAL"),
            QStringLiteral("RNC-2026/000123"), QDateTime(QDate(2026, 12, 16), QTime(10, 5, 30)),
            QStringLiteral("ANA.RIBEIRO")};
}

// The widest values of their kinds, each cell its own: 18-digit codes, the largest kilos of a label,
// a date with its time and a customer's name of 100 characters.
QString code(int row) {
    // Row 7 gives "999999999900000007": 18 digits, different on each row, so counting one code in
    // the text counts that row's appearances.
    return QStringLiteral("9999999999%1").arg(row, 8, 10, QLatin1Char('0'));
}
QString kilos(int row, int column) {
    // Row 12, column 3 gives "999.012.003,999", so each kilos cell differs from every other.
    return QStringLiteral("999.%1.%2,999")
        .arg(row, 3, 10, QLatin1Char('0'))
        .arg(column, 3, 10, QLatin1Char('0'));
}
const QString kDate = QStringLiteral("31/12/2099 23:59:59");
// The row number near the end keeps each name distinct. The tests check the name word by word
// because it may wrap.
QString name(int row) {
    return QStringLiteral(
               "Distribuidora Atacadista de Carnes Bovinas Suínas e Aves Frigorificadas do Vale "
               "Número%1 Ltda")
        .arg(row, 4, 10, QLatin1Char('0'));
}

// The table has kilosColumns + 4 columns: order, customer, the kilos columns, date and median.
// Each row lists its cells in the same order.
PrintedTable table(int kilosColumns, int rows) {
    PrintedTable t;
    t.title = QStringLiteral("Distribuição");
    t.columns = {{QStringLiteral("Pedido"), PrintedTable::Kind::Number},
                 {QStringLiteral("Cliente"), PrintedTable::Kind::Text}};
    for (int c = 0; c < kilosColumns; ++c) {
        t.columns.push_back({QStringLiteral("Peso nas Caixas %1 (kg)").arg(c), PrintedTable::Kind::Number});
    }
    t.columns.push_back({QStringLiteral("Data Expedição"), PrintedTable::Kind::Date});
    t.columns.push_back({QStringLiteral("Mediana (dias)"), PrintedTable::Kind::Number});
    for (int r = 0; r < rows; ++r) {
        QStringList row{code(r), name(r)};
        for (int c = 0; c < kilosColumns; ++c) {
            row << kilos(r, c);
        }
        row << kDate << QStringLiteral("1,5");
        t.rows.push_back(row);
    }
    return t;
}

// text is the whole PDF's text, pages is that text cut per page, sizes holds one size per page,
// and count is what Paper::print returned.
struct Printed {
    QString text;
    QStringList pages;
    QList<QSizeF> sizes;
    int count = 0;
};

// Each case passes its own QTemporaryDir, so the fixed file name never collides. name only names
// the kept copy.
Printed print(const Paper& paper, const QTemporaryDir& dir, const char* name) {
    const QString file = dir.filePath(QStringLiteral("papel.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    Printed printed;
    printed.count = paper.print(printer);
    // Kept for a look when QE_PAPERS names a folder.
    if (QFile::exists(qEnvironmentVariable("QE_PAPERS"))) {
        const QString kept = qEnvironmentVariable("QE_PAPERS") + u'/' + QString::fromUtf8(name) + ".pdf";
        // QFile::copy does not overwrite an existing file, so a copy from an earlier run is
        // removed first.
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    printed.text = pdfText(file);
    // Pages come apart at form feeds. Empty pieces are dropped so that a trailing form feed adds
    // no page.
    printed.pages = printed.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    printed.sizes = pdfPageSizes(file);
    return printed;
}

TEST(PaperTest, EveryFigureIsPrintedWholeWhateverTheTableNeeds) {
    struct Case {
        const char* name;
        int kilosColumns;
        int rows;
        bool landscape;
        int parts;  // column parts of the table
        bool severalPages;
    };
    // One kilos column makes 5 columns, which fit portrait. Five make 9, which need landscape.
    // Sixteen make 20, which still need three column parts in landscape. 120 rows run past one
    // page.
    const Case cases[] = {
        {"fits a portrait page", 1, 4, false, 1, false},
        {"too wide for portrait", 5, 4, true, 1, false},
        {"too wide for landscape", 16, 4, true, 3, false},
        {"longer than a page", 1, 120, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Paper paper(header());
        paper.addText(QStringLiteral("Peso das caixas: 2.999.999.999,997 kg"));
        const PrintedTable t = table(c.kilosColumns, c.rows);
        paper.addTable(t);
        const Printed printed = print(paper, dir, c.name);
        ASSERT_FALSE(printed.text.isEmpty());
        // The text pages and the page sizes must both agree with the count that print returned.
        ASSERT_EQ(printed.pages.size(), printed.count);
        ASSERT_EQ(printed.sizes.size(), printed.count);
        EXPECT_EQ(printed.count > 1, c.severalPages) << printed.count;

        for (const QSizeF& size : printed.sizes) {
            EXPECT_EQ(size.width() > size.height(), c.landscape) << size.width() << " x " << size.height();
        }
        // "(parte 1 de N)" appears only when the table was split into column parts.
        EXPECT_EQ(printed.text.contains(QStringLiteral("(parte 1 de %1)").arg(c.parts)), c.parts > 1);
        for (int r = 0; r < c.rows; ++r) {
            // The first column leads every part of the columns.
            EXPECT_EQ(printed.text.count(wholePattern(code(r))), c.parts) << code(r).toStdString();
            for (int k = 0; k < c.kilosColumns; ++k) {
                EXPECT_TRUE(holdsWhole(printed.text, kilos(r, k))) << kilos(r, k).toStdString();
            }
            for (const QString& word : name(r).split(QLatin1Char(' '))) {
                EXPECT_TRUE(holdsWhole(printed.text, word)) << word.toStdString();
            }
        }
        // The date column lies in a single part, so the date appears exactly once per row.
        EXPECT_EQ(printed.text.count(kDate), c.rows);
        // The figure in the leading text line must not be broken either.
        EXPECT_TRUE(holdsWhole(printed.text, QStringLiteral("2.999.999.999,997")));

        // Every page: the header, its number, and the table's header row.
        for (int p = 0; p < printed.count; ++p) {
            SCOPED_TRACE(p + 1);
            const QString& page = printed.pages[p];
            EXPECT_TRUE(page.contains(QStringLiteral("FRIGORÍFICO MODELO DE CARNES")));
            EXPECT_TRUE(page.contains(QStringLiteral("Relatório de Teste")));
            EXPECT_TRUE(page.contains(QStringLiteral("Documento: RNC-2026/000123")));
            EXPECT_TRUE(page.contains(QRegularExpression(
                QStringLiteral("Emissão: 16/12/2026 10:05:30\\s+Usuário: ANA\\.RIBEIRO"))));
            EXPECT_TRUE(page.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(printed.count)));
            EXPECT_TRUE(holdsWhole(page, QStringLiteral("Pedido")));
            EXPECT_TRUE(holdsWhole(page, QStringLiteral("Mediana")));
            EXPECT_TRUE(holdsWhole(page, QStringLiteral("(dias)")));
            // When the columns are split, some parts may not carry the customer column.
            EXPECT_TRUE(holdsWhole(page, QStringLiteral("Cliente")) || c.parts > 1);
            if (c.parts == 1) {
                // With a single part, every page after the first repeats the title as a
                // continuation.
                EXPECT_EQ(page.contains(QStringLiteral("Distribuição (continuação)")), p > 0);
            }
        }
    }
}

TEST(PaperTest, LongTextsWrapWithinTheirColumnAndEmptyTablesSaySo) {
    QTemporaryDir dir;
    Paper paper(header());
    PrintedTable t = table(2, 1);
    // Forty copies of one word plus " fim" force the customer cell onto several lines.
    t.rows[0][1] = QStringList(40, QStringLiteral("palavra")).join(QLatin1Char(' ')) + QStringLiteral(" fim");
    paper.addTable(t);
    // Zero rows: the empty table must still print its title followed by "Nenhum registro.".
    PrintedTable empty = table(1, 0);
    empty.title = QStringLiteral("Origens");
    paper.addTable(empty);
    const Printed printed = print(paper, dir, "texto longo");

    // The row's figures sit on its first line; the text goes on below them within its column.
    const QStringList lines = printed.text.split(QLatin1Char('\n'));
    int first = -1;
    int last = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(code(0))) {
            first = i;
            EXPECT_TRUE(holdsWhole(lines[i], kilos(0, 1)));
            EXPECT_TRUE(lines[i].contains(kDate));
        }
        if (lines[i].contains(QStringLiteral(" fim"))) {
            last = i;
        }
    }
    ASSERT_GE(first, 0);
    // At least two lines from the row's first line to " fim" proves the cell wrapped.
    EXPECT_GE(last - first, 2);
    // Exactly 40 means no word was lost or repeated while wrapping.
    EXPECT_EQ(printed.text.count(QStringLiteral("palavra")), 40);
    EXPECT_TRUE(printed.text.contains(QRegularExpression(QStringLiteral("Origens\\s.*\\s+Nenhum registro\\."),
                                                         QRegularExpression::DotMatchesEverythingOption)));
}

TEST(PaperTest, UnwritableFileIsAFailureNotASilentSuccess) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder "nao-existe" is never created, so the PDF cannot be written.
    printer.setOutputFileName(dir.filePath(QStringLiteral("nao-existe/papel.pdf")));
    Paper paper(header());
    paper.addTable(table(1, 1));
    EXPECT_THROW(paper.print(printer), qe::Error);
}

}  // namespace
}  // namespace qe::test
