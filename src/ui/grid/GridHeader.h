#pragma once

#include <QHeaderView>

#include <functional>

namespace qe::ui {

// The grid's column header: click to sort, a filter button on filterable columns, and a drag of a
// caption (to the group-by panel) that carries the column.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr const char* kColumnMimeType = "application/x-qe-grid-column";

    explicit GridHeader(QWidget* parent = nullptr);

    // Which sections get a filter button, and which are filtered now (the button is highlighted).
    void setFilterState(std::function<bool(int)> filterable, std::function<bool(int)> filtered);
    QRect filterButtonRect(int logicalIndex) const;
    // Room a section needs beside its caption for the filter button (0 without one).
    int filterButtonWidth(int logicalIndex) const;
    // The section's width with its caption over two lines (its one-line width when the caption is
    // one word). A section narrower than its caption shows it over two lines, and the header grows a line.
    int wrappedSectionSizeHint(int logicalIndex) const;
    bool wrapsCaption(int logicalIndex) const;

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int logicalIndex, const QPoint& globalPos);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption(int logicalIndex) const;
    // Grows or shrinks the header by a line when a caption starts or stops wrapping.
    void updateWrapping();

    std::function<bool(int)> filterable_;
    std::function<bool(int)> filtered_;
    QPoint pressPos_;
    int pressSection_ = -1;
    bool filterPress_ = false;
    bool wrapping_ = false;
};

}  // namespace qe::ui
