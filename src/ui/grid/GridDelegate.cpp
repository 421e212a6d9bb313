/*
 * Paints cells through QStyledItemDelegate with two additions. Group footer rows are drawn bold. A
 * selected memo cell in a plain row gets a "…" button at its right edge, and the text area is
 * narrowed so the text stops before the button. A mouse release over that button emits
 * memoRequested instead of going on to the base class's editing.
 */
#include "ui/grid/GridDelegate.h"

#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridGroupModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace qe::ui {

GridDelegate::GridDelegate(const GridColumnsModel& columns, QObject* parent)
    : QStyledItemDelegate(parent), columns_(columns) {}

bool GridDelegate::isMemo(const QModelIndex& index) const {
    // Only plain row nodes qualify, so group headers and footers in a memo column get no button.
    if (index.data(GridGroupModel::NodeKindRole).toInt() != int(GridGroupModel::NodeKind::Row))
        return false;
    GridColumn* c = columns_.column(index.column());
    return c && c->isMemo();
}

QRect GridDelegate::memoButtonRect(const QRect& cell) {
    // The button is square. For a 24-pixel cell the side is 18 and the top offset is 3; a 14-pixel
    // cell gets a 14-pixel button.
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    const bool button = isMemo(index) && (option.state & QStyle::State_Selected);
    if (button)
        opt.rect.setRight(memoButtonRect(option.rect).left() - 1);
    if (index.data(GridGroupModel::NodeKindRole).toInt() == int(GridGroupModel::NodeKind::GroupFooter))
        opt.font.setBold(true);
    QStyledItemDelegate::paint(painter, opt, index);
    if (button) {
        QStyleOptionButton b;
        b.rect = memoButtonRect(option.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, painter);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && isMemo(index)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (memoButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit memoRequested(index);
            // Returning true consumes the release, so the base class does not also edit or toggle
            // the cell.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace qe::ui
