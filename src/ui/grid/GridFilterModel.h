#pragma once

#include "ui/grid/ColumnFilter.h"

#include <QAbstractProxyModel>

#include <map>
#include <vector>

namespace qe::ui {

class GridColumnsModel;

// The rows that pass the grid's column filters, kept as a vector of source rows (one pass over the
// rows per filter change; no per-call comparisons), in source order.
class GridFilterModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GridFilterModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    GridColumnsModel* columnsModel() const { return columns_; }

    void setFilter(int column, const ColumnFilter& filter);
    void clearFilter(int column);
    void clearFilters();
    bool isFiltered(int column) const;
    bool hasFilter() const { return !filters_.empty(); }
    ColumnFilter filter(int column) const;
    const std::map<int, ColumnFilter>& filters() const { return filters_; }

    // Distinct texts of a column among the rows that pass every other column's filter, ordered by
    // value (numbers and dates by value); blanks left out.
    QStringList distinctValues(int column) const;

    int sourceRow(int row) const { return rows_[size_t(row)]; }
    const std::vector<int>& sourceRows() const { return rows_; }
    int proxyRow(int sourceRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

signals:
    void filterChanged();

private:
    void refilter();
    void rebuild();
    // Per source row, whether it passes every filter but the skipped column's.
    std::vector<char> passingRows(int skipColumn) const;
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles);

    GridColumnsModel* columns_ = nullptr;
    std::map<int, ColumnFilter> filters_;
    std::vector<int> rows_;
    std::vector<int> toProxy_;
    QList<QMetaObject::Connection> sourceConnections_;
};

}  // namespace qe::ui
