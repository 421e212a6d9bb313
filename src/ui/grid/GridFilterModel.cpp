#include "ui/grid/GridFilterModel.h"

#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/RowKeys.h"

#include <algorithm>
#include <numeric>

namespace qe::ui {

GridFilterModel::GridFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GridFilterModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    columns_ = qobject_cast<GridColumnsModel*>(source);
    Q_ASSERT(!source || columns_);
    QAbstractProxyModel::setSourceModel(source);
    filters_.clear();
    if (source) {
        sourceConnections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                      [this] { beginResetModel(); });
        sourceConnections_ << connect(source, &QAbstractItemModel::modelReset, this, [this] {
            // Columns may have moved: filters follow the column index, stale ones drop out.
            for (auto it = filters_.begin(); it != filters_.end();)
                it = it->first < columns_->columnCount() ? std::next(it) : filters_.erase(it);
            rebuild();
            endResetModel();
        });
        sourceConnections_ << connect(source, &QAbstractItemModel::dataChanged, this,
                                      &GridFilterModel::onSourceDataChanged);
    }
    rebuild();
    endResetModel();
}

void GridFilterModel::setFilter(int column, const ColumnFilter& filter) {
    if (filter.isActive())
        filters_[column] = filter;
    else
        filters_.erase(column);
    refilter();
}

void GridFilterModel::clearFilter(int column) {
    if (filters_.erase(column))
        refilter();
}

void GridFilterModel::clearFilters() {
    if (filters_.empty())
        return;
    filters_.clear();
    refilter();
}

bool GridFilterModel::isFiltered(int column) const {
    return filters_.count(column) > 0;
}

ColumnFilter GridFilterModel::filter(int column) const {
    auto it = filters_.find(column);
    return it == filters_.end() ? ColumnFilter{} : it->second;
}

void GridFilterModel::refilter() {
    beginResetModel();
    rebuild();
    endResetModel();
    emit filterChanged();
}

bool GridFilterModel::passes(int sourceRow, int skipColumn) const {
    for (const auto& [column, filter] : filters_) {
        if (column == skipColumn)
            continue;
        const ColumnFilterMatcher matcher(filter, columns_->type(column));
        const Variant v = matcher.needsValue() ? columns_->value(sourceRow, column) : Variant();
        if (!matcher.matches(columns_->text(sourceRow, column), v))
            return false;
    }
    return true;
}

void GridFilterModel::rebuild() {
    const int n = columns_ ? columns_->rowCount() : 0;
    rows_.clear();
    toProxy_.assign(size_t(n), -1);
    if (filters_.empty()) {
        rows_.resize(size_t(n));
        std::iota(rows_.begin(), rows_.end(), 0);
        std::iota(toProxy_.begin(), toProxy_.end(), 0);
        return;
    }
    // Matchers are prepared once per column, then one pass over the rows.
    std::vector<std::pair<int, ColumnFilterMatcher>> matchers;
    for (const auto& [column, filter] : filters_)
        matchers.emplace_back(column, ColumnFilterMatcher(filter, columns_->type(column)));
    for (int r = 0; r < n; ++r) {
        bool ok = true;
        for (const auto& [column, matcher] : matchers) {
            const Variant v = matcher.needsValue() ? columns_->value(r, column) : Variant();
            if (!matcher.matches(columns_->text(r, column), v)) {
                ok = false;
                break;
            }
        }
        if (ok) {
            toProxy_[size_t(r)] = int(rows_.size());
            rows_.push_back(r);
        }
    }
}

QStringList GridFilterModel::distinctValues(int column) const {
    if (!columns_)
        return {};
    const int n = columns_->rowCount();
    std::vector<int> firstRow;  // one representative source row per distinct text
    QSet<QString> seen;
    for (int r = 0; r < n; ++r) {
        if (!passes(r, column))
            continue;
        const QString t = columns_->text(r, column);
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen.insert(t);
        firstRow.push_back(r);
    }
    const RowKeys keys(*columns_, column, firstRow);
    std::vector<int> order(firstRow.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys.less(a, b); });
    QStringList out;
    out.reserve(int(order.size()));
    for (int i : order)
        out << columns_->text(firstRow[size_t(i)], column);
    return out;
}

int GridFilterModel::proxyRow(int sourceRow) const {
    return sourceRow >= 0 && sourceRow < int(toProxy_.size()) ? toProxy_[size_t(sourceRow)] : -1;
}

QModelIndex GridFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= int(rows_.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GridFilterModel::parent(const QModelIndex&) const {
    return {};
}

int GridFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridFilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columns_ ? 0 : columns_->columnCount();
}

bool GridFilterModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !rows_.empty() && columnCount() > 0;
}

QModelIndex GridFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !columns_)
        return {};
    return columns_->index(rows_[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex GridFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    const int row = proxyRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

void GridFilterModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                          const QList<int>& roles) {
    for (const auto& entry : filters_) {
        if (entry.first >= topLeft.column() && entry.first <= bottomRight.column()) {
            refilter();
            return;
        }
    }
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int row = proxyRow(r);
        if (row >= 0)
            emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
}

}  // namespace qe::ui
