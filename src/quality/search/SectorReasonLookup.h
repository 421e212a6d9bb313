#pragma once

#include <QString>

namespace qe::quality {

// The row behind a responsible-sector or reason code typed into a code box; the boxes that check it
// (the documents tab's filters, the document unlock) each word their own refusals.
struct SectorReasonRow {
    bool found = false;
    QString description;
    bool active = false;
    QString tipo;  // reasons only: 'B' lock, 'D' unlock
};

SectorReasonRow lookUpSector(qint64 code);
SectorReasonRow lookUpReason(qint64 code);

}  // namespace qe::quality
