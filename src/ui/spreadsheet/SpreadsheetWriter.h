#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace qe {

// Writes one spreadsheet file, sheet by sheet, for the grids' export.
//
// Usage: create(), addSheet(), then the cells of that sheet row by row, then the next addSheet()...,
// and close(). Rows and columns count from 0. Within a sheet the rows are written in ascending order
// (any column order inside a row; writing a cell again replaces it); a write to a row above the
// current one, before the first addSheet(), after close(), or outside maxRows() x maxColumns()
// throws std::logic_error (std::out_of_range for the limits): those are faults of the caller.
//
// Cell kinds are native: numbers as numbers, dates as date serials under a date format, texts as
// texts. Formats are Excel format codes ("#,##0.000", "dd/mm/yyyy hh:mm:ss"); the file shows them
// in the reader's own locale, so a Brazilian Excel shows "1.234,500".
//
// Limits of the formats and what the writer does with them:
// - .xlsx holds 1,048,576 rows x 16,384 columns per sheet; .xls (BIFF8) 65,536 rows x 256 columns.
//   The writer never splits a sheet by itself: an exporter with more rows than maxRows() continues
//   on further sheets and repeats the header row at the top of each (SpreadsheetTable does exactly
//   this); a table wider than maxColumns() cannot be written to that format and SpreadsheetTable
//   refuses it with a qe::Error before writing anything.
// - A cell holds at most 32,767 characters in both formats: a longer text keeps its first 32,767.
// - Dates before 01/01/1900 have no serial number: they are written as text "dd/mm/yyyy hh:mm:ss"
//   (the time left out when it is midnight). An invalid QDateTime and an empty text are blank cells.
// - A number that is not finite (NaN, infinity) has no cell form: it is written as the text "NaN",
//   "Infinito" or "-Infinito".
// - Sheet names are made valid: characters []:*?/\ become '_', at most 31 characters, and a name
//   already used (ignoring case) gets " (2)", " (3)"... An empty name becomes "Planilha".
//
// - A number format holds at most 255 characters (longer ones throw std::invalid_argument).
//
// The file is written by close() and replaces an existing one only once it is complete; close()
// throws qe::Error with a Portuguese message when it cannot be written, leaving the target as it
// was. A writer destroyed without close() writes nothing.
class SpreadsheetWriter {
public:
    enum class Format { Xlsx, Xls };

    static std::unique_ptr<SpreadsheetWriter> create(Format format, const QString& path);

    virtual ~SpreadsheetWriter() = default;
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Starts a new sheet; later writes go to it. Returns the name the sheet was given.
    QString addSheet(const QString& name);
    // Width of a column of the current sheet, in characters of the default font.
    void setColumnWidth(int column, double characters);

    void writeText(int row, int column, const QString& text, bool bold = false);
    // An empty format is Excel's "General".
    void writeNumber(int row, int column, double value, const QString& excelFormat = {});
    // The wall-clock date and time of the value, milliseconds included; no time zone conversion.
    void writeDateTime(int row, int column, const QDateTime& value, const QString& excelFormat);
    // The same cells from the forms a query stores (see Query::rawText and Query::storedDateKey),
    // with no QString or QDateTime made on the way: a text as `length` bytes of UTF-8 followed by a
    // NUL; a date and time as wall-clock milliseconds from Julian day 0.
    void writeUtf8Text(int row, int column, const char* utf8, qsizetype length);
    void writeWallClock(int row, int column, qint64 julianMsecs, const QString& excelFormat);
    void writeBlank(int row, int column);

    int maxRows() const { return maxRows_; }
    int maxColumns() const { return maxColumns_; }

    void close();

    static constexpr int maxTextLength = 32767;

protected:
    SpreadsheetWriter(int maxRows, int maxColumns) : maxRows_(maxRows), maxColumns_(maxColumns) {}

    // What a format does; positions are checked and values made representable before these run.
    virtual void startSheet(const QString& name) = 0;
    virtual void putColumnWidth(int column, double characters) = 0;
    virtual void putText(int row, int column, const QString& text, bool bold) = 0;
    // A plain text of at most maxTextLength bytes; a format may take the bytes as they are.
    virtual void putUtf8Text(int row, int column, const char* utf8, qsizetype length) {
        putText(row, column, QString::fromUtf8(utf8, length), false);
    }
    virtual void putNumber(int row, int column, double value, const QString& excelFormat) = 0;
    virtual void putBlank(int row, int column) = 0;
    virtual void finish() = 0;

    // The failure close() reports when the file cannot be written.
    static QString cannotWriteMessage(const QString& path);

private:
    void putWallClock(int row, int column, qint64 julianDay, int msecOfDay, const QString& excelFormat);
    void checkCell(int row, int column);
    void checkOpen() const;

    const int maxRows_;
    const int maxColumns_;
    QStringList sheetNames_;
    int currentRow_ = -1;
    bool closed_ = false;
};

}  // namespace qe
