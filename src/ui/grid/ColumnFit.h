#pragma once

#include "data/Query.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QAbstractItemView;
class QFontMetrics;
class QHeaderView;

namespace qe::ui {

// What one column shows, as far as its width goes.
struct FitColumn {
    int field = -1;         // the query's field; -1 when it shows none
    QString format;         // display format of numbers
    QStringList footer;     // texts shown under the column
    int headerExtra = 0;    // room the header needs beside its caption (a filter button)
    int headerWrapped = 0;  // the header's width with its caption over two lines; 0: it never wraps
    bool check = false;     // a check box only
    int fixedWidth = 0;     // a width the screen chose; kept as is
};

// The widest text a field shows, read from a spread of its rows so that a million rows cost no
// more than a few thousand; `spaced` tells a running text (which may elide) from a code or number.
struct FieldExtent {
    int width = 0;
    bool spaced = false;
};
FieldExtent measureField(const Query& query, int field, const QString& format, const QFontMetrics& metrics);

// Column widths of an item view fitted to their content: numbers, dates, codes, captions and footer
// figures whole; running texts up to a cap, eliding with the whole text in a tooltip. Filling the
// view's width, captions wider than their column's values go over two lines first, then running
// texts give way, and a scroll bar appears before anything else is cut.
// A width the user sets (by hand, or restored from a saved layout through the header) is kept until
// the user asks for the column to be fitted again.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    using Describe = std::function<FitColumn(int section)>;

    ColumnFitter(QAbstractItemView* view, QHeaderView* header, Describe describe, QObject* parent = nullptr);

    void setQuery(Query* query);
    // Widths fitted to the view's width instead of each column's own.
    void setFillWidth(bool fill);
    bool fillsWidth() const { return fill_; }

    // Measures every column again and sets the widths the user has not set.
    void fit();
    // Fits one column, or every column, to its whole content, forgetting the user's width.
    void fitColumn(int section);
    void fitAll();

    bool hasUserWidth(int section) const { return userWidths_.count(section) > 0; }
    // The width in which everything the column shows is whole (running texts too).
    int contentWidth(int section) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Extent {
        int want = 0;     // everything whole, the caption on one line
        int wrapped = 0;  // everything whole, the caption over two lines
        int floor = 0;    // the least it may get while the view's width is shared out
        bool elastic = false;
    };
    Extent measure(int section) const;
    void apply();
    void resize(int section, int width);
    bool showElidedToolTip(const QPoint& pos, const QPoint& globalPos);

    QAbstractItemView* view_;
    QHeaderView* header_;
    Describe describe_;
    QPointer<Query> query_;
    bool fill_ = false;
    bool applying_ = false;
    std::vector<Extent> extents_;
    std::map<int, int> userWidths_;
};

}  // namespace qe::ui
