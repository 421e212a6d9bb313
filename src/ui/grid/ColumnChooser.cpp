#include "ui/grid/ColumnChooser.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridLocalizer.h"

#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace qe::ui {

ColumnChooser::ColumnChooser(const std::vector<GridColumn*>& columns, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(gridText(GridLocalizer::Text::ColumnChooserTitle));
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("ColumnList"));
    for (GridColumn* c : columns) {
        if (!c->isCustomizable())
            continue;
        auto* item = new QListWidgetItem(c->caption().isEmpty() ? c->fieldName() : c->caption(), list);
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
    resize(220, 320);
}

}  // namespace qe::ui
