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

    // The name a listed column goes by: its title, or what the check column is for.
    static QString chooserCaption(const GridColumn& column);
};

}  // namespace qe::ui
