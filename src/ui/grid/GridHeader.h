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

signals:
    void filterButtonClicked(int logicalIndex, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<bool(int)> filterable_;
    std::function<bool(int)> filtered_;
    QPoint pressPos_;
    int pressSection_ = -1;
    bool filterPress_ = false;
};

}  // namespace qe::ui
