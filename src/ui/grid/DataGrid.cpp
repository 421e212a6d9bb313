/*
 * Assembles a grid widget over a Query. Rows pass from QueryTableModel through the columns,
 * filter, sort and group models into a GridView, and the view's header, delegate, footer and
 * filter bar are wired to these models here. The grid owns its GridColumn list, built
 * automatically from the query's fields or added explicitly, and it reapplies visibility, widths
 * and group summaries whenever a column changes. Footer summaries are computed over the filtered,
 * sorted rows and cached until the rows or a summarized column change. The view's current row and
 * the query's current record follow each other, and syncing_ stops a move from echoing back.
 */
#include "ui/grid/DataGrid.h"

#include "ui/Guard.h"
#include "ui/grid/ColumnChooser.h"
#include "ui/grid/ColumnFilterPopup.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/CustomFilterDialog.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridFilterModel.h"
#include "ui/grid/GridFooter.h"
#include "ui/grid/GridGroupModel.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/GridLocalizer.h"
#include "ui/grid/GridSortModel.h"
#include "ui/grid/GridView.h"
#include "ui/grid/GroupByPanel.h"
#include "ui/grid/MemoPopup.h"
#include "ui/grid/QueryTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qe::ui {

using T = GridLocalizer::Text;

DataGrid::DataGrid(const QString& name, const QString& viewName, QWidget* parent)
    : QWidget(parent),
      queryModel_(new QueryTableModel(nullptr, this)),
      columnsModel_(new GridColumnsModel(this)),
      filterModel_(new GridFilterModel(this)),
      sortModel_(new GridSortModel(this)),
      groupModel_(new GridGroupModel(this)),
      groupPanel_(new GroupByPanel(this)),
      view_(new GridView(this)),
      header_(new GridHeader(view_)),
      delegate_(new GridDelegate(*columnsModel_, this)),
      footerWidget_(nullptr),
      filterBar_(new QWidget(this)),
      filterLabel_(new QLabel(filterBar_)),
      filterClear_(new QToolButton(filterBar_)),
      memo_(new MemoPopup(this)),
      fitter_(nullptr) {
    setObjectName(name);
    view_->setObjectName(viewName);
    // The chain order fixes what each stage sees: filtering works on column values, sorting only
    // on rows the filter lets through, and grouping on the sorted rows.
    columnsModel_->setSourceModel(queryModel_);
    filterModel_->setSourceModel(columnsModel_);
    sortModel_->setSourceModel(filterModel_);
    groupModel_->setSourceModel(sortModel_);

    view_->setHeader(header_);
    view_->setModel(groupModel_);
    view_->setItemDelegate(delegate_);
    view_->setRootIsDecorated(false);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    header_->setStretchLastSection(false);
    // The first callback decides which sections show a filter button (filterable, non-check
    // columns); the second decides which sections show as filtered.
    header_->setFilterState(
        [this](int c) {
            GridColumn* col = columnsModel_->column(c);
            return col && col->isFilterable() && !col->isCheckColumn();
        },
        [this](int c) { return filterModel_->isFiltered(c); });

    footerWidget_ = new GridFooter(header_, this);
    footerWidget_->setVisible(false);
    // The footer has one line until addFooterSummary counts how many summaries share a column.
    footerWidget_->setTextSource([this](int c) { return footerTexts(c); }, 1);
    // The footer's figures stay under their columns when the rows scroll sideways.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footerWidget_,
            qOverload<>(&QWidget::update));
    // The fitter calls this for each section. A section with no column gets a default FitColumn,
    // and footer texts count toward the width only while the footer is shown.
    fitter_ = new ColumnFitter(
        view_, header_,
        [this](int c) {
            FitColumn fit;
            GridColumn* col = columnsModel_->column(c);
            if (!col)
                return fit;
            fit.field = columnsModel_->fieldOf(c);
            fit.format = columnsModel_->format(c);
            fit.check = col->isCheckColumn();
            fit.fixedWidth = col->width();
            fit.headerExtra = header_->filterButtonWidth(c);
            fit.headerWrapped = header_->wrappedSectionSizeHint(c);
            if (isFooterVisible())
                fit.footer = footerTexts(c);
            return fit;
        },
        this);

    filterBar_->setObjectName(QStringLiteral("FilterBar"));
    filterLabel_->setObjectName(QStringLiteral("FilterText"));
    filterClear_->setObjectName(QStringLiteral("FilterClear"));
    filterClear_->setText(QStringLiteral("✕"));
    auto* barLayout = new QHBoxLayout(filterBar_);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(filterClear_);
    barLayout->addWidget(filterLabel_, 1);
    filterBar_->setVisible(false);

    // From top to bottom: the group panel, the grid (which takes the spare height), the footer and
    // the filter bar.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupPanel_);
    layout->addWidget(view_, 1);
    layout->addWidget(footerWidget_);
    layout->addWidget(filterBar_);

    connect(filterClear_, &QToolButton::clicked, this, [this] { guard([&] { clearFilters(); }); });
    connect(groupPanel_, &GroupByPanel::columnDropped, this, [this](int c) {
        if (GridColumn* col = columnsModel_->column(c))
            groupBy(col->fieldName());
    });
    connect(groupPanel_, &GroupByPanel::levelRemoved, this, [this](int c) {
        if (GridColumn* col = columnsModel_->column(c))
            ungroup(col->fieldName());
    });
    // Clicking the column already sorted ascending sorts it descending; any other click sorts
    // ascending. Non-sortable columns and check columns ignore clicks.
    connect(header_, &QHeaderView::sectionClicked, this, [this](int c) {
        GridColumn* col = columnsModel_->column(c);
        if (!col || !col->isSortable() || col->isCheckColumn())
            return;
        const Qt::SortOrder order =
            sortModel_->sortColumn() == c && sortModel_->sortOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        guard([&] { sortBy(col->fieldName(), order); });
    });
    connect(header_, &GridHeader::filterButtonClicked, this, [this](int c) { showColumnFilter(c); });
    connect(header_, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    // Receivers of contextMenuRequested run before the menu given to setContextMenu pops up.
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QPoint global = view_->viewport()->mapToGlobal(pos);
        emit contextMenuRequested(global);
        if (contextMenu_)
            contextMenu_->popup(global);
    });
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // An index with a negative SourceRowRole raises no rowDoubleClicked.
        const int row = index.data(GridGroupModel::SourceRowRole).toInt();
        if (row >= 0 && index.isValid())
            emit rowDoubleClicked(row);
    });
    connect(view_, &GridView::copyRequested, this, [this] { copySelection(); });
    connect(view_, &GridView::memoKeyPressed, this, &DataGrid::showMemo);
    connect(delegate_, &GridDelegate::memoRequested, this, &DataGrid::showMemo);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    // After each reset of the group model, the footer is recomputed and the query's current record
    // is selected again.
    connect(groupModel_, &QAbstractItemModel::modelReset, this, [this] {
        invalidateFooter();
        if (query_ && query_->active())
            followQueryRow(query_->recNo());
    });
    connect(sortModel_, &QAbstractItemModel::modelReset, this, &DataGrid::invalidateFooter);
    // Widths follow each new result.
    connect(queryModel_, &QAbstractItemModel::modelReset, this, [this] {
        if (query_ && query_->active())
            fitter_->fit();
    });
    // The footer cache is cleared only when a changed column has a footer summary.
    connect(columnsModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                for (const auto& s : footer_) {
                    const int c = columnsModel_->columnOfField(s.fieldName);
                    if (c >= tl.column() && c <= br.column()) {
                        invalidateFooter();
                        break;
                    }
                }
            });
    connect(filterModel_, &GridFilterModel::filterChanged, this, [this] {
        refreshFilterBar();
        // The totals change with the rows a filter leaves; a larger one must still show whole.
        fitter_->fit();
        header_->viewport()->update();
        emit filterChanged();
    });
    connect(&GridLocalizer::instance(), &GridLocalizer::changed, this, &DataGrid::retranslate);
}

