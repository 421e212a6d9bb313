#pragma once

#include <QStyledItemDelegate>

namespace qe::ui {

class GridColumnsModel;

// Paints the grid's cells; memo cells of the current row carry a button that opens their pop-up.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(const GridColumnsModel& columns, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect memoButtonRect(const QRect& cell);

signals:
    void memoRequested(const QModelIndex& index);

private:
    bool isMemo(const QModelIndex& index) const;

    const GridColumnsModel& columns_;
};

}  // namespace qe::ui
