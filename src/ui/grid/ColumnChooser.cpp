#include "ui/grid/ColumnChooser.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridLocalizer.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qe::ui {

ColumnChooser::ColumnChooser(const std::vector<GridColumn*>& columns, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(gridText(GridLocalizer::Text::ColumnChooserTitle));
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("ColumnList"));
    for (GridColumn* c : columns) {
        // A column without a title other than the check column is the grid's own, not the user's.
        if (!c->isCustomizable() || (c->caption().isEmpty() && !c->isCheckColumn()))
            continue;
        auto* item = new QListWidgetItem(chooserCaption(*c), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(c->isVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(c)));
    }
    connect(list, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
        if (auto* c = qobject_cast<GridColumn*>(item->data(Qt::UserRole).value<QObject*>()))
            c->setVisible(item->checkState() == Qt::Checked);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    // Wide enough for the whole title beside the title bar's buttons.
    resize(std::max(260, fontMetrics().horizontalAdvance(windowTitle()) + 140), 320);
}

QString ColumnChooser::chooserCaption(const GridColumn& column) {
    // A check column has no title in the grid; its field name means nothing to the user.
    return column.caption().isEmpty() ? QStringLiteral("Seleção") : column.caption();
}

}  // namespace qe::ui
