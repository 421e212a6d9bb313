#pragma once

#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qe {

// One table (a bold header row of captions, then data rows) written through a SpreadsheetWriter,
// continued on further sheets when the format's row limit is reached: "Dados", "Dados (2)"...,
// each starting with the header row again, so every sheet reads on its own.
class SpreadsheetTable {
public:
    struct Column {
        QString caption;
        double width = 0;  // in characters; 0 keeps the default width
    };

    // Opens the first sheet and writes the header. A table wider than the format allows throws
    // qe::Error before anything is written.
    SpreadsheetTable(SpreadsheetWriter& writer, const QString& sheetName, const QList<Column>& columns);

    // Starts the next data row (call it before the cells of every row, the first one included).
    void nextRow();

    void writeText(int column, const QString& text);
    void writeNumber(int column, double value, const QString& excelFormat = {});
    void writeDateTime(int column, const QDateTime& value, const QString& excelFormat);
    void writeBlank(int column);
    void writeUtf8Text(int column, const char* utf8, qsizetype length);
    void writeWallClock(int column, qint64 julianMsecs, const QString& excelFormat);

    // Data rows written so far, over all sheets.
    qint64 rowCount() const { return rows_; }

private:
    void startSheet();
    int currentRow() const;

    SpreadsheetWriter& writer_;
    QString sheetName_;
    QList<Column> columns_;
    qint64 rows_ = 0;
    int sheetRow_ = 0;  // row of the current sheet the last nextRow() went to
};

}  // namespace qe
