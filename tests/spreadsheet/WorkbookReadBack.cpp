/*
 * Runs an external Python reader script on a saved workbook and turns its JSON report into
 * ReadWorkbook, ReadSheet and ReadCell values that tests can query. readBack starts the
 * interpreter and waits up to five minutes. It fails the current test with the reader's stderr
 * when the reader times out, crashes or exits non-zero, and with a snippet of the output when the
 * JSON does not parse. In both of those cases it returns an empty book. Each sheet's cells are
 * keyed by a (row, column) pair, which ReadSheet::at looks up.
 */
#include "WorkbookReadBack.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace qe::test {

namespace {

// The system interpreter, where the Debian readers are installed, before any other on the path.
QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

}  // namespace

const ReadCell* ReadSheet::at(int row, int column) const {
    const auto found = cells.constFind({row, column});
    // Returns a pointer into the map, valid only while the sheet is unchanged; null when the
    // reader reported no such cell.
    return found == cells.constEnd() ? nullptr : &found.value();
}

ReadWorkbook readBack(const QString& path) {
    const QString script = QStringLiteral(QE_WORKBOOK_READER);
    QProcess reader;
    reader.start(python(), {script, path});
    // 300000 ms is five minutes; a timeout leaves finished false and is reported like a refusal.
    const bool finished = reader.waitForFinished(300000);
    const QByteArray output = reader.readAllStandardOutput();
    ReadWorkbook book;
    if (!finished || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "reader refused " << path.toStdString() << ":\n"
                      << reader.readAllStandardError().toStdString();
        return book;
    }
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(output, &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "reader output unreadable at " << parseError.offset << ": "
                      << output.mid(std::max<qsizetype>(0, parseError.offset - 80), 160).toStdString();
        return book;
    }
    for (const QJsonValue& sheetValue : root.value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject sheetObject = sheetValue.toObject();
        ReadSheet sheet;
        sheet.name = sheetObject.value(QStringLiteral("name")).toString();
        for (const QJsonValue& cellValue : sheetObject.value(QStringLiteral("cells")).toArray()) {
            const QJsonArray c = cellValue.toArray();
            // Each cell arrives as a six-element array of row, column, kind, value, format and
            // bold; the value keeps its JSON type.
            sheet.cells.insert({c.at(0).toInt(), c.at(1).toInt()},
                               ReadCell{c.at(2).toString(), c.at(3), c.at(4).toString(), c.at(5).toBool()});
        }
        const QJsonObject widths = sheetObject.value(QStringLiteral("widths")).toObject();
        // JSON object keys are strings, so the column numbers are parsed back with toInt.
        for (auto it = widths.begin(); it != widths.end(); ++it)
            sheet.widths.insert(it.key().toInt(), it.value().toDouble());
        book.sheets.append(sheet);
    }
    const QJsonObject compound = root.value(QStringLiteral("compound")).toObject();
    for (const QJsonValue& stream : compound.value(QStringLiteral("streams")).toArray())
        book.compoundStreams.append(stream.toString());
    if (compound.contains(QStringLiteral("size")))
        book.workbookStreamSize = compound.value(QStringLiteral("size")).toInteger();
    return book;
}

}  // namespace qe::test
