/*
 * Builds a read-only data grid over a query, with one column per field and caption pair, and
 * attaches its layout memory under the window's object name.
 */
#include "labels/ReadOnlyGrid.h"

#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridLayoutMemory.h"

namespace qe::labels {

ui::DataGrid* readOnlyGrid(Query& query, const char* objectName,
                           const std::vector<std::pair<QString, QString>>& columns, QWidget* parent) {
    const QString name = QString::fromLatin1(objectName);
    auto* grid = new ui::DataGrid(name, name + QStringLiteral("DBTableView1"), parent);
    for (const auto& [field, caption] : columns) {
        grid->addColumn(field, caption)->setReadOnly(true);
    }
    grid->setGroupPanelVisible(false);
    grid->setColumnsAutoWidth(true);
    grid->setQuery(&query);
    // parent must not be null: its window's name keys the saved layout.
    ui::GridLayoutMemory::attach(grid, parent->window()->objectName());
    return grid;
}

}  // namespace qe::labels
