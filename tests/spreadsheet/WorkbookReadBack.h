#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace qe::test {

// A workbook as an independent reader sees it (openpyxl for .xlsx, xlrd for .xls).
struct ReadCell {
    QString kind;  // number, text, date
    QJsonValue value;
    QString format;
    bool bold = false;
};

struct ReadSheet {
    QString name;
    QMap<QPair<int, int>, ReadCell> cells;
    QMap<int, double> widths;

    const ReadCell* at(int row, int column) const;
};

struct ReadWorkbook {
    QList<ReadSheet> sheets;
    QStringList compoundStreams;  // .xls only, empty when olefile is missing
    qint64 workbookStreamSize = -1;
};

// Reads the file through the reader script; fails the current test when the reader refuses it.
ReadWorkbook readBack(const QString& path);

}  // namespace qe::test
