#pragma once

#include <QWidget>

#include <functional>

class QHeaderView;

namespace qe::ui {

// The grid's footer: each summary's text under its column, following the header's geometry.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, QWidget* parent = nullptr);
    // Texts of each column (several summaries of a column stack), read at paint time.
    void setTextSource(std::function<QStringList(int column)> texts, int lines);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* header_;
    std::function<QStringList(int)> texts_;
    int lines_ = 1;
};

}  // namespace qe::ui
