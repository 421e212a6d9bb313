/*
 * Remembers, per screen and grid, how the user arranged the columns (order, hidden columns,
 * dragged widths, sort and grouping) in per-user INI settings, and restores it. attach records the
 * grid as built as the default, then applies what is stored. Hiding the grid saves the layout, and
 * a layout equal to the default removes the stored group instead. Columns outside the arrangement
 * (not customizable, or check columns) are pinned to their starting visual positions and moved
 * back after each user move. Width changes count only while a mouse button is held on the header
 * viewport, which the event filter tracks.
 */
#include "ui/grid/GridLayoutMemory.h"

#include "ui/Guard.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridLocalizer.h"
#include "ui/grid/GridSortModel.h"

#include <QEvent>
#include <QMenu>
#include <QSettings>

#include <algorithm>

namespace qe::ui {

namespace {

// Widths outside this range come from a damaged file, not from a user.
constexpr int kMinimumWidth = 8;
constexpr int kMaximumWidth = 5000;

// Per-user INI storage under fixed organization and application names, shared by read, write and
// forget.
QSettings userSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ControleQualidade"),
                     QStringLiteral("ControleQualidade"));
}

// Removes the group only when it is there, so that a user who never arranged a grid gets no file.
void forget(const QString& group) {
    QSettings settings = userSettings();
    settings.beginGroup(group);
    const bool saved = !settings.allKeys().isEmpty();
    settings.endGroup();
    if (saved)
        settings.remove(group);
}

}  // namespace

GridLayoutMemory* GridLayoutMemory::attach(DataGrid* grid, const QString& screenName) {
    auto* memory = new GridLayoutMemory(grid, screenName);
    // The constructor records the default before the stored layout is applied, so default_ is the
    // grid as built. The grid owns the returned object as its QObject parent.
    memory->apply(read(memory->settingsGroup()));
    return memory;
}

GridLayoutMemory::GridLayoutMemory(DataGrid* grid, const QString& screenName)
    : QObject(grid), grid_(grid), screenName_(screenName) {
    GridHeader* header = grid_->header();
    // Arranged columns keep their built width as a default by field name; all the others are
    // pinned at their current visual index.
    for (int c = 0; c < int(grid_->columns().size()); ++c) {
        GridColumn* column = grid_->columns()[size_t(c)];
        if (arranged(c)) {
            defaultWidths_[column->fieldName()] = column->width();
        } else {
            pinned_[c] = header->visualIndex(c);
        }
    }
    default_ = current();
    header->setSectionsMovable(true);
    // apply and placePinnedColumns move sections themselves and set applying_, so their own moves
    // do not set off another placement.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        if (!applying_)
            placePinnedColumns();
    });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int newSize) { onSectionResized(column, newSize); });
    connect(grid_, &DataGrid::headerMenuAboutToShow, this, [this](QMenu* menu) {
        menu->addSeparator();
        QAction* action = menu->addAction(gridText(GridLocalizer::Text::RestoreLayout), this,
                                          [this] { guard([&] { restoreDefault(); }); });
        action->setObjectName(QStringLiteral("RestoreLayout"));
    });
    grid_->installEventFilter(this);
    header->viewport()->installEventFilter(this);
}

QString GridLayoutMemory::settingsGroup() const {
    // Settings live under "Grades/<screenName>/<grid objectName>", so the same grid on two screens
    // is stored apart.
    return QStringLiteral("Grades/") + screenName_ + u'/' + grid_->objectName();
}

bool GridLayoutMemory::arranged(int column) const {
    const GridColumn* c = grid_->columns()[size_t(column)];
    return c->isCustomizable() && !c->isCheckColumn();
}

