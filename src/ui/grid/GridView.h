#pragma once

#include <QTreeView>

namespace qe::ui {

// The grid's table view: a tree view whose group rows span the whole width.
class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

signals:
    void copyRequested();
    void memoKeyPressed(const QModelIndex& index);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qe::ui
