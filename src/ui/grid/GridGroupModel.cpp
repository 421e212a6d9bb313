/*
 * Shows the rows of a sort model as a tree: a flat list when no grouping columns are set,
 * otherwise nested group nodes whose innermost level holds the data rows, with a footer row
 * closing each group when group summaries exist. build walks the sorted rows once and records each
 * group as a contiguous range of sort rows, so an index maps back to the sort model by arithmetic.
 * Every index carries its node kind and group number in its internal id. Source resets, layout
 * changes and data changes are passed on by rebuilding, by remapping persistent indexes, or by
 * emitting dataChanged again at the grouped positions. Summary values are computed on first
 * request and cached per group and summary.
 */
#include "ui/grid/GridGroupModel.h"

#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridFilterModel.h"
#include "ui/grid/GridSortModel.h"

#include <algorithm>

namespace qe::ui {

namespace {

// internalId: node kind in the top bits, a group number below (the parent group of rows and footers).
constexpr quintptr kKindShift = 60;
// Kinds take bits 60 and above; any non-negative int group number fits in the bits below.
constexpr quintptr kNumberMask = (quintptr(1) << kKindShift) - 1;
// kTopRow is used only without grouping, and its group number of 0 is never read. kRowInGroup and
// kFooterNode carry their parent group, while kGroupNode carries the group itself.
enum : quintptr { kTopRow = 0, kGroupNode = 1, kRowInGroup = 2, kFooterNode = 3 };

// Example: makeId(kRowInGroup, 5) is (2 << 60) | 5; idKind then gives 2 and idGroup gives 5.
quintptr makeId(quintptr kind, int group) {
    return (kind << kKindShift) | quintptr(group);
}
quintptr idKind(const QModelIndex& i) {
    return i.internalId() >> kKindShift;
}
int idGroup(const QModelIndex& i) {
    return int(i.internalId() & kNumberMask);
}

}  // namespace

GridGroupModel::GridGroupModel(QObject* parent) : QAbstractItemModel(parent) {}

// Grouping and summaries are cleared because their column numbers belong to the previous source.
// Old connections are dropped first so a replaced source can no longer reach this model.
void GridGroupModel::setSourceModel(GridSortModel* source) {
    beginResetModel();
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    sort_ = source;
    grouping_.clear();
    summaries_.clear();
    if (sort_) {
        // While setGrouping pushes keys into the sort model, regrouping_ is set. The sort model's
        // own reset would then nest inside this model's reset, so it is ignored, and setGrouping
        // rebuilds by itself.
        sourceConnections_ << connect(sort_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (!regrouping_)
                beginResetModel();
        });
        sourceConnections_ << connect(sort_, &QAbstractItemModel::modelReset, this, [this] {
            if (regrouping_)
                return;
            // Columns may be gone after a reopening.
            std::erase_if(grouping_, [this](int c) { return c >= sort_->columnCount(); });
            std::erase_if(summaries_, [this](const auto& s) { return s.first >= sort_->columnCount(); });
            build();
            endResetModel();
        });
        sourceConnections_ << connect(sort_, &QAbstractItemModel::layoutAboutToBeChanged, this,
                                      &GridGroupModel::onLayoutAboutToBeChanged);
        sourceConnections_ << connect(sort_, &QAbstractItemModel::layoutChanged, this,
                                      &GridGroupModel::onLayoutChanged);
        sourceConnections_ << connect(sort_, &QAbstractItemModel::dataChanged, this,
                                      &GridGroupModel::onSourceDataChanged);
    }
    build();
    endResetModel();
}

// Every grouping column becomes an ascending sort key, so rows with equal group values end up next
// to each other. build depends on that adjacency.
void GridGroupModel::setGrouping(const std::vector<int>& columns) {
    beginResetModel();
    grouping_ = columns;
    regrouping_ = true;
    std::vector<GridSortModel::Key> keys;
    for (int c : grouping_)
        keys.push_back({c, Qt::AscendingOrder});
    if (sort_)
        sort_->setGroupKeys(keys);
    regrouping_ = false;
    build();
    endResetModel();
}

void GridGroupModel::setGroupSummaries(const std::vector<std::pair<int, GridSummary>>& summaries) {
    beginResetModel();
    summaries_ = summaries;
    build();
    endResetModel();
}

