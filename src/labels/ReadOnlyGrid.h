#pragma once

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace qe {
class Query;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::labels {

// The views' grid: bound to the query, the given columns and captions, sized to the width, no
// grouping box, no editing.
ui::DataGrid* readOnlyGrid(Query& query, const char* objectName,
                           const std::vector<std::pair<QString, QString>>& columns, QWidget* parent);

}  // namespace qe::labels
