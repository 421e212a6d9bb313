/*
 * Filters rows by rank. For each column, ColumnKeys gives every row a rank. verdicts() judges a
 * filter once per rank, passingRows() combines the verdicts of every filter for each row, and
 * rebuild() stores the passing source rows in rows_ with the inverse map in toProxy_. Every filter
 * change is a full model reset followed by filterChanged(). Source resets are relayed, and filters
 * whose column index no longer exists are dropped.
 */
#include "ui/grid/GridFilterModel.h"

#include "ui/grid/GridColumnsModel.h"

#include <algorithm>
#include <numeric>

namespace qe::ui {

GridFilterModel::GridFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GridFilterModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    // A source that is not a GridColumnsModel fails the assertion. Without the assertion, columns_
    // would be null and the proxy would stay empty.
    columns_ = qobject_cast<GridColumnsModel*>(source);
    Q_ASSERT(!source || columns_);
    QAbstractProxyModel::setSourceModel(source);
    // A new source discards every filter.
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
    // An inactive filter removes the column's entry, but the model is refiltered and reset even if
    // no filter was there.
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

namespace {

// A filter's verdict on every rank of its column: each distinct value is checked once, through a
// row that holds it.
std::vector<char> verdicts(const GridColumnsModel& model, int column, const ColumnFilter& filter) {
    const ColumnKeys& keys = model.keys(column);
    const ColumnFilterMatcher matcher(filter, model.type(column));
    // Stands for any text that is not blank when the matcher looks no further than that.
    static const QString notBlank = QStringLiteral(" ");
    std::vector<char> out(keys.rankCount(), 0);
    for (uint32_t r = 0; r < keys.rankCount(); ++r) {
        const int row = keys.representative(r);
        // A rank with no representative row keeps the verdict 0.
        if (row < 0)
            continue;
        // Rank 0 is judged as empty text with a null value, without reading its row.
        if (r == 0) {
            out[r] = matcher.matches(QString(), Variant());
            continue;
        }
        // The row's value is read only when the matcher asks for it. When the matcher only checks
        // for non-blank text, the stored text is replaced by " ".
        const Variant value = matcher.needsValue() ? model.value(row, column) : Variant();
        out[r] = matcher.matches(matcher.needsText() ? keys.text(r) : notBlank, value);
    }
    return out;
}

}  // namespace

std::vector<char> GridFilterModel::passingRows(int skipColumn) const {
    const int n = columns_ ? columns_->rowCount() : 0;
    std::vector<char> pass(size_t(n), 1);
    for (const auto& [column, filter] : filters_) {
        if (column == skipColumn)
            continue;
        const std::vector<char> verdict = verdicts(*columns_, column, filter);
        const std::vector<uint32_t>& ranks = columns_->keys(column).ranks();
        for (int r = 0; r < n; ++r)
            pass[size_t(r)] &= verdict[ranks[size_t(r)]];
    }
    return pass;
}

void GridFilterModel::rebuild() {
    const int n = columns_ ? columns_->rowCount() : 0;
    rows_.clear();
    toProxy_.assign(size_t(n), -1);
    // With no filters both maps are the identity, and no column keys are built.
    if (filters_.empty()) {
        rows_.resize(size_t(n));
        std::iota(rows_.begin(), rows_.end(), 0);
        std::iota(toProxy_.begin(), toProxy_.end(), 0);
        return;
    }
    const std::vector<char> pass = passingRows(-1);
    for (int r = 0; r < n; ++r) {
        if (pass[size_t(r)]) {
            // For example, pass = 1,0,1 gives rows_ {0,2} and toProxy_ {0,-1,1}.
            toProxy_[size_t(r)] = int(rows_.size());
            rows_.push_back(r);
        }
    }
}

QStringList GridFilterModel::distinctValues(int column) const {
    if (!columns_ || column < 0 || column >= columns_->columnCount())
        return {};
    const ColumnKeys& keys = columns_->keys(column);
    // The column's own filter is skipped, so the list offers values that this filter currently
    // hides.
    const std::vector<char> pass = passingRows(column);
    std::vector<char> used(keys.rankCount(), 0);
    for (size_t r = 0; r < pass.size(); ++r) {
        if (pass[r])
            used[keys.rank(int(r))] = 1;
    }
    // Ranks are in the column's order; values that differ but read alike are offered once.
    QStringList out;
    QSet<QString> seen;
    // Rank 0 is skipped, and so is any empty text.
    for (uint32_t rank = 1; rank < keys.rankCount(); ++rank) {
        if (!used[rank])
            continue;
        const QString& t = keys.text(rank);
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen.insert(t);
        out << t;
    }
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
        // An edit in a filtered column can change which rows pass, so the whole model is
        // refiltered. Otherwise the changes are forwarded one row at a time, because the rows
        // still shown need not be contiguous here.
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
