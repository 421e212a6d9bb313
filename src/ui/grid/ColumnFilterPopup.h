#pragma once

#include "ui/grid/ColumnFilter.h"

#include <QFrame>

class QListWidget;
class QListWidgetItem;

namespace qe::ui {

// The drop-down of a column's filter button: "(Todos)", "(Personalizado...)", "(Vazios)",
// "(Não vazios)" act at once; the column's values are ticked and applied with OK.
class ColumnFilterPopup : public QFrame {
    Q_OBJECT
public:
    ColumnFilterPopup(const QStringList& values, const ColumnFilter& current, QWidget* parent = nullptr);

signals:
    void filterChosen(const ColumnFilter& filter);  // an inactive filter clears the column
    void customRequested();

private:
    void itemClicked(QListWidgetItem* item);
    void accept();

    QListWidget* list_;
    int firstValueRow_ = 0;
};

}  // namespace qe::ui
