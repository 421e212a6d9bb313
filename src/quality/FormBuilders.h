#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

namespace qe::ui {
class DataGrid;
}

namespace qe::ui {
class MaskedDateEdit;
class NumericEdit;
}  // namespace qe::ui

// The controls the quality-control screen and its dialogs build alike.
namespace qe::quality::build {

template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// "..." beside a code box: runs the search and, taking no focus, leaves the box's exit check alone.
QToolButton* searchButton(const QString& name, QWidget* parent = nullptr);
// The framed description beside a code box.
QLabel* description(const QString& name, const QString& text, int minimumWidth, QWidget* parent = nullptr);
ui::NumericEdit* codeBox(const QString& name, int maximumWidth = 110, QWidget* parent = nullptr);
// A check box's caption kept as a separate label that toggles it.
QLabel* checkCaption(const QString& name, const QString& text);
// A date box that starts disabled, switched on by its check box.
ui::MaskedDateEdit* dateBox(const QString& name);
// The document-number operators, none chosen, disabled until their check box is on.
QComboBox* operatorBox(const QString& name);

// One row of a grid of code fields from `column` on: caption, code box (at most 110 wide), search
// button, description.
void addCodeRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* input,
                QToolButton* button, QLabel* description);

// "Detalhes" at a grid's right edge, disabled until a row has details.
QToolButton* detailsButton(const QString& name);

// The bar under a tab's grid: the bulk mark commands, the export and the totals of the marked rows.
struct SelectionBar {
    QToolButton* all = nullptr;
    QToolButton* none = nullptr;
    QToolButton* invert = nullptr;
    QToolButton* exporter = nullptr;
    QLabel* quantity = nullptr;
    QLabel* weight = nullptr;
};
struct SelectionBarNames {
    QString all, none, invert, exporter;
    QString quantityCaption, quantity, weight;
};

// The bulk mark commands, the export and the two totals, in one row.
QHBoxLayout* selectionBar(const SelectionBarNames& names, SelectionBar& bar);
// Filters above a grid: as tall as they need while the grid below keeps its rows, scrolling
// when the screen is too short for both.
QScrollArea* filterArea(QWidget* content, const QString& name);
// The grid with its details button at the right edge, and the selection bar under it; the grid
// keeps ten rows in sight however much room the filters above take.
QWidget* gridArea(ui::DataGrid* grid, QToolButton* details, const SelectionBarNames& names,
                  SelectionBar& bar);

}  // namespace qe::quality::build
