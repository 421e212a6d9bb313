#pragma once

#include <QAbstractProxyModel>

#include <vector>

namespace qe::ui {

class GridFilterModel;

// The filtered rows in display order: the grouping columns first (each in its own direction), then
// the column the user sorted by. Sorting works on key vectors and an index vector.
class GridSortModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    struct Key {
        int column;
        Qt::SortOrder order;
    };

    explicit GridSortModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    GridFilterModel* filterModel() const { return filter_; }

    // Columns that group the rows, outermost first; they sort ahead of the user's column.
    void setGroupKeys(const std::vector<Key>& keys);
    const std::vector<Key>& groupKeys() const { return groupKeys_; }
    // The user's sort; a column of -1 keeps the source order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // The grid's column model row (the query's row) shown at a row of this model.
    int sourceRow(int row) const;
    int proxyRowOfFilterRow(int filterRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

signals:
    void orderChanged();

private:
    std::vector<Key> effectiveKeys() const;
    void computeOrder();
    void resort();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles);

    GridFilterModel* filter_ = nullptr;
    std::vector<Key> groupKeys_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<int> order_;    // filter rows in display order
    std::vector<int> toProxy_;  // filter row -> row here
    QList<QMetaObject::Connection> sourceConnections_;
};

}  // namespace qe::ui