DataGrid::~DataGrid() = default;

// This drops every connection from the old query to this grid, so followQueryRow and the opened
// handler both stop.
void DataGrid::setQuery(Query* query) {
    if (query_)
        query_->disconnect(this);
    query_ = query;
    if (query_) {
        connect(query_, &Query::currentRowChanged, this, &DataGrid::followQueryRow);
        // Each open rebuilds automatic columns for the new field list; explicit columns are left
        // alone.
        connect(query_, &Query::opened, this, [this] {
            if (autoColumns_ || columns_.empty())
                ensureColumns();
        });
    }
    queryModel_->setQuery(query);
    fitter_->setQuery(query);
    // Builds automatic columns now if the query is already open; ensureColumns returns early
    // otherwise.
    if (columns_.empty())
        ensureColumns();
}

Query* DataGrid::query() const {
    return query_;
}

// Runs only for an active query, and only when there are no columns or they were built
// automatically. Every field gets a column captioned with its field name.
void DataGrid::ensureColumns() {
    if (!query_ || !query_->active())
        return;
    if (!columns_.empty() && !autoColumns_)
        return;
    // deleteLater keeps the old columns alive until control returns to the event loop.
    for (GridColumn* c : columns_)
        c->deleteLater();
    columns_.clear();
    autoColumns_ = true;
    for (int f = 0; f < query_->fieldCount(); ++f) {
        auto* c = new GridColumn(query_->fieldName(f), query_->fieldName(f), this);
        connect(c, &GridColumn::changed, this, &DataGrid::applyColumns);
        columns_.push_back(c);
    }
    columnsModel_->setColumns(columns_);
    applyColumns();
}

