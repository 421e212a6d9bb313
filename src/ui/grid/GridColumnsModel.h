#pragma once

#include "data/Query.h"
#include "ui/grid/ColumnKeys.h"
#include "ui/grid/GridColumn.h"

#include <QAbstractProxyModel>
#include <QPointer>

#include <memory>
#include <vector>

namespace qe::ui {

class QueryTableModel;

// The grid's columns over the query's fields, in the grid's order: captions, formats, check boxes
// (CheckStateRole) and read-only flags. The layers above read typed values through it.
class GridColumnsModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GridColumnsModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    void setColumns(const std::vector<GridColumn*>& columns);
    GridColumn* column(int column) const;
    int columnOfField(const QString& fieldName) const;  // -1 when absent

    Query* query() const;
    int fieldOf(int column) const {
        return column >= 0 && column < int(fields_.size()) ? fields_[column] : -1;
    }
    // The value as the user reads it (check columns give the raw value); "" for NULL.
    QString text(int row, int column) const;
    Variant value(int row, int column) const;
    FieldType type(int column) const;
    // The display format of a column: its own, else its field's.
    QString format(int column) const;
    bool isNull(int row, int column) const;
    // The column's values as ranks, built on first use and kept until the query reopens, the
    // columns change or a value of this column is edited (other columns keep theirs).
    const ColumnKeys& keys(int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

private:
    void resolveFields();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>& roles);

    std::vector<QPointer<GridColumn>> columns_;
    std::vector<int> fields_;  // field index of each column, -1 when the query lacks it
    int rows_ = 0;
    mutable std::vector<std::unique_ptr<ColumnKeys>> keys_;
    QList<QMetaObject::Connection> sourceConnections_;
};

}  // namespace qe::ui