// Goes through the sort rows in order. open[l] is the group now open at level l. When a row's
// value differs from the previous row's at level l, the groups at l and deeper close at that row
// and new ones open.
void GridGroupModel::build() {
    groups_.clear();
    top_.clear();
    leaves_.clear();
    // Without grouping there are no groups, so the model stays flat and no cache is needed.
    if (!sort_ || grouping_.empty()) {
        summaryCache_.clear();
        return;
    }
    const GridColumnsModel* model = sort_->filterModel()->columnsModel();
    const int n = sort_->rowCount();
    const size_t levels = grouping_.size();
    // -1 marks a level with no group open, which is the state before row 0.
    std::vector<int> open(levels, -1);
    std::vector<const ColumnKeys*> keys;
    for (int c : grouping_)
        keys.push_back(&model->keys(c));
    std::vector<uint32_t> previous(levels, 0);
    std::vector<uint32_t> current(levels, 0);
    // A group's count is set only when it closes, as end minus its first row. The final
    // closeFrom(0, n) closes every group that is still open.
    auto closeFrom = [&](size_t level, int end) {
        for (size_t l = level; l < levels; ++l) {
            if (open[l] >= 0)
                groups_[size_t(open[l])].count = end - groups_[size_t(open[l])].first;
            open[l] = -1;
        }
    };
    // Example with grouping [A, B] and rows (x,1), (x,2), (y,2): row 0 opens g0 (A=x) and g1
    // (B=1). Row 1 changes only B, so it closes g1 with count 1 and opens g2. Row 2 changes A, so
    // it closes g0 (count 2) and g2 (count 1), then opens g3 and g4. leaves_ ends as [1, 2, 4].
    for (int i = 0; i < n; ++i) {
        const int row = sort_->sourceRow(i);
        // changed becomes the first level that differs, or stays at levels when none does. Deeper
        // levels are still ranked, because current must be complete for the comparison with the
        // next row.
        size_t changed = levels;
        for (size_t l = 0; l < levels; ++l) {
            // Values are compared by rank first. Texts are compared only when the ranks differ.
            current[l] = keys[l]->rank(row);
            // Groups are by the text shown: distinct values that read alike (rounded by the
            // format) stay in one group.
            if (changed == levels && (i == 0 || (current[l] != previous[l] &&
                                                 keys[l]->text(current[l]) != keys[l]->text(previous[l]))))
                changed = l;
        }
        if (changed < levels) {
            closeFrom(changed, i);
            for (size_t l = changed; l < levels; ++l) {
                Group g;
                g.level = int(l);
                g.first = i;
                g.value = keys[l]->text(current[l]);
                // For l > 0, open[l - 1] is always a live group here: either it was opened earlier
                // in this same loop, or it was left open because only deeper levels changed.
                g.parent = l > 0 ? open[l - 1] : -1;
                const int number = int(groups_.size());
                // siblings may point into groups_. It is used before groups_.push_back, which may
                // reallocate and leave the reference dangling.
                std::vector<int>& siblings = g.parent >= 0 ? groups_[size_t(g.parent)].children : top_;
                g.rowInParent = int(siblings.size());
                siblings.push_back(number);
                groups_.push_back(std::move(g));
                open[l] = number;
                // Leaves are appended in row order, so leaves_ is sorted by first. The binary
                // search in indexOfSortRow relies on that order.
                if (l == levels - 1)
                    leaves_.push_back(number);
            }
        }
        // After the swap, previous holds this row's ranks; the old contents of current are
        // overwritten on the next row.
        std::swap(previous, current);
    }
    closeFrom(0, n);
    // The cache is a flat table of groups × summaries, all empty; entry (g, s) sits at g *
    // summaries + s.
    summaryCache_.assign(groups_.size() * summaries_.size(), std::nullopt);
}

// The root, an invalid index, counts as a Row.
GridGroupModel::NodeKind GridGroupModel::kind(const QModelIndex& index) const {
    if (!index.isValid())
        return NodeKind::Row;
    switch (idKind(index)) {
        case kGroupNode:
            return NodeKind::Group;
        case kFooterNode:
            return NodeKind::GroupFooter;
        default:
            return NodeKind::Row;
    }
}

// In a leaf group the display row is an offset from the group's first sort row. Example: a group
// starting at 40, row 3 → sort row 43.
int GridGroupModel::sortRow(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    switch (idKind(index)) {
        case kTopRow:
            return index.row();
        case kRowInGroup:
            return groups_[size_t(idGroup(index))].first + index.row();
        default:
            return -1;
    }
}

