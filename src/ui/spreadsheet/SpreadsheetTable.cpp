/*
 * Keeps a row counter per sheet on top of a SpreadsheetWriter. The constructor opens the first
 * sheet with its header at row 0. nextRow() moves to the next row and, at the format's limit,
 * opens another sheet under the same name, which the writer turns into " (2)" and so on. Each
 * write goes to the current row.
 */
#include "ui/spreadsheet/SpreadsheetTable.h"

#include "data/Errors.h"

#include <stdexcept>

namespace qe {

SpreadsheetTable::SpreadsheetTable(SpreadsheetWriter& writer, const QString& sheetName,
                                   const QList<Column>& columns)
    : writer_(writer), sheetName_(sheetName), columns_(columns) {
    // This is checked before startSheet(), so a table that is too wide adds no sheet to the
    // writer.
    if (columns_.size() > writer_.maxColumns())
        throw Error(QStringLiteral("A planilha comporta no máximo %1 colunas neste formato e a grade tem %2. "
                                   "Oculte colunas ou exporte em formato XLSX.")
                        .arg(writer_.maxColumns())
                        .arg(columns_.size()));
    startSheet();
}

void SpreadsheetTable::nextRow() {
    // Row maxRows() - 1 is the last one: with 65536 rows, a sheet holds the header plus 65535 data
    // rows.
    if (sheetRow_ + 1 >= writer_.maxRows())
        startSheet();
    ++sheetRow_;
    ++rows_;
}

void SpreadsheetTable::writeText(int column, const QString& text) {
    writer_.writeText(currentRow(), column, text);
}

void SpreadsheetTable::writeNumber(int column, double value, const QString& excelFormat) {
    writer_.writeNumber(currentRow(), column, value, excelFormat);
}

void SpreadsheetTable::writeDateTime(int column, const QDateTime& value, const QString& excelFormat) {
    writer_.writeDateTime(currentRow(), column, value, excelFormat);
}

void SpreadsheetTable::writeBlank(int column) {
    writer_.writeBlank(currentRow(), column);
}

void SpreadsheetTable::writeUtf8Text(int column, const char* utf8, qsizetype length) {
    writer_.writeUtf8Text(currentRow(), column, utf8, length);
}

void SpreadsheetTable::writeWallClock(int column, qint64 julianMsecs, const QString& excelFormat) {
    writer_.writeWallClock(currentRow(), column, julianMsecs, excelFormat);
}

void SpreadsheetTable::startSheet() {
    writer_.addSheet(sheetName_);
    for (int column = 0; column < columns_.size(); ++column) {
        if (columns_.at(column).width > 0)
            writer_.setColumnWidth(column, columns_.at(column).width);
        writer_.writeText(0, column, columns_.at(column).caption, true);
    }
    sheetRow_ = 0;
}

int SpreadsheetTable::currentRow() const {
    // sheetRow_ is 0 only before the first nextRow(), because startSheet() resets it only inside
    // nextRow(), just before nextRow() raises it again.
    if (sheetRow_ == 0)
        throw std::logic_error("SpreadsheetTable: cell written before nextRow()");
    return sheetRow_;
}

}  // namespace qe
