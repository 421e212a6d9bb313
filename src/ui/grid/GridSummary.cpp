/*
 * Computes footer and group-footer values for one column over a run of displayed rows, and formats
 * them for display. summarize maps each displayed row through the sort model to its query row,
 * then reads numbers straight from the query when they are stored as numbers. Otherwise it reads
 * them through the column model, which also decides whether a cell is blank.
 */
#include "ui/grid/GridSummary.h"

#include "data/Query.h"
#include "ui/NumberFormat.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridFilterModel.h"
#include "ui/grid/GridSortModel.h"

#include <algorithm>

namespace qe::ui {

double summarize(const GridSortModel& rows, int column, GridSummary::Kind kind, int first, int count) {
    const GridColumnsModel* model = rows.filterModel() ? rows.filterModel()->columnsModel() : nullptr;
    // A sort model without a filter or column model, a negative column, or a column not backed by
    // a query field all give 0.
    if (!model || column < 0)
        return 0;
    using Kind = GridSummary::Kind;
    const Query* query = model->query();
    const int field = model->fieldOf(column);
    if (!query || field < 0)
        return 0;
    double total = 0;
    double best = 0;
    qint64 values = 0;
    // Number cells read as stored: a total needs no ranking of the column (a sort of every row);
    // NULLs, edited cells and other kinds read through the model, texts as numbers.
    for (int i = first; i < first + count; ++i) {
        const int row = rows.sourceRow(i);
        double v = 0;
        // Stored numbers are counted without a null check. Only cells taking the model path are
        // skipped as blank, and for Count they are tallied without converting their value.
        if (!query->storedNumber(row, field, v)) {
            if (model->isNull(row, column))
                continue;
            if (kind == Kind::Count) {
                ++values;
                continue;
            }
            v = model->value(row, column).toDouble();
        }
        // The first value seeds best, so for values 3 then 7, Min gives 3 and Max gives 7, and an
        // empty range leaves 0. best is tracked for every kind but returned only for Min and Max.
        best = values == 0 ? v : (kind == Kind::Min ? std::min(best, v) : std::max(best, v));
        total += v;
        ++values;
    }
    switch (kind) {
        case Kind::Count:
            return double(values);
        case Kind::Sum:
            return total;
        case Kind::Average:
            // An empty range yields 0 rather than a division by zero.
            return values ? total / double(values) : 0;
        case Kind::Min:
        case Kind::Max:
            return best;
    }
    return 0;
}

QString summaryText(const GridSummary& summary, double value) {
    // The summary's own format takes precedence; only when it is empty is a pattern chosen by
    // kind.
    if (!summary.format.isEmpty())
        return formatNumber(value, summary.format);
    return formatNumber(value, summary.kind == GridSummary::Kind::Count ? QStringLiteral("0")
                                                                        : QStringLiteral("0.##########"));
}

}  // namespace qe::ui