// upper_bound finds the first leaf that starts after row. The leaf before it holds the row,
// because leaves cover the sort rows in order. Example: leaves start at 0, 2 and 5; row 3 gives
// the leaf at 2, child row 1.
QModelIndex GridGroupModel::indexOfSortRow(int row, int column) const {
    if (!sort_ || row < 0 || row >= sort_->rowCount())
        return {};
    if (grouping_.empty())
        return index(row, column);
    auto it = std::upper_bound(leaves_.begin(), leaves_.end(), row,
                               [this](int r, int g) { return r < groups_[size_t(g)].first; });
    // No leaf starts at or before row, as happens when no groups are built.
    if (it == leaves_.begin())
        return {};
    const int g = *std::prev(it);
    return createIndex(row - groups_[size_t(g)].first, column, makeId(kRowInGroup, g));
}

int GridGroupModel::groupOf(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    const quintptr k = idKind(index);
    return k == kGroupNode || k == kFooterNode ? idGroup(index) : -1;
}

// rowInParent is the group's position among its siblings, either in top_ or in its parent's
// children.
QModelIndex GridGroupModel::groupIndex(int group, int column) const {
    return createIndex(groups_[size_t(group)].rowInParent, column, makeId(kGroupNode, group));
}

// Computed over the group's sort rows [first, first + count) on first request, then served from
// the cache until build or a data change in a summary column clears it.
double GridGroupModel::groupSummaryValue(const QModelIndex& groupOrFooter, int summary) const {
    const int g = groupOf(groupOrFooter);
    if (g < 0 || summary < 0 || summary >= int(summaries_.size()))
        return 0;
    auto& cached = summaryCache_[size_t(g) * summaries_.size() + size_t(summary)];
    if (!cached) {
        const Group& group = groups_[size_t(g)];
        cached = summarize(*sort_, summaries_[size_t(summary)].first, summaries_[size_t(summary)].second.kind,
                           group.first, group.count);
    }
    return *cached;
}

int GridGroupModel::groupRowCount(const QModelIndex& groupOrFooter) const {
    const int g = groupOf(groupOrFooter);
    return g < 0 ? 0 : groups_[size_t(g)].count;
}

// Shows the grouping column's caption, " : ", then the group's value text.
QString GridGroupModel::groupText(const QModelIndex& group) const {
    const int g = groupOf(group);
    if (g < 0 || kind(group) != NodeKind::Group)
        return {};
    const Group& node = groups_[size_t(g)];
    const QString caption = sort_->headerData(grouping_[size_t(node.level)], Qt::Horizontal).toString();
    return caption + QStringLiteral(" : ") + node.value;
}

// At the top level the children are the sort rows when there is no grouping, otherwise the
// outermost groups. Under a group they are its data rows (leaf) or its child groups, followed by a
// footer at row == items when footers exist.
QModelIndex GridGroupModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount() || !sort_)
        return {};
    if (!parent.isValid()) {
        if (grouping_.empty())
            return row < sort_->rowCount() ? createIndex(row, column, makeId(kTopRow, 0)) : QModelIndex();
        return row < int(top_.size()) ? createIndex(row, column, makeId(kGroupNode, top_[size_t(row)]))
                                      : QModelIndex();
    }
    // Only group nodes have children; rows and footers give an invalid index.
    if (kind(parent) != NodeKind::Group)
        return {};
    const int g = idGroup(parent);
    const Group& group = groups_[size_t(g)];
    const int items = leaf(g) ? group.count : int(group.children.size());
    if (row < items) {
        return leaf(g) ? createIndex(row, column, makeId(kRowInGroup, g))
                       : createIndex(row, column, makeId(kGroupNode, group.children[size_t(row)]));
    }
    if (row == items && hasFooters())
        return createIndex(row, column, makeId(kFooterNode, g));
    return {};
}

// A group's parent is its parent group, or the root for top-level groups. A data row or footer has
// the group stored in its id as parent, always at column 0.
QModelIndex GridGroupModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    switch (idKind(child)) {
        case kGroupNode: {
            const int p = groups_[size_t(idGroup(child))].parent;
            return p < 0 ? QModelIndex() : groupIndex(p);
        }
        case kRowInGroup:
        case kFooterNode:
            return groupIndex(idGroup(child));
        default:
            return {};
    }
}

int GridGroupModel::rowCount(const QModelIndex& parent) const {
    if (!sort_)
        return 0;
    if (!parent.isValid())
        return grouping_.empty() ? sort_->rowCount() : int(top_.size());
    // Only column 0 of a group has children, which matches parent() always returning column 0.
    if (parent.column() != 0 || kind(parent) != NodeKind::Group)
        return 0;
    const int g = idGroup(parent);
    const Group& group = groups_[size_t(g)];
    // The footer, when present, adds one row after the rows or child groups.
    return (leaf(g) ? group.count : int(group.children.size())) + (hasFooters() ? 1 : 0);
}

