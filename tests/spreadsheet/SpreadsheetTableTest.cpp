/*
 * Checks SpreadsheetTable, which puts a bold header row of captions and column widths on a
 * SpreadsheetWriter sheet, then takes data cells by column index after each nextRow call. Each
 * test writes through the table, closes the writer, and reads the file back with readBack to see
 * what reached disk. The cases are overflow onto further sheets that repeat the header, a grid
 * wider than the format refused up front, and a cell written before any row.
 */
#include "WorkbookReadBack.h"

#include "data/Errors.h"
#include "ui/spreadsheet/SpreadsheetTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using qe::SpreadsheetTable;
using qe::SpreadsheetWriter;
using qe::test::readBack;

namespace {

// A width of 0 leaves the column at its default, so the read-back sheet has no width entry for
// column 1 while column 0 keeps 12.
const QList<SpreadsheetTable::Column> columns = {
    {QStringLiteral("Etiqueta"), 12}, {QStringLiteral("Peso"), 0}, {QStringLiteral("Produção"), 18}};

TEST(SpreadsheetTableTest, RowsPastTheSheetLimitContinueOnSheetsThatRepeatTheHeader) {
    // Given more data rows than one .xls sheet holds under its header
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("longa.xls"));
    auto writer = SpreadsheetWriter::create(SpreadsheetWriter::Format::Xls, file);
    SpreadsheetTable table(*writer, QStringLiteral("Dados"), columns);
    // 70000 exceeds the 65,535 data rows an .xls sheet fits under its header, since that format
    // holds 65536 rows, so 4,465 rows spill onto a second sheet.
    const int rows = 70000;
    for (int i = 0; i < rows; ++i) {
        table.nextRow();
        table.writeNumber(0, i);
        table.writeNumber(1, i * 0.25, QStringLiteral("#,##0.000"));
        table.writeDateTime(2, QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(6, 0)),
                            QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    }
    // rowCount counts data rows across every sheet the table opened, header rows excluded.
    EXPECT_EQ(table.rowCount(), rows);
    writer->close();

    // Then every row is there once, in order, and each sheet reads on its own
    const auto book = readBack(file);
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Dados"));
    EXPECT_EQ(book.sheets[1].name, QStringLiteral("Dados (2)"));
    const int firstSheetRows = 65535;
    const int perSheet[] = {firstSheetRows, rows - firstSheetRows};
    int next = 0;
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const auto& sheet = book.sheets[s];
        for (int c = 0; c < columns.size(); ++c) {
            ASSERT_NE(sheet.at(0, c), nullptr);
            EXPECT_EQ(sheet.at(0, c)->value.toString(), columns[c].caption);
            EXPECT_TRUE(sheet.at(0, c)->bold);
        }
        EXPECT_EQ(sheet.widths.value(0), 12);
        EXPECT_FALSE(sheet.widths.contains(1));
        // Each sheet holds its header plus its data rows, all with three filled columns, e.g.
        // (65535 + 1) × 3 = 196,608 cells on the first sheet.
        EXPECT_EQ(sheet.cells.size(), (perSheet[s] + 1) * columns.size());
        // next runs on across both sheets, so the second sheet must start at id 65535, where the
        // first stopped.
        for (int r = 1; r <= perSheet[s]; ++r, ++next) {
            const auto* id = sheet.at(r, 0);
            ASSERT_NE(id, nullptr);
            ASSERT_EQ(id->value.toDouble(), next);
        }
        EXPECT_EQ(sheet.at(1, 2)->kind, QStringLiteral("date"));
    }
    EXPECT_EQ(next, rows);
}

TEST(SpreadsheetTableTest, TableWiderThanTheFormatIsRefusedBeforeWriting) {
    QTemporaryDir dir;
    auto writer =
        SpreadsheetWriter::create(SpreadsheetWriter::Format::Xls, dir.filePath(QStringLiteral("a.xls")));
    QList<SpreadsheetTable::Column> wide;
    for (int c = 0; c < 257; ++c)
        wide.append({QStringLiteral("C%1").arg(c)});
    try {
        // 257 columns exceed the 256 the .xls writer allows, and the constructor throws before
        // anything is written.
        SpreadsheetTable table(*writer, QStringLiteral("Dados"), wide);
        FAIL() << "no error";
    } catch (const qe::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("A planilha comporta no máximo 256 colunas neste formato e a grade "
                                 "tem 257. Oculte colunas ou exporte em formato XLSX."));
    }
    // The writer is untouched: a table that fits still goes in
    SpreadsheetTable table(*writer, QStringLiteral("Dados"), wide.mid(0, 256));
    table.nextRow();
    table.writeText(255, QStringLiteral("última"));
    writer->close();
    const auto book = readBack(dir.filePath(QStringLiteral("a.xls")));
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Dados"));
    EXPECT_EQ(book.sheets[0].at(1, 255)->value.toString(), QStringLiteral("última"));
}

TEST(SpreadsheetTableTest, CellBeforeTheFirstRowIsAFaultOfTheCaller) {
    QTemporaryDir dir;
    auto writer =
        SpreadsheetWriter::create(SpreadsheetWriter::Format::Xlsx, dir.filePath(QStringLiteral("a.xlsx")));
    SpreadsheetTable table(*writer, QStringLiteral("Dados"), columns);
    // No nextRow call has been made yet, so there is no current row to write into.
    EXPECT_THROW(table.writeText(0, QStringLiteral("x")), std::logic_error);
}

}  // namespace
