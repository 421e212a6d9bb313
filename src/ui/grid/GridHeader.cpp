#include "ui/grid/GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace qe::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GridHeader::setFilterState(std::function<bool(int)> filterable, std::function<bool(int)> filtered) {
    filterable_ = std::move(filterable);
    filtered_ = std::move(filtered);
    viewport()->update();
}

QRect GridHeader::filterButtonRect(int logicalIndex) const {
    if (!filterable_ || !filterable_(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    const int side = std::min(14, height() - 4);
    if (w < side + 8)
        return {};
    return QRect(x + w - side - 3, (height() - side) / 2, side, side);
}

int GridHeader::filterButtonWidth(int logicalIndex) const {
    return filterable_ && filterable_(logicalIndex) ? 14 + 8 : 0;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const QRect button = filterButtonRect(logicalIndex);
    if (button.isNull())
        return;
    const bool active = filtered_ && filtered_(logicalIndex);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? palette().highlight() : palette().mid());
    const QRect r = button.adjusted(3, 4, -3, -4);
    const QPolygon arrow({r.topLeft(), r.topRight(), QPoint(r.center().x(), r.bottom())});
    painter->drawPolygon(arrow);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    pressPos_ = event->position().toPoint();
    pressSection_ = logicalIndexAt(pressPos_);
    filterPress_ = pressSection_ >= 0 && filterButtonRect(pressSection_).contains(pressPos_);
    if (filterPress_)
        return;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && pressSection_ >= 0 && !filterPress_ &&
        cursor().shape() != Qt::SplitHCursor &&
        (event->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance() * 2 &&
        std::abs(event->position().toPoint().y() - pressPos_.y()) >= QApplication::startDragDistance()) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(pressSection_));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const int section = pressSection_;
        pressSection_ = -1;
        QPixmap image(sectionSize(section), height());
        image.fill(palette().button().color());
        QPainter p(&image);
        p.drawText(image.rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   model() ? model()->headerData(section, Qt::Horizontal).toString() : QString());
        p.end();
        drag->setPixmap(image);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (filterPress_) {
        filterPress_ = false;
        const QPoint pos = event->position().toPoint();
        if (pressSection_ >= 0 && filterButtonRect(pressSection_).contains(pos))
            emit filterButtonClicked(pressSection_,
                                     mapToGlobal(QPoint(sectionViewportPosition(pressSection_), height())));
        pressSection_ = -1;
        return;
    }
    pressSection_ = -1;
    QHeaderView::mouseReleaseEvent(event);
}

}  // namespace qe::ui
