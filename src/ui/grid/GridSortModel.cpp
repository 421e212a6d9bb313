/*
 * Presents the filter model's rows in display order by sorting a vector of filter-row indices,
 * order_, and keeping its inverse, toProxy_. Each call to setGroupKeys or sort goes through
 * resort, which recomputes the order inside a layout change so persistent indexes follow their
 * rows, then emits orderChanged. A reset of the source is bracketed as a reset here, and
 * dataChanged is forwarded row by row through toProxy_. Ranking uses the per-column rank vectors
 * of the filter's column model, indexed by query row.
 */
#include "ui/grid/GridSortModel.h"

#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridFilterModel.h"

#include <algorithm>
#include <numeric>

namespace qe::ui {

GridSortModel::GridSortModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GridSortModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    filter_ = qobject_cast<GridFilterModel*>(source);
    // Only a GridFilterModel or null is accepted, because ordering needs its sourceRows() and
    // column model.
    Q_ASSERT(!source || filter_);
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        sourceConnections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                      [this] { beginResetModel(); });
        sourceConnections_ << connect(source, &QAbstractItemModel::modelReset, this, [this] {
            computeOrder();
            endResetModel();
        });
        sourceConnections_ << connect(source, &QAbstractItemModel::dataChanged, this,
                                      &GridSortModel::onSourceDataChanged);
    }
    computeOrder();
    endResetModel();
}

void GridSortModel::setGroupKeys(const std::vector<Key>& keys) {
    groupKeys_ = keys;
    resort();
}

// A negative column clears the user's sort.
void GridSortModel::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    resort();
}

// Group keys come first. The user's column is appended only when it is not already a group key, so
// a grouped column keeps its group direction. Keys for columns that no longer exist are dropped.
std::vector<GridSortModel::Key> GridSortModel::effectiveKeys() const {
    std::vector<Key> keys = groupKeys_;
    const int columns = columnCount();
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const Key& k) { return k.column >= columns; }),
               keys.end());
    if (sortColumn_ >= 0 && sortColumn_ < columns &&
        std::none_of(keys.begin(), keys.end(), [&](const Key& k) { return k.column == sortColumn_; }))
        keys.push_back({sortColumn_, sortOrder_});
    return keys;
}

// The result is a permutation of the filter rows 0..n-1 in order_, with toProxy_ as its inverse;
// with no keys or fewer than two rows it stays the identity.
void GridSortModel::computeOrder() {
    const int n = filter_ ? filter_->rowCount() : 0;
    order_.resize(size_t(n));
    std::iota(order_.begin(), order_.end(), 0);
    const std::vector<Key> keys = effectiveKeys();
    if (!keys.empty() && n > 1) {
        // One stable pass per key, innermost first; each pass sorts (rank, position) pairs packed
        // in 64 bits, so equal ranks keep the order of the previous pass (and finally the source's).
        const std::vector<int>& rows = filter_->sourceRows();
        const GridColumnsModel& model = *filter_->columnsModel();
        std::vector<uint64_t> packed(static_cast<size_t>(n));
        std::vector<int> next(static_cast<size_t>(n));
        // The last key is applied first and the outermost group last, so the outermost group
        // dominates and earlier passes only break its ties.
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
            const std::vector<uint32_t>& ranks = model.keys(k->column).ranks();
            const bool ascending = k->order == Qt::AscendingOrder;
            for (int i = 0; i < n; ++i) {
                const uint32_t rank = ranks[size_t(rows[size_t(order_[size_t(i)])])];
                // Descending order uses ~rank, so higher ranks sort first. The low 32 bits hold
                // the current position, which makes every packed value unique. Example with
                // ascending ranks [5,3,5] at positions 0..2: the packed pairs sort as
                // (3,1),(5,0),(5,2), so the new order is [1,0,2].
                packed[size_t(i)] = (uint64_t(ascending ? rank : ~rank) << 32) | uint32_t(i);
            }
            std::sort(packed.begin(), packed.end());
            for (int i = 0; i < n; ++i)
                next[size_t(i)] = order_[size_t(uint32_t(packed[size_t(i)]))];
            order_.swap(next);
        }
    }
    toProxy_.assign(size_t(n), -1);
    for (int i = 0; i < n; ++i)
        toProxy_[size_t(order_[size_t(i)])] = i;
}

void GridSortModel::resort() {
    // Same rows, new order: a layout change keeps the views' current row and selection.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index's filter row is recorded before computeOrder, because the old order_
    // is needed to tell which row each index pointed at.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> filterRows;
    filterRows.reserve(size_t(persistent.size()));
    for (const QModelIndex& i : persistent)
        filterRows.push_back(order_[size_t(i.row())]);
    computeOrder();
    QModelIndexList updated;
    updated.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i)
        updated << index(toProxy_[size_t(filterRows[size_t(i)])], persistent[i].column());
    changePersistentIndexList(persistent, updated);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit orderChanged();
}

// Out-of-range rows give -1. Otherwise the display row is mapped to a filter row, then to the
// query row.
int GridSortModel::sourceRow(int row) const {
    if (row < 0 || row >= int(order_.size()))
        return -1;
    return filter_->sourceRow(order_[size_t(row)]);
}

int GridSortModel::proxyRowOfFilterRow(int filterRow) const {
    return filterRow >= 0 && filterRow < int(toProxy_.size()) ? toProxy_[size_t(filterRow)] : -1;
}

QModelIndex GridSortModel::index(int row, int column, const QModelIndex& parent) const {
    // The model is flat, so any valid parent has no rows.
    if (parent.isValid() || row < 0 || row >= int(order_.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridSortModel::parent(const QModelIndex&) const {
    return {};
}

int GridSortModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int GridSortModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !filter_ ? 0 : filter_->columnCount();
}

bool GridSortModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !order_.empty() && columnCount() > 0;
}

QModelIndex GridSortModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !filter_)
        return {};
    return filter_->index(order_[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex GridSortModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    const int row = proxyRowOfFilterRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

void GridSortModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles) {
    // Changed filter rows can be scattered in display order, so one dataChanged is emitted per row
    // rather than one range. Rows not in toProxy_ are skipped.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int row = proxyRowOfFilterRow(r);
        if (row >= 0)
            emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
}

}  // namespace qe::ui