// Lists arranged columns in visual order, with the hidden ones kept apart. A sort field is
// recorded only when a valid column is sorted.
GridLayout GridLayoutMemory::current() const {
    GridLayout layout;
    const GridHeader* header = grid_->header();
    const auto& columns = grid_->columns();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (c < 0 || c >= int(columns.size()) || !arranged(c))
            continue;
        layout.order << columns[size_t(c)]->fieldName();
        if (!columns[size_t(c)]->isVisible())
            layout.hidden << columns[size_t(c)]->fieldName();
    }
    // Only widths the user dragged are stored, so other columns keep following their defaults.
    layout.widths = userWidths_;
    const int sorted = grid_->sortModel()->sortColumn();
    if (sorted >= 0 && sorted < int(columns.size())) {
        layout.sortField = columns[size_t(sorted)]->fieldName();
        layout.sortOrder = grid_->sortModel()->sortOrder();
    }
    layout.grouping = grid_->grouping();
    return layout;
}

void GridLayoutMemory::apply(const GridLayout& layout) {
    applying_ = true;
    const auto& columns = grid_->columns();

    // Arranged columns in the saved order; those it does not name take their default place.
    std::vector<int> sequence;
    // Saved names that are unknown, not arranged or repeated are dropped.
    for (const QString& field : layout.order) {
        const int c = grid_->columnIndex(field);
        if (c >= 0 && arranged(c) && std::find(sequence.begin(), sequence.end(), c) == sequence.end())
            sequence.push_back(c);
    }
    // Each default column missing from the saved order goes right after the nearest earlier
    // default column already placed, or first. Example: default [A, B, C, D], saved [C, A] → B
    // after A, then D after C → [C, D, A, B].
    for (qsizetype i = 0; i < default_.order.size(); ++i) {
        const int c = grid_->columnIndex(default_.order[i]);
        if (std::find(sequence.begin(), sequence.end(), c) != sequence.end())
            continue;
        auto at = sequence.begin();
        for (qsizetype p = i - 1; p >= 0; --p) {
            const auto before =
                std::find(sequence.begin(), sequence.end(), grid_->columnIndex(default_.order[p]));
            if (before != sequence.end()) {
                at = before + 1;
                break;
            }
        }
        sequence.insert(at, c);
    }
    // Pinned columns take their recorded slots, and the free slots are filled from sequence in
    // order.
    std::vector<int> visual(columns.size(), -1);
    for (const auto& [c, v] : pinned_)
        visual[size_t(v)] = c;
    auto next = sequence.begin();
    for (int& slot : visual) {
        if (slot < 0 && next != sequence.end())
            slot = *next++;
    }
    GridHeader* header = grid_->header();
    // Going left to right, each column is moved into slot v. The columns already placed sit left
    // of v, so later moves do not shift them.
    for (int v = 0; v < int(visual.size()); ++v) {
        if (visual[size_t(v)] >= 0)
            header->moveSection(header->visualIndex(visual[size_t(v)]), v);
    }

    userWidths_.clear();
    for (int c : sequence) {
        GridColumn* column = columns[size_t(c)];
        const QString& field = column->fieldName();
        // Visibility changes only for columns the saved order names, so columns added since the
        // save keep their current visibility.
        if (layout.order.contains(field))
            column->setVisible(!layout.hidden.contains(field));
        const auto saved = layout.widths.find(field);
        // A saved width outside 8..5000 falls back to the built default.
        if (saved != layout.widths.end() && saved->second >= kMinimumWidth &&
            saved->second <= kMaximumWidth) {
            userWidths_[field] = saved->second;
            column->setWidth(saved->second);
        } else {
            column->setWidth(defaultWidths_[field]);
        }
    }

    // The saved sort is used only for an existing, sortable, non-check column; otherwise any
    // current sort is cleared.
    const int sortColumn = layout.sortField.isEmpty() ? -1 : grid_->columnIndex(layout.sortField);
    if (sortColumn >= 0 && columns[size_t(sortColumn)]->isSortable() &&
        !columns[size_t(sortColumn)]->isCheckColumn())
        grid_->sortBy(layout.sortField, layout.sortOrder);
    else if (grid_->sortModel()->sortColumn() >= 0)
        grid_->clearSorting();

    QStringList grouping;
    for (const QString& field : layout.grouping) {
        const int c = grid_->columnIndex(field);
        if (c >= 0 && !columns[size_t(c)]->isCheckColumn() && !grouping.contains(field))
            grouping << field;
    }
    // Grouping is rebuilt only when it differs, since every groupBy regroups the grid.
    if (grouping != grid_->grouping()) {
        grid_->clearGrouping();
        for (const QString& field : grouping)
            grid_->groupBy(field);
    }
    applying_ = false;
}

