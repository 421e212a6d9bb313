#pragma once

#include <QString>

namespace qe::ui {

class GridColumnsModel;
class GridSortModel;

// A footer or group-footer value of one column.
struct GridSummary {
    enum class Kind { Sum, Count, Min, Max, Average };
    QString fieldName;
    Kind kind = Kind::Sum;
    // Display format of the value, e.g. ",0.000" or "Total:,0".
    QString format;
};

// The summary over displayed rows [first, first + count) of the sort model. Sums skip blank cells;
// Count counts non-blank cells; Min, Max and Average of no value are 0.
double summarize(const GridSortModel& rows, int column, GridSummary::Kind kind, int first, int count);

QString summaryText(const GridSummary& summary, double value);

}  // namespace qe::ui