GridColumn* DataGrid::addColumn(const QString& fieldName, const QString& caption) {
    // The first explicitly added column replaces all automatic ones, and from then on
    // ensureColumns keeps the explicit set.
    if (autoColumns_) {
        for (GridColumn* c : columns_)
            c->deleteLater();
        columns_.clear();
        autoColumns_ = false;
    }
    auto* c = new GridColumn(fieldName, caption, this);
    connect(c, &GridColumn::changed, this, &DataGrid::applyColumns);
    // The row a user marks or edits is the row the commands then act on.
    connect(c, &GridColumn::editValueChanged, this, &DataGrid::setCurrentRow);
    columns_.push_back(c);
    columnsModel_->setColumns(columns_);
    applyColumns();
    return c;
}

GridColumn* DataGrid::column(const QString& fieldName) const {
    const int i = columnIndex(fieldName);
    return i >= 0 ? columns_[size_t(i)] : nullptr;
}

int DataGrid::columnIndex(const QString& fieldName) const {
    return columnsModel_->columnOfField(fieldName);
}

// Throws std::invalid_argument when the field has no column and required is set; otherwise a
// missing column gives -1.
int DataGrid::column(const QString& fieldName, bool required) const {
    const int c = columnIndex(fieldName);
    if (c < 0 && required)
        throw std::invalid_argument("grid has no column " + fieldName.toStdString());
    return c;
}

void DataGrid::setColumnVisible(const QString& fieldName, bool visible) {
    if (GridColumn* c = column(fieldName))
        c->setVisible(visible);
}

void DataGrid::applyColumns() {
    // View section i is column i, the same index columnsModel_ uses.
    for (size_t i = 0; i < columns_.size(); ++i)
        view_->setColumnHidden(int(i), !columns_[i]->isVisible());
    fitter_->fit();
    // Group summaries whose field has no column are dropped.
    std::vector<std::pair<int, GridSummary>> summaries;
    for (const auto& s : groupSummaries_) {
        const int c = columnIndex(s.fieldName);
        if (c >= 0)
            summaries.emplace_back(c, s);
    }
    // The group model gets new summaries only when the count of resolvable ones differs from the
    // count it holds.
    if (summaries.size() != groupModel_->groupSummaries().size())
        groupModel_->setGroupSummaries(summaries);
    header_->viewport()->update();
    view_->viewport()->update();
    invalidateFooter();
}

int DataGrid::addFooterSummary(const GridSummary& summary) {
    footer_.push_back(summary);
    // Adding a summary clears every cached footer value.
    footerCache_.assign(footer_.size(), std::nullopt);
    int lines = 1;
    // The line count is the largest number of summaries on one field, with fields compared
    // case-insensitively. Example: two summaries on "Total" and one on "qty" give two lines.
    for (const auto& s : footer_) {
        lines =
            std::max<int>(lines, int(std::count_if(footer_.begin(), footer_.end(), [&](const GridSummary& o) {
                              return o.fieldName.compare(s.fieldName, Qt::CaseInsensitive) == 0;
                          })));
    }
    footerWidget_->setTextSource([this](int c) { return footerTexts(c); }, lines);
    return int(footer_.size()) - 1;
}

