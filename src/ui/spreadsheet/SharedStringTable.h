#pragma once

#include "ui/spreadsheet/BiffBuffer.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace qe {

// The workbook's table of distinct texts (SST), which LABELSST cells point into, and its index
// (EXTSST). Tables and texts longer than one record continue in CONTINUE records.
class SharedStringTable {
public:
    // Index of the text, added when new.
    quint32 add(const QString& text);
    qsizetype size() const { return strings_.size(); }

    // Appends SST, its CONTINUE records and EXTSST to the workbook stream, whose absolute
    // positions the index refers to. references: the number of cells that use the table.
    void write(BiffBuffer& stream, quint32 references) const;

private:
    QHash<QString, quint32> indexes_;
    QStringList strings_;
};

}  // namespace qe
