#include "ui/grid/GridSummary.h"

#include "ui/NumberFormat.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridFilterModel.h"
#include "ui/grid/GridSortModel.h"

#include <algorithm>

namespace qe::ui {

double summarize(const GridSortModel& rows, int column, GridSummary::Kind kind, int first, int count) {
    const GridColumnsModel* model = rows.filterModel() ? rows.filterModel()->columnsModel() : nullptr;
    if (!model || column < 0)
        return 0;
    using Kind = GridSummary::Kind;
    double total = 0;
    double best = 0;
    qint64 values = 0;
    const ColumnKeys& keys = model->keys(column);
    if (keys.isNumeric()) {
        // Rank 0 is NULL in a numeric column; every other rank carries its value.
        for (int i = first; i < first + count; ++i) {
            const uint32_t rank = keys.rank(rows.sourceRow(i));
            if (rank == 0)
                continue;
            const double v = keys.number(rank);
            best = values == 0 ? v : (kind == Kind::Min ? std::min(best, v) : std::max(best, v));
            total += v;
            ++values;
        }
    } else {
        // Other columns: a count of what is not NULL (an empty text counts), or their values read
        // as numbers.
        for (int i = first; i < first + count; ++i) {
            const int row = rows.sourceRow(i);
            if (model->isNull(row, column))
                continue;
            if (kind == Kind::Count) {
                ++values;
                continue;
            }
            const double v = model->value(row, column).toDouble();
            best = values == 0 ? v : (kind == Kind::Min ? std::min(best, v) : std::max(best, v));
            total += v;
            ++values;
        }
    }
    switch (kind) {
        case Kind::Count:
            return double(values);
        case Kind::Sum:
            return total;
        case Kind::Average:
            return values ? total / double(values) : 0;
        case Kind::Min:
        case Kind::Max:
            return best;
    }
    return 0;
}

QString summaryText(const GridSummary& summary, double value) {
    if (!summary.format.isEmpty())
        return formatNumber(value, summary.format);
    return formatNumber(value, summary.kind == GridSummary::Kind::Count ? QStringLiteral("0")
                                                                        : QStringLiteral("0.##########"));
}

}  // namespace qe::ui