// Returns the texts of every summary whose field maps to this column, in the order the summaries
// were added.
QStringList DataGrid::footerTexts(int column) const {
    QStringList texts;
    for (size_t i = 0; i < footer_.size(); ++i) {
        if (columnsModel_->columnOfField(footer_[i].fieldName) == column)
            texts << footerText(int(i));
    }
    return texts;
}

// An out-of-range index yields 0. Otherwise the value is computed on first use over all rows of
// the sort model, so after filtering, and cached until invalidateFooter.
double DataGrid::footerValue(int summary) const {
    if (summary < 0 || summary >= int(footer_.size()))
        return 0;
    auto& cached = footerCache_[size_t(summary)];
    if (!cached) {
        const GridSummary& s = footer_[size_t(summary)];
        cached = summarize(*sortModel_, columnIndex(s.fieldName), s.kind, 0, sortModel_->rowCount());
    }
    return *cached;
}

QString DataGrid::footerText(int summary) const {
    if (summary < 0 || summary >= int(footer_.size()))
        return {};
    return summaryText(footer_[size_t(summary)], footerValue(summary));
}

void DataGrid::addGroupSummary(const GridSummary& summary) {
    groupSummaries_.push_back(summary);
    applyColumns();
}

// Keeps the cache's size and only empties its entries, so indexes returned by addFooterSummary
// stay valid.
void DataGrid::invalidateFooter() {
    std::fill(footerCache_.begin(), footerCache_.end(), std::nullopt);
    footerWidget_->update();
}

void DataGrid::setFooterVisible(bool visible) {
    footerWidget_->setVisible(visible);
}

bool DataGrid::isFooterVisible() const {
    return !footerWidget_->isHidden();
}

void DataGrid::setGroupPanelVisible(bool visible) {
    groupPanel_->setVisible(visible);
}

bool DataGrid::isGroupPanelVisible() const {
    return !groupPanel_->isHidden();
}

void DataGrid::setColumnsAutoWidth(bool autoWidth) {
    fitter_->setFillWidth(autoWidth);
}

// The row height is the style's size for a one-character item in the view's font. Example: a
// header of 24, 5 rows of 20, a frame of 1 and a scroll bar of 16 give 24 + 100 + 2 + 16 = 142
// pixels.
void DataGrid::setMinimumVisibleRows(int rows) {
    QStyleOptionViewItem option;
    option.initFrom(view_);
    option.font = view_->font();
    option.text = QStringLiteral("0");
    option.features = QStyleOptionViewItem::HasDisplay;
    const int row = view_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, view_).height();
    view_->setMinimumHeight(header_->sizeHint().height() + rows * row + 2 * view_->frameWidth() +
                            view_->horizontalScrollBar()->sizeHint().height());
}

void DataGrid::groupBy(const QString& fieldName) {
    // Throws when the field has no column; grouping twice by the same column does nothing.
    const int c = column(fieldName, true);
    if (std::find(grouping_.begin(), grouping_.end(), c) != grouping_.end())
        return;
    grouping_.push_back(c);
    applyGrouping();
}

void DataGrid::ungroup(const QString& fieldName) {
    const int c = column(fieldName, true);
    // Ungrouping a column that is not a level just reapplies the same levels.
    std::erase(grouping_, c);
    applyGrouping();
}

void DataGrid::clearGrouping() {
    grouping_.clear();
    applyGrouping();
}

QStringList DataGrid::grouping() const {
    QStringList fields;
    for (int c : grouping_)
        fields << columns_[size_t(c)]->fieldName();
    return fields;
}

void DataGrid::applyGrouping() {
    // Remembers the query row that was current before the group model rebuilds, then selects it
    // again, expanding its groups.
    const int current = currentRow();
    groupModel_->setGrouping(grouping_);
    view_->setRootIsDecorated(!grouping_.empty());
    QList<std::pair<int, QString>> levels;
    for (int c : grouping_)
        levels.append({c, columns_[size_t(c)]->caption()});
    groupPanel_->setLevels(levels);
    if (current >= 0)
        setCurrentRow(current);
}