int GridGroupModel::columnCount(const QModelIndex&) const {
    return sort_ ? sort_->columnCount() : 0;
}

bool GridGroupModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant GridGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const NodeKind k = kind(index);
    if (role == NodeKindRole)
        return int(k);
    if (k == NodeKind::Row) {
        const int row = sortRow(index);
        // SourceRowRole maps the sort row back to the query's row through the sort model.
        if (role == SourceRowRole)
            return sort_->sourceRow(row);
        return sort_->index(row, index.column()).data(role);
    }
    // Groups and footers have no query row.
    if (role == SourceRowRole)
        return -1;
    // A group shows its caption only in column 0; its other cells are empty.
    if (k == NodeKind::Group) {
        return role == Qt::DisplayRole && index.column() == 0 ? QVariant(groupText(index)) : QVariant();
    }
    // A footer cell shows the first summary listed for its column, right-aligned.
    for (size_t s = 0; s < summaries_.size(); ++s) {
        if (summaries_[s].first != index.column())
            continue;
        if (role == Qt::DisplayRole)
            return summaryText(summaries_[s].second, groupSummaryValue(index, int(s)));
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

// Only data rows are editable; the edit goes to the sort model at the mapped row.
bool GridGroupModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        kind(index) != NodeKind::Row)
        return false;
    return sort_->setData(sort_->index(sortRow(index), index.column()), value, role);
}

// Vertical headers are empty; horizontal ones come from the sort model.
QVariant GridGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!sort_ || orientation == Qt::Vertical)
        return {};
    return sort_->headerData(section, orientation, role);
}

Qt::ItemFlags GridGroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (kind(index) == NodeKind::Row)
        return sort_->flags(sort_->index(sortRow(index), index.column()));
    // Footers are enabled but cannot be selected; groups can be selected.
    if (kind(index) == NodeKind::GroupFooter)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// The sort model's layout change then reaches onLayoutAboutToBeChanged and onLayoutChanged, which
// rebuild the groups.
void GridGroupModel::sort(int column, Qt::SortOrder order) {
    if (sort_)
        sort_->sort(column, order);
}

// Caches are not tracked per row, so a change in any summary column clears the whole cache.
void GridGroupModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QList<int>& roles) {
    for (const auto& s : summaries_) {
        if (s.first >= topLeft.column() && s.first <= bottomRight.column()) {
            std::fill(summaryCache_.begin(), summaryCache_.end(), std::nullopt);
            break;
        }
    }
    // Any change in a grouping column resets the whole model through setGrouping, since rows may
    // move between groups.
    if (std::any_of(grouping_.begin(), grouping_.end(),
                    [&](int c) { return c >= topLeft.column() && c <= bottomRight.column(); })) {
        // A grouping value changed: the row moves to another group.
        setGrouping(grouping_);
        return;
    }
    // topLeft and bottomRight come from the sort model, so their rows are sort rows. Each one is
    // sent again at its grouped position.
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex first = indexOfSortRow(r, topLeft.column());
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(bottomRight.column()), roles);
    }
}

// Sort rows change with the layout, but filter-model rows do not. Each persistent index is
// therefore saved as its filter row; groups and footers are saved as -1.
void GridGroupModel::onLayoutAboutToBeChanged() {
    if (regrouping_)
        return;
    emit layoutAboutToBeChanged();
    layoutPersistent_ = persistentIndexList();
    layoutFilterRows_.clear();
    for (const QModelIndex& i : layoutPersistent_) {
        const int row = sortRow(i);
        layoutFilterRows_.push_back(row < 0 ? -1 : sort_->mapToSource(sort_->index(row, 0)).row());
    }
}

// After the rebuild, each saved filter row maps to its new sort row and then to its grouped index
// in the same column. Groups and footers become invalid indexes.
void GridGroupModel::onLayoutChanged() {
    if (regrouping_)
        return;
    build();
    QModelIndexList updated;
    for (int i = 0; i < layoutPersistent_.size(); ++i) {
        const int filterRow = layoutFilterRows_[size_t(i)];
        updated << (filterRow < 0 ? QModelIndex()
                                  : indexOfSortRow(sort_->proxyRowOfFilterRow(filterRow),
                                                   layoutPersistent_[i].column()));
    }
    changePersistentIndexList(layoutPersistent_, updated);
    layoutPersistent_.clear();
    layoutFilterRows_.clear();
    emit layoutChanged();
}

}  // namespace qe::ui
