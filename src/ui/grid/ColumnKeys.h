#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qe::ui {

class GridColumnsModel;

// The values of one grid column over every row of the query, reduced once to ranks: equal values
// share a rank, ranks follow the column's order (numbers and dates by value, texts in Brazilian
// collation) and 0 stands for a blank cell (NULL, or an empty text). Sorting, filtering, grouping
// and summaries work on the ranks and on one representative row per distinct value, so nothing is
// converted per row more than once.
class ColumnKeys {
public:
    ColumnKeys(const GridColumnsModel& model, int column);

    uint32_t rank(int row) const { return ranks_[size_t(row)]; }
    const std::vector<uint32_t>& ranks() const { return ranks_; }
    // Ranks run from 0 to rankCount() - 1.
    uint32_t rankCount() const { return uint32_t(representatives_.size()); }
    // A row holding the rank's value; -1 when no row is blank (rank 0).
    int representative(uint32_t rank) const { return representatives_[rank]; }
    // The rank's value as a number (numeric columns; 0 for blank).
    double number(uint32_t rank) const { return rank < numbers_.size() ? numbers_[rank] : 0; }
    bool isNumeric() const { return !numbers_.empty(); }
    // The rank's text as the grid shows it ("" for blank), formatted on first use.
    const QString& text(uint32_t rank) const;
    // Drops the texts when the column's display format is no longer the one they were made with.
    void checkFormat(const QString& format) const;

private:
    void buildNumbers(int field, bool integer);
    void buildDates(int field);
    void buildTexts(int field);
    template <typename Key>
    void rankKeys(std::vector<std::pair<Key, int>>& keyed, int firstBlank);

    const GridColumnsModel& model_;
    int column_;
    std::vector<uint32_t> ranks_;
    std::vector<int> representatives_;
    std::vector<double> numbers_;
    mutable std::vector<QString> texts_;
    mutable std::vector<bool> textReady_;
    mutable QString textFormat_;
};

}  // namespace qe::ui
