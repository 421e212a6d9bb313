/*
 * Holds the checks and conversions that both formats share and hands only representable values to
 * the derived writer's put methods. Each public write first validates the writer's state and the
 * cell position, tracking the current row of the sheet. It then converts the value: texts are
 * clamped, non-finite numbers and early dates become text, and dates become serial numbers.
 */
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include "ui/spreadsheet/XlsWriter.h"
#include "ui/spreadsheet/XlsxWriter.h"

#include <QDate>
#include <QDir>

#include <cmath>
#include <stdexcept>

namespace qe {

namespace {

constexpr int maxSheetNameLength = 31;
constexpr int maxFormatLength = 255;

void checkFormat(const QString& excelFormat) {
    if (excelFormat.size() > maxFormatLength)
        throw std::invalid_argument("SpreadsheetWriter: number format longer than 255 characters");
}

QString validSheetName(const QString& wanted, const QStringList& used) {
    QString base = wanted.trimmed();
    for (QChar& c : base) {
        // Control characters are replaced along with the characters Excel forbids.
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    // A leading or trailing apostrophe is refused by Excel.
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Planilha");
    base.truncate(maxSheetNameLength);

    auto taken = [&used](const QString& name) { return used.contains(name, Qt::CaseInsensitive); };
    QString name = base;
    // Names are compared ignoring case, and the suffix replaces the end of a long base so the name
    // stays within 31 characters: a taken 31-character base becomes its first 27 characters plus "
    // (2)".
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = base.left(maxSheetNameLength - suffix.size()) + suffix;
    }
    return name;
}

// Keeps a surrogate pair whole at the cut.
QString clampedText(const QString& text) {
    if (text.size() <= SpreadsheetWriter::maxTextLength)
        return text;
    qsizetype length = SpreadsheetWriter::maxTextLength;
    // Cutting right after a high surrogate would leave half a pair, so such a text keeps 32766
    // characters instead.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

const QDate serialOrigin(1899, 12, 30);
const QDate firstSerialDate(1900, 1, 1);
// Excel counts a 29/02/1900 that never was: serials before 01/03/1900 are one lower.
const QDate phantomLeapDayEnd(1900, 3, 1);

}  // namespace

std::unique_ptr<SpreadsheetWriter> SpreadsheetWriter::create(Format format, const QString& path) {
    // Any format other than Xls makes an xlsx writer.
    if (format == Format::Xls)
        return std::make_unique<XlsWriter>(path);
    return std::make_unique<XlsxWriter>(path);
}

QString SpreadsheetWriter::addSheet(const QString& name) {
    checkOpen();
    const QString valid = validSheetName(name, sheetNames_);
    // The name is checked against the earlier sheets before it is added. currentRow_ goes back to
    // -1, so the new sheet's rows start fresh.
    startSheet(valid);
    sheetNames_.append(valid);
    currentRow_ = -1;
    return valid;
}

void SpreadsheetWriter::setColumnWidth(int column, double characters) {
    checkOpen();
    if (sheetNames_.isEmpty())
        throw std::logic_error("SpreadsheetWriter: column width before addSheet()");
    if (column < 0 || column >= maxColumns_)
        throw std::out_of_range("SpreadsheetWriter: column outside the sheet");
    putColumnWidth(column, characters);
}

void SpreadsheetWriter::writeText(int row, int column, const QString& text, bool bold) {
    checkCell(row, column);
    putText(row, column, clampedText(text), bold);
}

void SpreadsheetWriter::writeNumber(int row, int column, double value, const QString& excelFormat) {
    checkCell(row, column);
    checkFormat(excelFormat);
    // The format was already checked above, even for a value that ends up written as text.
    if (std::isnan(value))
        putText(row, column, QStringLiteral("NaN"), false);
    else if (std::isinf(value))
        putText(row, column, value > 0 ? QStringLiteral("Infinito") : QStringLiteral("-Infinito"), false);
    else
        putNumber(row, column, value, excelFormat);
}

void SpreadsheetWriter::writeDateTime(int row, int column, const QDateTime& value,
                                      const QString& excelFormat) {
    checkCell(row, column);
    checkFormat(excelFormat);
    // Only the wall-clock date and time are read, so no time zone conversion takes place.
    if (!value.isValid()) {
        putBlank(row, column);
        return;
    }
    putWallClock(row, column, value.date().toJulianDay(), value.time().msecsSinceStartOfDay(), excelFormat);
}

void SpreadsheetWriter::writeUtf8Text(int row, int column, const char* utf8, qsizetype length) {
    // UTF-8 never takes fewer bytes than UTF-16 code units, so a text of up to 32767 bytes always
    // fits and passes through as bytes; a longer one is decoded and clamped by writeText.
    if (length > maxTextLength) {
        writeText(row, column, QString::fromUtf8(utf8, length));
        return;
    }
    checkCell(row, column);
    putUtf8Text(row, column, utf8, length);
}

void SpreadsheetWriter::writeWallClock(int row, int column, qint64 julianMsecs, const QString& excelFormat) {
    checkCell(row, column);
    checkFormat(excelFormat);
    constexpr qint64 msecsPerDay = 86400000;
    // Floor division puts a negative value on the previous day with a positive time of day: -1 ms
    // gives day -1 and 86399999 ms.
    const qint64 day = julianMsecs >= 0 ? julianMsecs / msecsPerDay : -((-julianMsecs - 1) / msecsPerDay) - 1;
    putWallClock(row, column, day, int(julianMsecs - day * msecsPerDay), excelFormat);
}

void SpreadsheetWriter::putWallClock(int row, int column, qint64 julianDay, int msecOfDay,
                                     const QString& excelFormat) {
    if (julianDay < firstSerialDate.toJulianDay()) {
        const QDate date = QDate::fromJulianDay(julianDay);
        const QTime time = QTime::fromMSecsSinceStartOfDay(msecOfDay);
        putText(row, column,
                msecOfDay == 0 ? date.toString(QStringLiteral("dd/MM/yyyy"))
                               : date.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                                     time.toString(QStringLiteral("HH:mm:ss")),
                false);
        return;
    }
    // Example: 28/02/1900 is 60 days after 30/12/1899, and dropping the phantom day gives serial
    // 59; 01/03/1900 is 61 and stays 61; noon adds 0.5.
    qint64 days = julianDay - serialOrigin.toJulianDay();
    if (julianDay < phantomLeapDayEnd.toJulianDay())
        --days;
    putNumber(row, column, double(days) + msecOfDay / 86400000.0, excelFormat);
}

void SpreadsheetWriter::writeBlank(int row, int column) {
    checkCell(row, column);
    putBlank(row, column);
}

void SpreadsheetWriter::close() {
    checkOpen();
    // closed_ is set before finish() runs, so a finish() that throws still leaves the writer
    // closed, and any later call throws std::logic_error.
    closed_ = true;
    finish();
}

QString SpreadsheetWriter::cannotWriteMessage(const QString& path) {
    return QStringLiteral(
               "Não foi possível gravar o arquivo \"%1\". Verifique se a pasta existe, se há "
               "permissão de gravação e espaço em disco, e se o arquivo não está aberto em outro "
               "programa.")
        .arg(QDir::toNativeSeparators(path));
}

void SpreadsheetWriter::checkCell(int row, int column) {
    checkOpen();
    if (sheetNames_.isEmpty())
        throw std::logic_error("SpreadsheetWriter: cell written before addSheet()");
    if (row < 0 || row >= maxRows_ || column < 0 || column >= maxColumns_)
        throw std::out_of_range("SpreadsheetWriter: cell outside the sheet");
    // Writing the current row again is allowed, for another of its columns; only going back to an
    // earlier row throws.
    if (row < currentRow_)
        throw std::logic_error("SpreadsheetWriter: rows must be written in ascending order");
    currentRow_ = row;
}

void SpreadsheetWriter::checkOpen() const {
    if (closed_)
        throw std::logic_error("SpreadsheetWriter: already closed");
}

}  // namespace qe