void DataGrid::expandAll() {
    view_->expandAll();
}

void DataGrid::collapseAll() {
    view_->collapseAll();
}

void DataGrid::sortBy(const QString& fieldName, Qt::SortOrder order) {
    const int c = column(fieldName, true);
    sortModel_->sort(c, order);
    header_->setSortIndicator(c, order);
}

void DataGrid::clearSorting() {
    sortModel_->sort(-1);
    header_->setSortIndicator(-1, Qt::AscendingOrder);
}

void DataGrid::setColumnFilter(const QString& fieldName, const ColumnFilter& filter) {
    filterModel_->setFilter(column(fieldName, true), filter);
}

void DataGrid::clearColumnFilter(const QString& fieldName) {
    filterModel_->clearFilter(column(fieldName, true));
}

void DataGrid::clearFilters() {
    filterModel_->clearFilters();
}

bool DataGrid::hasColumnFilter() const {
    return filterModel_->hasFilter();
}

bool DataGrid::isColumnFiltered(const QString& fieldName) const {
    const int c = columnIndex(fieldName);
    return c >= 0 && filterModel_->isFiltered(c);
}

QStringList DataGrid::filterValues(const QString& fieldName) const {
    return filterModel_->distinctValues(column(fieldName, true));
}

QString DataGrid::filterDescription() const {
    // The array is indexed by the operator's integer value, so its order must follow
    // ColumnFilter::Operator. A column's chosen values are sorted and joined with "; " in
    // parentheses, and its conditions are joined by the localized And or Or. The parts of one
    // column, and those of all columns, are joined by And.
    static const T operatorTexts[] = {T::OpEqual,      T::OpNotEqual,       T::OpLess,     T::OpLessOrEqual,
                                      T::OpGreater,    T::OpGreaterOrEqual, T::OpContains, T::OpNotContains,
                                      T::OpBeginsWith, T::OpEndsWith,       T::OpBlank,    T::OpNotBlank};
    QStringList parts;
    for (const auto& [c, filter] : filterModel_->filters()) {
        const QString caption = columns_[size_t(c)]->caption();
        QStringList terms;
        if (filter.values) {
            QStringList values(filter.values->begin(), filter.values->end());
            values.sort();
            terms << caption + QStringLiteral(" (") + values.join(QStringLiteral("; ")) + u')';
        }
        QStringList conditions;
        for (const auto& cond : filter.conditions) {
            QString term = caption + u' ' + gridText(operatorTexts[int(cond.op)]);
            // Blank and NotBlank take no operand, so no operand is quoted for them.
            if (cond.op != ColumnFilter::Operator::Blank && cond.op != ColumnFilter::Operator::NotBlank)
                term += QStringLiteral(" '") + cond.operand + u'\'';
            conditions << term;
        }
        if (!conditions.isEmpty())
            terms << conditions.join(u' ' + gridText(filter.allConditions ? T::And : T::Or) + u' ');
        parts << terms.join(u' ' + gridText(T::And) + u' ');
    }
    return parts.join(u' ' + gridText(T::And) + u' ');
}

void DataGrid::refreshFilterBar() {
    // The bar shows only while a filter is active, but its text is refreshed even while it is
    // hidden.
    filterBar_->setVisible(filterModel_->hasFilter());
    filterLabel_->setText(gridText(T::FilterBarPrefix) + u' ' + filterDescription());
    filterClear_->setToolTip(gridText(T::FilterClear));
}

void DataGrid::retranslate() {
    groupPanel_->retranslate();
    refreshFilterBar();
}

