/*
 * Configures the grid's tree view for whole-row, multi-row selection and paints group rows itself.
 * drawRow hands item rows to QTreeView unchanged. For a group row it draws the branch indicator
 * and the row's first-column text in bold across the full width. keyPressEvent turns the copy
 * shortcut and the memo keys into signals instead of letting the base view handle them.
 */
#include "ui/grid/GridView.h"

#include "ui/grid/GridGroupModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace qe::ui {

GridView::GridView(QWidget* parent) : QTreeView(parent) {
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Double-clicking a group row expands or collapses it, while double-clicking an item cell
    // starts editing.
    setExpandsOnDoubleClick(true);
    setAlternatingRowColors(false);
}

void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    if (index.data(GridGroupModel::NodeKindRole).toInt() != int(GridGroupModel::NodeKind::Group)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // Depth counts the ancestors of the group row, so nested groups indent further. For example,
    // an indentation of 20 at depth 1 gives 40 pixels before the text.
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++depth;
    const QRect row = option.rect;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->fillRect(row, selected ? palette().highlight() : palette().alternateBase());
    // Shifting by the horizontal scroll offset makes the branch and caption scroll with the
    // columns.
    const int x0 = -horizontalOffset();
    const int indent = indentation() * (depth + 1);
    drawBranches(painter, QRect(x0, row.top(), indent, row.height()), index);
    QFont bold = font();
    bold.setBold(true);
    painter->save();
    painter->setFont(bold);
    painter->setPen(selected ? palette().highlightedText().color() : palette().text().color());
    const QModelIndex first = model()->index(index.row(), 0, index.parent());
    // The rectangle's width adds the scroll offset back, so the text area always ends at the row's
    // right edge: x0 + indent + 4 plus this width equals row.width().
    painter->drawText(
        QRect(x0 + indent + 4, row.top(), row.width() + horizontalOffset() - indent - 4, row.height()),
        Qt::AlignLeft | Qt::AlignVCenter, first.data().toString());
    painter->restore();
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // The copy shortcut is consumed here, so QTreeView's own copy handling never runs.
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if ((event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) ||
        event->key() == Qt::Key_F4) {
        emit memoKeyPressed(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace qe::ui
