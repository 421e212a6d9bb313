#pragma once

#include <cstddef>
#include <vector>

namespace qe::ui {

class GridColumnsModel;

// Sort keys of one column for a list of rows, read once: numbers and dates by value, texts by rank
// (case-insensitive, then exact). Blanks come first. Positions index the given row list.
class RowKeys {
public:
    RowKeys(const GridColumnsModel& model, int column, const std::vector<int>& rows);

    int compare(int a, int b) const {
        const double x = keys_[size_t(a)];
        const double y = keys_[size_t(b)];
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    bool less(int a, int b) const { return compare(a, b) < 0; }

private:
    std::vector<double> keys_;
};

}  // namespace qe::ui