void GridLayoutMemory::save() {
    const GridLayout now = current();
    // A layout equal to the default removes its stored group, so returning to the default leaves
    // no entry.
    if (now == default_) {
        forget(settingsGroup());
    } else {
        write(settingsGroup(), now);
    }
}

void GridLayoutMemory::restoreDefault() {
    forget(settingsGroup());
    apply(default_);
}

GridLayout GridLayoutMemory::read(const QString& group) {
    QSettings settings = userSettings();
    settings.beginGroup(group);
    GridLayout layout;
    // Missing keys read as empty lists, an empty sort field and ascending order.
    layout.order = settings.value(QStringLiteral("Ordem")).toStringList();
    layout.hidden = settings.value(QStringLiteral("Ocultas")).toStringList();
    settings.beginGroup(QStringLiteral("Larguras"));
    // Widths that do not parse as integers are skipped; apply checks the range.
    for (const QString& field : settings.childKeys()) {
        bool ok = false;
        const int width = settings.value(field).toInt(&ok);
        if (ok)
            layout.widths[field] = width;
    }
    settings.endGroup();
    layout.sortField = settings.value(QStringLiteral("Ordenacao")).toString();
    layout.sortOrder =
        settings.value(QStringLiteral("Decrescente")).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder;
    layout.grouping = settings.value(QStringLiteral("Agrupamento")).toStringList();
    return layout;
}

void GridLayoutMemory::write(const QString& group, const GridLayout& layout) {
    QSettings settings = userSettings();
    // The group is removed first, so widths of fields that are no longer listed do not remain.
    settings.remove(group);
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("Ordem"), layout.order);
    settings.setValue(QStringLiteral("Ocultas"), layout.hidden);
    for (const auto& [field, width] : layout.widths)
        settings.setValue(QStringLiteral("Larguras/") + field, width);
    settings.setValue(QStringLiteral("Ordenacao"), layout.sortField);
    settings.setValue(QStringLiteral("Decrescente"), layout.sortOrder == Qt::DescendingOrder);
    settings.setValue(QStringLiteral("Agrupamento"), layout.grouping);
}

void GridLayoutMemory::placePinnedColumns() {
    applying_ = true;
    GridHeader* header = grid_->header();
    std::vector<std::pair<int, int>> byPosition;
    for (const auto& [c, v] : pinned_)
        byPosition.emplace_back(v, c);
    // Pinned columns are moved back in ascending target order, so each move leaves those already
    // placed in their slots.
    std::sort(byPosition.begin(), byPosition.end());
    for (const auto& [v, c] : byPosition)
        header->moveSection(header->visualIndex(c), v);
    applying_ = false;
}

void GridLayoutMemory::onSectionResized(int column, int newSize) {
    // Only the user's own drags count: the grid sizes its columns by itself all the time.
    if (applying_ || !mousePressed_ || column < 0 || column >= int(grid_->columns().size()) ||
        !arranged(column))
        return;
    // The width is stored by field name, so it still matches after columns are reordered.
    userWidths_[grid_->columns()[size_t(column)]->fieldName()] = newSize;
}

bool GridLayoutMemory::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Presses on the header viewport, not on the grid, mark a user resize in progress.
            if (watched != grid_)
                mousePressed_ = true;
            break;
        case QEvent::MouseButtonRelease:
            if (watched != grid_)
                mousePressed_ = false;
            break;
        case QEvent::Hide:
            // Hiding the grid is the moment the layout is saved.
            if (watched == grid_)
                guard([&] { save(); });
            break;
        default:
            break;
    }
    // The base filter passes every event on, so watching never blocks one.
    return QObject::eventFilter(watched, event);
}

}  // namespace qe::ui
