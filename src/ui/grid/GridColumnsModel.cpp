/*
 * Lays the grid's GridColumn list over a QueryTableModel's fields. resolveFields() looks up each
 * column's field index once per reset, and every accessor goes through fieldOf(), so a column
 * whose field the query lacks reads as empty and null. Source resets are relayed as this model's
 * own reset, with the fields re-resolved between begin and end. A source dataChanged is turned
 * into dataChanged for the grid columns that show those fields, after their cached ColumnKeys are
 * dropped. Edits go through setData to the source and then raise the column's editValueChanged.
 */
#include "ui/grid/GridColumnsModel.h"

#include "ui/grid/CellText.h"
#include "ui/grid/QueryTableModel.h"

namespace qe::ui {

GridColumnsModel::GridColumnsModel(QObject* parent) : QAbstractProxyModel(parent) {}

void GridColumnsModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    // Old connections are cut first so that resets and edits of a previous source no longer reach
    // this model.
    for (const auto& c : sourceConnections_)
        disconnect(c);
    sourceConnections_.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // The relayed reset re-resolves fields only between begin and end, so views never read
        // fields_ or rows_ out of step with the query.
        sourceConnections_ << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                      [this] { beginResetModel(); });
        sourceConnections_ << connect(source, &QAbstractItemModel::modelReset, this, [this] {
            resolveFields();
            endResetModel();
        });
        sourceConnections_ << connect(source, &QAbstractItemModel::dataChanged, this,
                                      &GridColumnsModel::onSourceDataChanged);
    }
    resolveFields();
    endResetModel();
}

void GridColumnsModel::setColumns(const std::vector<GridColumn*>& columns) {
    beginResetModel();
    columns_.assign(columns.begin(), columns.end());
    resolveFields();
    endResetModel();
}

void GridColumnsModel::resolveFields() {
    Query* q = query();
    // rows_ caches the source's row count and every bound check uses it. It changes only here:
    // when the source resets, the source is replaced or the columns are replaced.
    rows_ = sourceModel() ? sourceModel()->rowCount() : 0;
    fields_.assign(columns_.size(), -1);
    for (size_t i = 0; i < columns_.size(); ++i) {
        // A field is resolved only while the query is active. When the query is not active, or a
        // column's QPointer has gone null, the field stays -1.
        if (q && q->active() && columns_[i])
            fields_[i] = q->fieldIndex(columns_[i]->fieldName());
    }
    // Clearing and then resizing leaves every column without keys, so keys() rebuilds each one on
    // first use after any reset.
    keys_.clear();
    keys_.resize(columns_.size());
}

const ColumnKeys& GridColumnsModel::keys(int column) const {
    Q_ASSERT(column >= 0 && column < int(keys_.size()));
    auto& keys = keys_[size_t(column)];
    // The keys are built lazily and then handed the column's current format on every call, because
    // setDisplayFormat changes a column without any reset here.
    if (!keys)
        keys = std::make_unique<ColumnKeys>(*this, column);
    keys->checkFormat(format(column));
    return *keys;
}

QString GridColumnsModel::format(int column) const {
    const int field = fieldOf(column);
    Query* q = query();
    if (field < 0 || !q)
        return {};
    GridColumn* c = this->column(column);
    // For example, a column format of ",0.00" wins over the field's own format; an empty column
    // format falls back to q->displayFormat(field).
    return c && !c->displayFormat().isEmpty() ? c->displayFormat() : q->displayFormat(field);
}

GridColumn* GridColumnsModel::column(int column) const {
    return column >= 0 && column < int(columns_.size()) ? columns_[column].data() : nullptr;
}

int GridColumnsModel::columnOfField(const QString& fieldName) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        // The match ignores case, so "CODIGO" finds a column on "codigo". When two columns share a
        // field, the first one wins.
        if (columns_[i] && columns_[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

Query* GridColumnsModel::query() const {
    auto* source = qobject_cast<QueryTableModel*>(sourceModel());
    // A source that is not a QueryTableModel gives nullptr here, which leaves every field at -1
    // and every cell empty.
    return source ? source->query() : nullptr;
}

QString GridColumnsModel::text(int row, int column) const {
    const int field = fieldOf(column);
    Query* q = query();
    if (field < 0 || !q || row < 0 || row >= rows_)
        return {};
    GridColumn* c = this->column(column);
    // Check columns skip formatting and return the raw text, because data() compares it exactly
    // with checkedValue.
    if (c && c->isCheckColumn())
        return q->text(row, field);
    return cellText(*q, row, field, format(column));
}

Variant GridColumnsModel::value(int row, int column) const {
    const int field = fieldOf(column);
    Query* q = query();
    if (field < 0 || !q || row < 0 || row >= rows_)
        return Variant::null();
    return q->value(row, field);
}

FieldType GridColumnsModel::type(int column) const {
    const int field = fieldOf(column);
    Query* q = query();
    return field >= 0 && q ? q->fieldType(field) : FieldType::Unknown;
}

bool GridColumnsModel::isNull(int row, int column) const {
    const int field = fieldOf(column);
    Query* q = query();
    // An out-of-range row or a column without a field counts as NULL, as does a NULL stored in the
    // query.
    return field < 0 || !q || row < 0 || row >= rows_ || q->isNull(row, field);
}

QModelIndex GridColumnsModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size()))
        return {};
    return createIndex(row, column);
}

