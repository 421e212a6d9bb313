#pragma once

#include "ui/grid/GridSummary.h"

#include <QAbstractItemModel>

#include <optional>
#include <vector>

namespace qe::ui {

class GridSortModel;

// The displayed rows as a tree: without grouping a flat list; with grouping one node per group
// (its rows are a contiguous range of the sorted rows, so nothing is copied per row), the rows of
// innermost groups under them, and a footer row closing each group when group summaries exist.
class GridGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        NodeKindRole = Qt::UserRole + 1,  // NodeKind
        SourceRowRole,                    // the query's row of a data row, -1 otherwise
    };
    enum class NodeKind { Row, Group, GroupFooter };

    explicit GridGroupModel(QObject* parent = nullptr);

    void setSourceModel(GridSortModel* source);
    GridSortModel* sourceModel() const { return sort_; }

    // Groups by these columns, outermost first (ascending).
    void setGrouping(const std::vector<int>& columns);
    const std::vector<int>& grouping() const { return grouping_; }
    // Values shown in each group's footer row, by column.
    void setGroupSummaries(const std::vector<std::pair<int, GridSummary>>& summaries);
    const std::vector<std::pair<int, GridSummary>>& groupSummaries() const { return summaries_; }

    NodeKind kind(const QModelIndex& index) const;
    // The sort model's row of a data row; -1 for groups and footers.
    int sortRow(const QModelIndex& index) const;
    QModelIndex indexOfSortRow(int sortRow, int column = 0) const;
    // Group value and summary of the group at (or closed by) an index.
    double groupSummaryValue(const QModelIndex& groupOrFooter, int summary) const;
    int groupRowCount(const QModelIndex& groupOrFooter) const;
    QString groupText(const QModelIndex& group) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Group {
        int parent = -1;
        int level = 0;
        int first = 0;  // sort rows [first, first + count)
        int count = 0;
        int rowInParent = 0;
        QString value;
        std::vector<int> children;
    };

    void build();
    bool leaf(int group) const { return groups_[size_t(group)].level == int(grouping_.size()) - 1; }
    bool hasFooters() const { return !summaries_.empty() && !grouping_.empty(); }
    int groupOf(const QModelIndex& index) const;
    QModelIndex groupIndex(int group, int column = 0) const;
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles);
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();

    GridSortModel* sort_ = nullptr;
    std::vector<int> grouping_;
    std::vector<std::pair<int, GridSummary>> summaries_;
    std::vector<Group> groups_;
    std::vector<int> top_;
    std::vector<int> leaves_;  // innermost groups in display order
    mutable std::vector<std::optional<double>> summaryCache_;
    bool regrouping_ = false;
    QModelIndexList layoutPersistent_;
    std::vector<int> layoutFilterRows_;
    QList<QMetaObject::Connection> sourceConnections_;
};

}  // namespace qe::ui