std::vector<int> DataGrid::displayedRows() const {
    // Gives query row numbers in displayed order, after filtering and sorting; grouping is not
    // applied.
    const int n = sortModel_->rowCount();
    std::vector<int> rows(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        rows[size_t(i)] = sortModel_->sourceRow(i);
    return rows;
}

int DataGrid::displayedRowCount() const {
    return sortModel_->rowCount();
}

int DataGrid::currentRow() const {
    // Gives -1 when there is no current index; otherwise the index's SourceRowRole value.
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.data(GridGroupModel::SourceRowRole).toInt() : -1;
}

void DataGrid::setCurrentRow(int queryRow) {
    // Maps the query row through the filter and sort models to the group model's index. A row the
    // filter hides gives an invalid index, and nothing changes. Every group above the row is
    // expanded first.
    const int sortRow = sortModel_->proxyRowOfFilterRow(filterModel_->proxyRow(queryRow));
    const QModelIndex target = groupModel_->indexOfSortRow(sortRow);
    if (!target.isValid())
        return;
    for (QModelIndex p = target.parent(); p.isValid(); p = p.parent())
        view_->expand(p);
    view_->selectionModel()->setCurrentIndex(target,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(target);
}

void DataGrid::onCurrentChanged(const QModelIndex& current) {
    // onCurrentChanged sets syncing_ so that followQueryRow ignores the currentRowChanged caused
    // by moveTo; followQueryRow sets it so the reverse echo is ignored.
    if (syncing_ || !query_ || !current.isValid())
        return;
    const int row = current.data(GridGroupModel::SourceRowRole).toInt();
    // A negative source row, or the row the query is already on, needs no move.
    if (row < 0 || row == query_->recNo())
        return;
    syncing_ = true;
    guard([&] { query_->moveTo(row); });
    syncing_ = false;
}

void DataGrid::followQueryRow(int row) {
    if (syncing_ || row < 0 || row == currentRow())
        return;
    syncing_ = true;
    setCurrentRow(row);
    syncing_ = false;
}

void DataGrid::setContextMenu(QMenu* menu) {
    contextMenu_ = menu;
}

QString DataGrid::selectionText() const {
    std::vector<int> sortRows;
    // Selected indexes map to sort rows, and a negative sort row is left out. With nothing usable
    // selected, the current row is copied.
    for (const QModelIndex& i : view_->selectionModel()->selectedRows()) {
        const int r = groupModel_->sortRow(i);
        if (r >= 0)
            sortRows.push_back(r);
    }
    if (sortRows.empty()) {
        const int r = groupModel_->sortRow(view_->currentIndex());
        if (r >= 0)
            sortRows.push_back(r);
    }
    // Sorting puts the rows in display order, whatever order they were selected in.
    std::sort(sortRows.begin(), sortRows.end());
    QStringList lines;
    for (int r : sortRows) {
        QStringList cells;
        // Cells come from visible columns in the header's visual order, separated by tabs, with
        // rows separated by newlines.
        for (int v = 0; v < header_->count(); ++v) {
            const int c = header_->logicalIndex(v);
            if (!header_->isSectionHidden(c))
                cells << columnsModel_->text(sortModel_->sourceRow(r), c);
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void DataGrid::copySelection() {
    const QString text = selectionText();
    // An empty selection leaves the clipboard untouched.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void DataGrid::showColumnChooser() {
    auto* chooser = new ColumnChooser(columns_, this);
    // The chooser deletes itself when closed; the grid keeps no pointer to it.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
}

void DataGrid::showColumnFilter(int c) {
    GridColumn* col = columnsModel_->column(c);
    if (!col)
        return;
    auto* popup = new ColumnFilterPopup(filterModel_->distinctValues(c), filterModel_->filter(c), this);
    // The choice runs after the popup's click returned: the custom dialog, an error box or a
    // screen's answer to the new filter runs an event loop, in which the popup may close and go.
    // Posted as a call without arguments: a queued signal argument would register ColumnFilter
    // in Qt's type registry, which would outlive this library when the host unloads it.
    const auto later = [this](std::function<void()> step) {
        QMetaObject::invokeMethod(
            this, [step = std::move(step)] { guard(step); }, Qt::QueuedConnection);
    };
    connect(popup, &ColumnFilterPopup::filterChosen, this, [this, c, later](const ColumnFilter& f) {
        later([this, c, f] { filterModel_->setFilter(c, f); });
    });
    connect(popup, &ColumnFilterPopup::customRequested, this,
            [this, c, later] { later([this, c] { showCustomFilter(c); }); });
    // Opens the popup just below the column's header section.
    popup->move(header_->mapToGlobal(QPoint(header_->sectionViewportPosition(c), header_->height())));
    popup->show();
}

void DataGrid::showCustomFilter(int c) {
    GridColumn* col = columnsModel_->column(c);
    if (!col)
        return;
    // Anything may run in the dialog's loop, the end of this grid too (which takes the dialog along).
    QPointer<CustomFilterDialog> dialog =
        new CustomFilterDialog(col->caption(), filterModel_->filter(c), this);
    // If the dialog is destroyed during exec, the QPointer becomes null and the method returns
    // without touching it.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return;
    // The filter is read before the dialog is deleted; a rejected dialog changes nothing.
    const ColumnFilter filter = dialog->filter();
    delete dialog;
    if (accepted)
        filterModel_->setFilter(c, filter);
}

void DataGrid::showMemo(const QModelIndex& index) {
    GridColumn* col = columnsModel_->column(index.column());
    const int row = index.data(GridGroupModel::SourceRowRole).toInt();
    // Only memo columns on non-negative source rows open the popup, which is placed over the cell
    // in global coordinates.
    if (!col || !col->isMemo() || row < 0)
        return;
    const QRect cell = view_->visualRect(index);
    memo_->showText(columnsModel_->text(row, index.column()), col->memoPopupSize(),
                    QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
}

void DataGrid::showHeaderMenu(const QPoint& pos) {
    // c is -1 when the click is off any section, so the column entries are left out and only the
    // grid-wide ones remain.
    const int c = header_->logicalIndexAt(pos);
    GridColumn* col = columnsModel_->column(c);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("HeaderMenu"));
    if (col && col->isSortable() && !col->isCheckColumn()) {
        menu.addAction(gridText(T::SortAscending), this,
                       [this, col] { sortBy(col->fieldName(), Qt::AscendingOrder); });
        menu.addAction(gridText(T::SortDescending), this,
                       [this, col] { sortBy(col->fieldName(), Qt::DescendingOrder); });
        menu.addAction(gridText(T::ClearSorting), this, [this] { clearSorting(); });
        menu.addSeparator();
    }
    if (col && !col->isCheckColumn()) {
        // Offers grouping or ungrouping, depending on whether the column is already a level.
        if (std::find(grouping_.begin(), grouping_.end(), c) == grouping_.end())
            menu.addAction(gridText(T::GroupByColumn), this, [this, col] { groupBy(col->fieldName()); });
        else
            menu.addAction(gridText(T::RemoveGrouping), this, [this, col] { ungroup(col->fieldName()); });
    }
    QAction* panel =
        menu.addAction(gridText(T::ShowGroupPanel), this, [this](bool on) { setGroupPanelVisible(on); });
    panel->setCheckable(true);
    panel->setChecked(isGroupPanelVisible());
    if (!grouping_.empty()) {
        menu.addAction(gridText(T::ExpandAll), this, [this] { expandAll(); });
        menu.addAction(gridText(T::CollapseAll), this, [this] { collapseAll(); });
    }
    menu.addSeparator();
    if (col && col->isCustomizable())
        menu.addAction(gridText(T::HideColumn), this, [col] { col->setVisible(false); });
    if (col)
        menu.addAction(gridText(T::BestFit), this, [this, c] { fitter_->fitColumn(c); });
    menu.addAction(gridText(T::BestFitAll), this, [this] { fitter_->fitAll(); });
    menu.addAction(gridText(T::ColumnChooser), this, [this] { showColumnChooser(); });
    if (col && filterModel_->isFiltered(c))
        menu.addAction(gridText(T::FilterClear), this, [this, c] { filterModel_->clearFilter(c); });
    // Receivers can add or change actions before the menu runs; exec blocks until it closes, and
    // the local menu goes with it.
    emit headerMenuAboutToShow(&menu, c);
    menu.exec(header_->mapToGlobal(pos));
}

void DataGrid::beginUpdate() {
    // Calls nest: only the outermost beginUpdate disables painting, and only the matching last
    // endUpdate enables it and refreshes the footer. Extra endUpdate calls are ignored.
    if (updateDepth_++ == 0)
        view_->setUpdatesEnabled(false);
}

void DataGrid::endUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        view_->setUpdatesEnabled(true);
        invalidateFooter();
    }
}

}  // namespace qe::ui