QModelIndex GridColumnsModel::parent(const QModelIndex&) const {
    return {};
}

int GridColumnsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridColumnsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

bool GridColumnsModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rows_ > 0 && !columns_.empty();
}

QModelIndex GridColumnsModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const int field = fieldOf(proxyIndex.column());
    // A column without a field maps to no source index, so roles that fall through to the default
    // case in data() come back empty.
    return field >= 0 ? sourceModel()->index(proxyIndex.row(), field) : QModelIndex();
}

QModelIndex GridColumnsModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // This is a linear search. When two grid columns show the same field, only the first is
    // returned.
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] == sourceIndex.column())
            return index(sourceIndex.row(), int(i));
    }
    return {};
}

QVariant GridColumnsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    GridColumn* c = column(index.column());
    const bool check = c && c->isCheckColumn();
    switch (role) {
        case Qt::DisplayRole:
            // A check column shows no text, only its box.
            return check ? QVariant() : QVariant(text(index.row(), index.column()));
        case Qt::CheckStateRole:
            if (!check)
                return {};
            // Any text other than checkedValue, including the empty text of a NULL, shows as
            // unchecked.
            return text(index.row(), index.column()) == c->checkedValue() ? Qt::Checked : Qt::Unchecked;
        case Qt::ToolTipRole:
            return c && c->isMemo() ? QVariant(text(index.row(), index.column())) : QVariant();
        default: {
            const QModelIndex source = mapToSource(index);
            return source.isValid() ? source.data(role) : QVariant();
        }
    }
}

bool GridColumnsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    GridColumn* c = column(index.column());
    const QModelIndex source = mapToSource(index);
    if (!c || c->isReadOnly() || !source.isValid())
        return false;
    bool done = false;
    if (c->isCheckColumn() && role == Qt::CheckStateRole) {
        // Qt::PartiallyChecked is not Qt::Checked, so it posts uncheckedValue.
        const bool checked = value.toInt() == Qt::Checked;
        done =
            sourceModel()->setData(source, checked ? c->checkedValue() : c->uncheckedValue(), Qt::EditRole);
    } else if (!c->isCheckColumn() && role == Qt::EditRole) {
        done = sourceModel()->setData(source, value, Qt::EditRole);
    }
    // The signal is raised only after the source accepts the value. The row is this model's row,
    // which is the query's row because rows map one to one.
    if (done)
        emit c->editValueChanged(index.row());
    return done;
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return section >= 0 && section < rows_ && role == Qt::DisplayRole ? QVariant(section + 1)
                                                                          : QVariant();
    GridColumn* c = column(section);
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return c->caption();
    // As a number: a value of Qt::Alignment's own type would register that type in Qt from this
    // library, and the record would point into it after the host unloads the module.
    if (role == Qt::TextAlignmentRole)
        return int(c->headerAlignment());
    return {};
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    GridColumn* c = column(index.column());
    // A column is editable only when it has a field and is not read-only. Check columns get
    // ItemIsUserCheckable instead of ItemIsEditable, which matches setData accepting only
    // CheckStateRole for them.
    if (c && !c->isReadOnly() && fieldOf(index.column()) >= 0)
        f |= c->isCheckColumn() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

void GridColumnsModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                           const QList<int>&) {
    for (size_t i = 0; i < fields_.size(); ++i) {
        // A change to one field reaches every grid column that shows it, and each gets its own
        // dataChanged.
        if (fields_[i] >= topLeft.column() && fields_[i] <= bottomRight.column()) {
            // Before anyone above hears of it: they rebuild from these keys.
            keys_[i].reset();
            emit dataChanged(index(topLeft.row(), int(i)), index(bottomRight.row(), int(i)));
        }
    }
}

}  // namespace qe::ui
