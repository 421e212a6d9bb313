/*
 * Builds the widgets that the quality screen's filter panels and grids share: code rows with a
 * search button and a framed description, date and operator boxes that start disabled, a details
 * button, and the grid area with its selection bar. Every builder gives its widget an object name
 * through `named`, and most create widgets without a parent, which a layout later adopts.
 * `gridArea` builds the bar through `selectionBar`, which writes the bar's buttons and total
 * labels into the caller's `SelectionBar`. The caller must keep that struct to connect the
 * commands and to show the totals.
 */
#include "quality/FormBuilders.h"

#include "quality/search/DocumentSearch.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"

#include "ui/grid/DataGrid.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::quality::build {

namespace {

// A scroll area as tall as its content, and as short as the room its layout has left.
class FilterScrollArea : public QScrollArea {
public:
    // NoFrame and a resizable widget let the content fill the viewport's width. The Maximum
    // vertical policy lets the layout shrink the area below `sizeHint` and scroll, but never grow
    // it past `sizeHint`.
    explicit FilterScrollArea(QWidget* content) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        setWidget(content);
        // Panels shown or hidden inside change the content's height: the layout hears of it.
        content->installEventFilter(this);
    }
    // With NoFrame, `frameWidth()` is 0, so content hinting 600×180 gives exactly 600×180. The
    // width leaves no room for a scroll bar because none is needed at full height.
    QSize sizeHint() const override {
        const QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        return {content.width(), content.height() + 2 * frameWidth()};
    }
    // The width adds the vertical bar's width, so the content still fits once the bar appears. The
    // height lets the area shrink to four text lines, for example 64 for a 16-pixel font, before
    // the layout stops shrinking it.
    QSize minimumSizeHint() const override {
        const int bar = verticalScrollBar()->sizeHint().width();
        return {widget()->minimumSizeHint().width() + bar, 4 * fontMetrics().height()};
    }

protected:
    // A LayoutRequest from the content means its size hint may have changed. `updateGeometry`
    // makes the enclosing layout ask for `sizeHint` again. The event is still passed on to the
    // base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

}  // namespace

QScrollArea* filterArea(QWidget* content, const QString& name) {
    return named(new FilterScrollArea(content), name);
}

QToolButton* searchButton(const QString& name, QWidget* parent) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Pesquisar (F3)"));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The Expanding horizontal policy makes the description take whatever width the row leaves, never
// less than `minimumWidth`.
QLabel* description(const QString& name, const QString& text, int minimumWidth, QWidget* parent) {
    auto* label = named(new QLabel(text, parent), name);
    label->setMinimumWidth(minimumWidth);
    label->setFrameShape(QFrame::StyledPanel);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

ui::NumericEdit* codeBox(const QString& name, int maximumWidth, QWidget* parent) {
    auto* box = named(new ui::NumericEdit(parent), name);
    box->setMaximumWidth(maximumWidth);
    return box;
}

// Sets only the name and the hand cursor. Clicking the label does nothing until the caller
// connects it to its check box.
QLabel* checkCaption(const QString& name, const QString& text) {
    auto* label = named(new QLabel(text), name);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

ui::MaskedDateEdit* dateBox(const QString& name) {
    auto* box = named(new ui::MaskedDateEdit, name);
    box->setEnabled(false);
    return box;
}

// Index -1 leaves the box blank, so no operator is chosen until the user picks one.
QComboBox* operatorBox(const QString& name) {
    auto* box = named(new QComboBox, name);
    box->addItems(DocumentSearch::operators());
    box->setCurrentIndex(-1);
    box->setEnabled(false);
    return box;
}

// Takes four columns, `column` to `column + 3`. The caption label gets no object name. The 110
// maximum overrides any width set earlier, so `codeBox(name, 80)` placed here ends up 110 wide.
void addCodeRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* input,
                QToolButton* button, QLabel* description) {
    grid->addWidget(new QLabel(caption), row, column);
    input->setMaximumWidth(110);
    grid->addWidget(input, row, column + 1);
    grid->addWidget(button, row, column + 2);
    grid->addWidget(description, row, column + 3);
}

QToolButton* detailsButton(const QString& name) {
    auto* button = named(new QToolButton, name);
    button->setText(QStringLiteral("Detalhes"));
    button->setToolTip(QStringLiteral("Detalhes do Bloqueio"));
    button->setEnabled(false);
    return button;
}

namespace {

// Right alignment keeps the digits of changing totals lined up at the label's edge.
QLabel* total(const QString& name, const QString& text, int width) {
    auto* label = named(new QLabel(text), name);
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The grid has stretch 1 in its row and the row has stretch 1 in the column, so extra height and
// width go to the grid. The details button sits at the top of the side column, pushed up by the
// stretch below it.
QWidget* gridArea(ui::DataGrid* grid, QToolButton* details, const SelectionBarNames& names,
                  SelectionBar& bar) {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    grid->setMinimumVisibleRows(10);
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(details);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);
    layout->addLayout(selectionBar(names, bar));
    return area;
}

QHBoxLayout* selectionBar(const SelectionBarNames& names, SelectionBar& bar) {
    auto* commands = new QHBoxLayout;
    // Captures `commands` by reference, so each button is added to the row in call order: all,
    // none, invert, export.
    auto command = [&](const QString& name, const QString& text) {
        auto* button = named(new QToolButton, name);
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        commands->addWidget(button);
        return button;
    };
    bar.all = command(names.all, QStringLiteral("Selecionar Todos"));
    bar.none = command(names.none, QStringLiteral("Desmarcar Todos"));
    bar.invert = command(names.invert, QStringLiteral("Inverter Seleção"));
    bar.exporter = command(names.exporter, QStringLiteral("Exportar para Excel"));
    // The stretch pushes the captions and totals to the right edge. The starting texts have two
    // and three decimals, like the quantity and weight formats of `GridSelection`.
    commands->addStretch(1);
    commands->addWidget(new QLabel(names.quantityCaption));
    bar.quantity = total(names.quantity, QStringLiteral("0,00"), 80);
    commands->addWidget(bar.quantity);
    commands->addSpacing(16);
    commands->addWidget(new QLabel(QStringLiteral("Peso Selecionado")));
    bar.weight = total(names.weight, QStringLiteral("0,000"), 100);
    commands->addWidget(bar.weight);
    return commands;
}

}  // namespace qe::quality::build
