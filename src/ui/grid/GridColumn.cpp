/*
 * Holds one grid column's settings. Every setter stores its value and then calls touch(), which
 * emits changed() so that the grid can re-read the column. No setter checks its input; a width,
 * format or size is stored as given.
 */
#include "ui/grid/GridColumn.h"

namespace qe::ui {

GridColumn::GridColumn(const QString& fieldName, const QString& caption, QObject* parent)
    : QObject(parent), fieldName_(fieldName), caption_(caption) {}

void GridColumn::touch() {
    emit changed();
}

void GridColumn::setCaption(const QString& caption) {
    caption_ = caption;
    touch();
}

void GridColumn::setVisible(bool visible) {
    // Only this setter returns early when the value is unchanged. Every other setter in this file
    // emits changed() even when it receives the value already stored, so listeners must accept
    // repeated signals.
    if (visible_ == visible)
        return;
    visible_ = visible;
    touch();
}

void GridColumn::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    touch();
}

void GridColumn::setCustomizable(bool customizable) {
    customizable_ = customizable;
    touch();
}

void GridColumn::setFilterable(bool filterable) {
    filterable_ = filterable;
    touch();
}

void GridColumn::setSortable(bool sortable) {
    sortable_ = sortable;
    touch();
}

void GridColumn::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    touch();
}

void GridColumn::setWidth(int width) {
    width_ = width;
    touch();
}

void GridColumn::setHeaderAlignment(Qt::Alignment alignment) {
    headerAlignment_ = alignment;
    touch();
}

// Turns check mode on and replaces both values with a single changed() emission. Calling it with
// no arguments puts back "1" and "0".
void GridColumn::setCheckColumn(const QString& checkedValue, const QString& uncheckedValue) {
    check_ = true;
    checkedValue_ = checkedValue;
    uncheckedValue_ = uncheckedValue;
    touch();
}

void GridColumn::setMemoPopup(const QSize& size) {
    // QSize::isEmpty() is true when the width or height is zero or less, so passing QSize() or a
    // zero dimension makes isMemo() false again.
    memoPopupSize_ = size;
    touch();
}

}  // namespace qe::ui
