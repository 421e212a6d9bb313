#pragma once

#include <QDialog>

#include <vector>

namespace qe::ui {

class GridColumn;

// Shows and hides the columns offered for customisation; changes apply at once.
class ColumnChooser : public QDialog {
    Q_OBJECT
public:
    ColumnChooser(const std::vector<GridColumn*>& columns, QWidget* parent = nullptr);
};

}  // namespace qe::ui
