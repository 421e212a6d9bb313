/*
 * A horizontal header that sorts on click, wraps captions onto two lines when sections get too
 * narrow, draws a filter arrow in filterable sections, and starts a drag carrying the column
 * number when a caption is pulled downward or upward. updateWrapping runs on each section resize
 * or count change and turns the extra line in sizeHint on or off. initStyleOptionForIndex then
 * puts the two-line text in the sections that need it. A press on a filter button emits
 * filterButtonClicked on release inside it; other presses go to QHeaderView unless they turn into
 * a column drag.
 */
#include "ui/grid/GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace qe::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    // A sort column of -1 means no section shows a sort indicator at first.
    setSortIndicator(-1, Qt::AscendingOrder);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::updateWrapping);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::updateWrapping);
}

namespace {

// The caption broken at the space that makes its wider line the narrowest; "" for a single word.
QString twoLines(const QString& caption, const QFontMetrics& metrics) {
    QString best;
    int bestWidth = 0;
    // Tries a break at each space; a space at position 0 is skipped. Example: "Order total value"
    // gives "Order"/"total value" or "Order total"/"value", and the split whose wider half is
    // narrower wins.
    for (qsizetype at = caption.indexOf(u' '); at > 0; at = caption.indexOf(u' ', at + 1)) {
        const QString first = caption.left(at);
        const QString second = caption.mid(at + 1).trimmed();
        const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        // A second half that is empty after trimming is never used. On equal widths the earlier
        // split is kept, since only a strictly narrower one replaces it.
        if (!second.isEmpty() && (best.isEmpty() || width < bestWidth)) {
            best = first + u'\n' + second;
            bestWidth = width;
        }
    }
    return best;
}

}  // namespace

QString GridHeader::caption(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

int GridHeader::wrappedSectionSizeHint(int logicalIndex) const {
    const int oneLine = sectionSizeHint(logicalIndex);
    const QString text = caption(logicalIndex);
    const QString wrapped = twoLines(text, fontMetrics());
    if (wrapped.isEmpty())
        return oneLine;
    const QStringList lines = wrapped.split(u'\n');
    const int longest =
        std::max(fontMetrics().horizontalAdvance(lines[0]), fontMetrics().horizontalAdvance(lines[1]));
    // Takes away the one-line text width and adds the wider half, keeping the hint's margins and
    // indicator room. Example: a hint of 120 for text 90 wide with halves 50 and 40 gives 80.
    return oneLine - fontMetrics().horizontalAdvance(text) + longest;
}

bool GridHeader::wrapsCaption(int logicalIndex) const {
    if (isSectionHidden(logicalIndex))
        return false;
    // A caption wraps when its section is narrower than its one-line hint plus the filter button's
    // room, and the caption has a space where it can break.
    return sectionSize(logicalIndex) < sectionSizeHint(logicalIndex) + filterButtonWidth(logicalIndex) &&
           !twoLines(caption(logicalIndex), fontMetrics()).isEmpty();
}

void GridHeader::updateWrapping() {
    bool wrapping = false;
    // Stops at the first section that wraps; one wrapping caption is enough to grow the header.
    for (int s = 0; s < count() && !wrapping; ++s)
        wrapping = wrapsCaption(s);
    // Geometry changes only when the state flips, not on every resize. geometriesChanged lets
    // listeners such as the footer line up again.
    if (wrapping == wrapping_)
        return;
    wrapping_ = wrapping;
    updateGeometry();
    emit geometriesChanged();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (wrapping_)
        size.rheight() += fontMetrics().lineSpacing();
    return size;
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Painting asks for every section: the measuring is left out while no caption wraps.
    if (wrapping_ && wrapsCaption(logicalIndex))
        option->text = twoLines(option->text, fontMetrics());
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
    // The button is at most 14 pixels square and gets smaller on short headers. A section narrower
    // than the side plus 8 gets no button. Example: height 24 → side 14, placed 17 pixels from the
    // right edge and 5 from the top.
    const int side = std::min(14, height() - 4);
    if (w < side + 8)
        return {};
    return QRect(x + w - side - 3, (height() - side) / 2, side, side);
}

int GridHeader::filterButtonWidth(int logicalIndex) const {
    // 14 + 8 is the largest button plus its margin, reserved even when the button would be
    // smaller.
    return filterable_ && filterable_(logicalIndex) ? 14 + 8 : 0;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // save and restore keep the base painting's painter state out of the arrow drawing.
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
    // A downward triangle inset in the button, highlighted while the column is filtered.
    const QRect r = button.adjusted(3, 4, -3, -4);
    const QPolygon arrow({r.topLeft(), r.topRight(), QPoint(r.center().x(), r.bottom())});
    painter->drawPolygon(arrow);
    painter->restore();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    pressPos_ = event->position().toPoint();
    pressSection_ = logicalIndexAt(pressPos_);
    // A press on a filter button never reaches QHeaderView, so it neither sorts nor starts a
    // section move or resize.
    filterPress_ = pressSection_ >= 0 && filterButtonRect(pressSection_).contains(pressPos_);
    if (filterPress_)
        return;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts only when the left button is held on a section away from its filter button, no
    // resize is under way (split cursor), the move covers twice the drag distance, and at least
    // the drag distance of it is vertical; horizontal pulls stay section moves.
    if ((event->buttons() & Qt::LeftButton) && pressSection_ >= 0 && !filterPress_ &&
        cursor().shape() != Qt::SplitHCursor &&
        (event->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance() * 2 &&
        std::abs(event->position().toPoint().y() - pressPos_.y()) >= QApplication::startDragDistance()) {
        auto* mime = new QMimeData;
        // The MIME data carries the logical index as decimal text.
        mime->setData(QString::fromLatin1(kColumnMimeType), QByteArray::number(pressSection_));
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const int section = pressSection_;
        // pressSection_ is cleared before exec, which blocks until the drop, so the later release
        // does not act on it.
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
