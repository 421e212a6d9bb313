/*
 * Turns one column of the given rows into one double key per position, so compare and less only
 * ever compare numbers. Number fields and dates, as milliseconds since the epoch, are their own
 * keys. Texts are sorted once and replaced by their rank. Nulls and empty texts keep negative
 * infinity and so sort first.
 */
#include "ui/grid/RowKeys.h"

#include "ui/grid/GridColumnsModel.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace qe::ui {

RowKeys::RowKeys(const GridColumnsModel& model, int column, const std::vector<int>& rows) {
    const size_t n = rows.size();
    keys_.assign(n, -std::numeric_limits<double>::infinity());
    const FieldType type = model.type(column);
    if (type == FieldType::Integer || type == FieldType::Float) {
        for (size_t i = 0; i < n; ++i) {
            if (!model.isNull(rows[i], column))
                keys_[i] = model.value(rows[i], column).toDouble();
        }
        return;
    }
    if (type == FieldType::DateTime) {
        for (size_t i = 0; i < n; ++i) {
            if (!model.isNull(rows[i], column))
                keys_[i] = double(model.value(rows[i], column).toDateTime().toMSecsSinceEpoch());
        }
        return;
    }
    struct Entry {
        QString folded;
        QString text;
    };
    std::vector<Entry> texts(n);
    for (size_t i = 0; i < n; ++i) {
        texts[i].text = model.text(rows[i], column);
        texts[i].folded = texts[i].text.toCaseFolded();
    }
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Case-folded text orders first and exact text breaks ties, so "A" and "a" stay next to each
    // other but apart.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = texts[size_t(a)].folded.compare(texts[size_t(b)].folded);
        return c != 0 ? c < 0 : texts[size_t(a)].text < texts[size_t(b)].text;
    });
    double rank = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto& cur = texts[size_t(order[k])];
        // The rank rises only when the exact text changes, so equal texts share a key. For "a",
        // "A", "b", "a" the order is A, a, a, b and the ranks are 0, 1, 1, 2.
        if (k > 0 && cur.text != texts[size_t(order[k - 1])].text)
            ++rank;
        // Empty texts sort first and keep negative infinity rather than a rank.
        if (!cur.text.isEmpty())
            keys_[size_t(order[k])] = rank;
    }
}

}  // namespace qe::ui
