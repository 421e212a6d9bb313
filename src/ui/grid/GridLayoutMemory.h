#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

namespace qe::ui {

class DataGrid;

// A grid's arrangement: its arranged columns (customisable, not check columns) from left to right,
// which of them are hidden, the widths the user gave, the sort and the grouping.
struct GridLayout {
    QStringList order;
    QStringList hidden;
    std::map<QString, int> widths;
    QString sortField;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    QStringList grouping;

    bool operator==(const GridLayout&) const = default;
};

// Remembers how the user arranged a grid, per screen and grid, in the user's settings (group
// "Grades/<screen>/<grid>" of the ControleQualidade INI file), and brings it back when the grid is
// made again. Columns the screen does not offer for customisation and check columns stay where and
// as the screen puts them. A saved layout naming columns the grid no longer has, or missing some it
// has now, is applied as far as it fits. The header menu offers the default layout back.
class GridLayoutMemory : public QObject {
    Q_OBJECT
public:
    // Call once the screen has made the grid's columns: takes their arrangement as the default,
    // then applies the saved layout. The memory belongs to the grid.
    static GridLayoutMemory* attach(DataGrid* grid, const QString& screenName);

    // The arrangement now; saved when the grid hides (the screen closes or its tab changes).
    GridLayout current() const;
    const GridLayout& defaultLayout() const { return default_; }
    void apply(const GridLayout& layout);
    void save();
    // Forgets the saved layout and puts the default back.
    void restoreDefault();
    // The settings group this grid's layout lives in.
    QString settingsGroup() const;

    static GridLayout read(const QString& group);
    static void write(const QString& group, const GridLayout& layout);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridLayoutMemory(DataGrid* grid, const QString& screenName);
    bool arranged(int column) const;
    void placePinnedColumns();
    void onSectionResized(int column, int newSize);

    DataGrid* grid_;
    QString screenName_;
    GridLayout default_;
    std::map<QString, int> defaultWidths_;
    // Visual positions of the columns that are not arranged, as the screen made them.
    std::map<int, int> pinned_;
    std::map<QString, int> userWidths_;
    bool applying_ = false;
    bool mousePressed_ = false;
};

}  // namespace qe::ui
