/*
 * Paints a strip of per-column summary texts under a header view, lined up with the header's
 * sections. The constructor repaints on any section resize, move, count change or geometry change,
 * so the texts follow the columns. setTextSource supplies a callback, asked for each visible
 * column at every paint, and a line count that sets the strip's height. Until a source is set,
 * only the background is drawn.
 */
#include "ui/grid/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

namespace qe::ui {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
    setObjectName(QStringLiteral("GridFooter"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Its figures are the grid's totals: a short screen takes room from the rows, never from them.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The header signals only schedule a repaint; paintEvent reads every position from the header
    // again, so no geometry is kept here.
    const auto repaint = [this] { update(); };
    connect(header_, &QHeaderView::sectionResized, this, repaint);
    connect(header_, &QHeaderView::sectionMoved, this, repaint);
    connect(header_, &QHeaderView::geometriesChanged, this, repaint);
    connect(header_, &QHeaderView::sectionCountChanged, this, repaint);
}

void GridFooter::setTextSource(std::function<QStringList(int)> texts, int lines) {
    texts_ = std::move(texts);
    // A line count of zero or less becomes one, so the strip never shrinks to its padding alone.
    // updateGeometry makes layouts read sizeHint again.
    lines_ = std::max(1, lines);
    updateGeometry();
    update();
}

QSize GridFooter::sizeHint() const {
    // One font line per summary line plus 8 pixels: 4 above the first line, matching paintEvent's
    // offset, and 4 below. Example: 3 lines of 16 pixels give a height of 56.
    return {100, fontMetrics().height() * lines_ + 8};
}

void GridFooter::paintEvent(QPaintEvent*) {
    if (!texts_)
        return;
    QPainter p(this);
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().buttonText().color());
    // The header is no ancestor of the footer: align through global positions.
    const int left = header_->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
    const int lineHeight = fontMetrics().height();
    for (int c = 0; c < header_->count(); ++c) {
        if (header_->isSectionHidden(c))
            continue;
        const QStringList texts = texts_(c);
        // sectionViewportPosition already includes the header's horizontal scroll, so the texts
        // move with scrolled columns.
        const int x = left + header_->sectionViewportPosition(c);
        for (int i = 0; i < texts.size(); ++i) {
            const QRect cell(x + 2, 4 + i * lineHeight, header_->sectionSize(c) - 6, lineHeight);
            p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, texts[i]);
        }
    }
}

}  // namespace qe::ui
