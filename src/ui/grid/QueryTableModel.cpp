/*
 * Presents a Query as a flat Qt table without copying its rows. setQuery connects the query's
 * open, close and destroy signals to reset, which caches the row and column counts only while the
 * query is active. valueChanged becomes dataChanged for cells inside those counts. data reads each
 * cell on demand for display text, typed value and alignment, and setData writes one cell through
 * the guard. Two static functions convert between the data layer's Variant and QVariant.
 */
#include "ui/grid/QueryTableModel.h"

#include "ui/Guard.h"
#include "ui/grid/CellText.h"

namespace qe::ui {

namespace {

bool isNumeric(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Float;
}

}  // namespace

QueryTableModel::QueryTableModel(Query* query, QObject* parent) : QAbstractTableModel(parent) {
    setQuery(query);
}

void QueryTableModel::setQuery(Query* query) {
    if (query_ == query)
        return;
    // Drops every connection from the old query to this model, so its later signals can no longer
    // reset this model or touch it.
    if (query_)
        query_->disconnect(this);
    query_ = query;
    if (query_) {
        connect(query_, &Query::opened, this, &QueryTableModel::reset);
        connect(query_, &Query::closed, this, &QueryTableModel::reset);
        // A destroyed query also triggers a reset, so views drop the counts cached for it.
        connect(query_, &QObject::destroyed, this, &QueryTableModel::reset);
        connect(query_, &Query::valueChanged, this, [this](int row, int column) {
            // Cells outside the cached counts are ignored, because index() would give an invalid
            // index for them and the view has not been told about them yet.
            if (row >= 0 && row < rows_ && column >= 0 && column < columns_)
                emit dataChanged(index(row, column), index(row, column));
        });
    }
    reset();
}

void QueryTableModel::reset() {
    // The counts change only between beginResetModel and endResetModel, so views never read a
    // shape they were not told about. A null or closed query gives 0 by 0.
    beginResetModel();
    const bool open = query_ && query_->active();
    rows_ = open ? query_->recordCount() : 0;
    columns_ = open ? query_->fieldCount() : 0;
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    // checkIndex rejects indexes of another model and any index with a valid parent, because the
    // table is flat.
    if (!index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !query_)
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return cellText(*query_, row, column, query_->displayFormat(column));
        case Qt::EditRole:
            return toQVariant(query_->value(row, column));
        case Qt::TextAlignmentRole:
            // Integer and Float fields are right-aligned and every other type is left-aligned.
            return isNumeric(query_->fieldType(column)) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !query_ || !index.isValid() ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // done stays false when the guard catches a failure from the conversion or from setValue, and
    // then the view keeps the old value.
    bool done = false;
    // Called from views inside the event loop: a failure must reach the error handler, not Qt.
    guard([&] {
        query_->setValue(index.row(), index.column(), fromQVariant(value, query_->fieldType(index.column())));
        done = true;
    });
    return done;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !query_)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_ ? QVariant(query_->fieldName(section)) : QVariant();
    // Vertical headers number the rows from 1, so row 0 shows "1".
    return section >= 0 && section < rows_ ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is editable. The edit only reaches the query through setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant QueryTableModel::toQVariant(const Variant& value) {
    using Kind = Variant::Kind;
    switch (value.kind()) {
        case Kind::Empty:
        case Kind::Null:
            return {};
        case Kind::Int8:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt8:
        case Kind::UInt16:
        case Kind::UInt32:
        case Kind::UInt64:
            // All eight integer kinds become one qlonglong read through toInt64.
            return QVariant::fromValue<qlonglong>(value.toInt64());
        case Kind::Single:
        case Kind::Double:
        // Currency is converted to double like the two floating kinds.
        case Kind::Currency:
            return value.toDouble();
        case Kind::DateTime:
            return value.toDateTime();
        case Kind::Boolean:
            return value.toBool();
        case Kind::Text:
        case Kind::WideText:
            return value.toString();
    }
    // Reached only for a kind value outside the enumerators listed above.
    return {};
}

Variant QueryTableModel::fromQVariant(const QVariant& value, FieldType type) {
    // An invalid or null QVariant becomes Variant::null whatever the field type.
    if (!value.isValid() || value.isNull())
        return Variant::null();
    switch (type) {
        case FieldType::Integer: {
            bool ok = false;
            const qlonglong v = value.toLongLong(&ok);
            // Input that is not a number, such as "abc", is kept as text rather than lost, while
            // "12" becomes int64 12.
            return ok ? Variant::int64(v) : Variant::text(value.toString());
        }
        case FieldType::Float: {
            bool ok = false;
            const double v = value.toDouble(&ok);
            return ok ? Variant::real(v) : Variant::text(value.toString());
        }
        case FieldType::DateTime:
            // Date-time and boolean values are converted without any check that the conversion
            // succeeded.
            return Variant::dateTime(value.toDateTime());
        case FieldType::Boolean:
            return Variant::boolean(value.toBool());
        case FieldType::Text:
        case FieldType::Unknown:
            break;
    }
    // Text and Unknown fields, and any type not handled above, store the value's string form.
    return Variant::text(value.toString());
}

}  // namespace qe::ui
