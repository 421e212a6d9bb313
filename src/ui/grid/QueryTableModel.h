#pragma once

#include "data/Query.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace qe::ui {

// A table over the rows of a query, one column per field, read in place: nothing is copied per row,
// so it serves a million rows as well as ten. DisplayRole is the text as the user reads it (the
// field's display format, Brazilian numbers, dates dd/mm/yyyy); EditRole the typed value.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(Query* query = nullptr, QObject* parent = nullptr);

    Query* query() const { return query_; }
    void setQuery(Query* query);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Edits the row in memory (the query never writes it back); failures go to the slot guard.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Conversions between the data layer's variant and Qt's; Empty and Null give an invalid QVariant.
    static QVariant toQVariant(const Variant& value);
    static Variant fromQVariant(const QVariant& value, FieldType type);

private:
    void reset();

    QPointer<Query> query_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace qe::ui
