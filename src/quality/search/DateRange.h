#pragma once

#include <QDateTime>

namespace qe::quality {

// One of the label tab's date ranges ("Data Bloqueio", "Data Produção", ...): its check box and
// its two inputs, an input without a date being an invalid QDateTime.
struct DateRange {
    enum class Problem { None, StartMissing, EndMissing, EndBeforeStart };

    bool enabled = false;
    QDateTime start;
    QDateTime end;

    // What keeps a switched-on range from being searched, in the order the screen warns about it.
    // Equal start and end pass.
    Problem problem() const {
        if (!start.isValid()) {
            return Problem::StartMissing;
        }
        if (!end.isValid()) {
            return Problem::EndMissing;
        }
        return start > end ? Problem::EndBeforeStart : Problem::None;
    }
};

}  // namespace qe::quality
