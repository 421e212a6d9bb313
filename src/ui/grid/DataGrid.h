#pragma once

#include "data/Query.h"
#include "ui/grid/ColumnFilter.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridSummary.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace qe::ui {

class ColumnFilterPopup;
class ColumnFitter;
class GridColumnsModel;
class GridDelegate;
class GridFilterModel;
class GridFooter;
class GridGroupModel;
class GridHeader;
class GridSortModel;
class GridView;
class GroupByPanel;
class MemoPopup;
class QueryTableModel;

// A data grid bound to a query: the rows are read in place through a stack of models (columns,
// filter, sort, groups) whose row sets are index vectors. The grid's current row follows the
// query's cursor and moves it (which runs the screen's afterScroll).
//
// "Displayed rows" are the rows left by the column filters, in display order (grouping, then
// sorting), as the query's row numbers.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    // name: the grid's objectName; viewName: its table view's ("cxGridLoteEntradaDBTV").
    DataGrid(const QString& name, const QString& viewName, QWidget* parent = nullptr);
    ~DataGrid() override;

    void setQuery(Query* query);
    Query* query() const;

    // Columns in display order; the grid owns them. Without any, every field gets a column.
    GridColumn* addColumn(const QString& fieldName, const QString& caption = {});
    const std::vector<GridColumn*>& columns() const { return columns_; }
    GridColumn* column(const QString& fieldName) const;
    int columnIndex(const QString& fieldName) const;
    void setColumnVisible(const QString& fieldName, bool visible);

    // Footer summaries over the displayed rows; group summaries in each group's footer row.
    int addFooterSummary(const GridSummary& summary);
    const std::vector<GridSummary>& footerSummaries() const { return footer_; }
    double footerValue(int summary) const;
    QString footerText(int summary) const;
    void addGroupSummary(const GridSummary& summary);
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;

    void setGroupPanelVisible(bool visible);
    bool isGroupPanelVisible() const;
    // Widths fitted to the grid's width instead of each column's own.
    void setColumnsAutoWidth(bool autoWidth);
    // The least number of rows the grid keeps in sight when its screen is short of room.
    void setMinimumVisibleRows(int rows);
    // Column widths follow the content whenever the query opens; these fit them on demand.
    ColumnFitter* columnFitter() const { return fitter_; }

    // Grouping by fields, outermost first.
    void groupBy(const QString& fieldName);
    void ungroup(const QString& fieldName);
    void clearGrouping();
    QStringList grouping() const;
    void expandAll();
    void collapseAll();

    void sortBy(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSorting();

    void setColumnFilter(const QString& fieldName, const ColumnFilter& filter);
    void clearColumnFilter(const QString& fieldName);
    void clearFilters();
    bool hasColumnFilter() const;
    bool isColumnFiltered(const QString& fieldName) const;
    // The values the column's filter list offers (rows passing the other columns' filters).
    QStringList filterValues(const QString& fieldName) const;
    QString filterDescription() const;

    std::vector<int> displayedRows() const;
    int displayedRowCount() const;

    // The query row of the focused grid row (-1 on a group row or without rows).
    int currentRow() const;
    void setCurrentRow(int queryRow);

    // Menu shown on a right click over the rows (the screen's); contextMenuRequested fires too.
    void setContextMenu(QMenu* menu);
    // Visible cells of the selected rows, tab-separated lines; copySelection() puts them on the clipboard.
    QString selectionText() const;
    void copySelection();
    void showColumnChooser();
    void showColumnFilter(int column);
    void showMemo(const QModelIndex& index);

    // Suspends repainting around bulk edits.
    void beginUpdate();
    void endUpdate();

    GridView* view() const { return view_; }
    GridHeader* header() const { return header_; }
    GroupByPanel* groupPanel() const { return groupPanel_; }
    QueryTableModel* queryModel() const { return queryModel_; }
    GridColumnsModel* columnsModel() const { return columnsModel_; }
    GridFilterModel* filterModel() const { return filterModel_; }
    GridSortModel* sortModel() const { return sortModel_; }
    GridGroupModel* groupModel() const { return groupModel_; }

signals:
    void rowDoubleClicked(int queryRow);
    void contextMenuRequested(const QPoint& globalPos);
    // The header's menu for a column (-1 past the last), before it shows; items may be added.
    void headerMenuAboutToShow(QMenu* menu, int column);
    void filterChanged();

private:
    void ensureColumns();
    void applyColumns();
    void applyGrouping();
    void retranslate();
    void invalidateFooter();
    QStringList footerTexts(int column) const;
    void refreshFilterBar();
    void onCurrentChanged(const QModelIndex& current);
    void followQueryRow(int row);
    void showHeaderMenu(const QPoint& pos);
    void showCustomFilter(int column);
    int column(const QString& fieldName, bool required) const;

    QPointer<Query> query_;
    std::vector<GridColumn*> columns_;
    bool autoColumns_ = false;
    std::vector<GridSummary> footer_;
    std::vector<GridSummary> groupSummaries_;
    mutable std::vector<std::optional<double>> footerCache_;
    std::vector<int> grouping_;
    bool syncing_ = false;
    int updateDepth_ = 0;
    QPointer<QMenu> contextMenu_;

    QueryTableModel* queryModel_;
    GridColumnsModel* columnsModel_;
    GridFilterModel* filterModel_;
    GridSortModel* sortModel_;
    GridGroupModel* groupModel_;
    GroupByPanel* groupPanel_;
    GridView* view_;
    GridHeader* header_;
    GridDelegate* delegate_;
    GridFooter* footerWidget_;
    QWidget* filterBar_;
    QLabel* filterLabel_;
    QToolButton* filterClear_;
    MemoPopup* memo_;
    ColumnFitter* fitter_;
};

// Suspends a grid's repainting for its life, so an edit that throws never leaves it switched off.
class GridUpdateScope {
public:
    explicit GridUpdateScope(DataGrid& grid) : grid_(grid) { grid_.beginUpdate(); }
    ~GridUpdateScope() { grid_.endUpdate(); }
    GridUpdateScope(const GridUpdateScope&) = delete;
    GridUpdateScope& operator=(const GridUpdateScope&) = delete;

private:
    DataGrid& grid_;
};

}  // namespace qe::ui
