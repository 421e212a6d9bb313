#include "ui/grid/ColumnFit.h"

#include "ui/grid/CellText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace qe::ui {
namespace {

// Rows read per column: a larger result is read at an even stride.
constexpr int kScanRows = 20000;
// The longest server texts found are laid out and measured.
constexpr int kMeasuredRows = 8;
// A running text takes at most this many average characters unless the user widens it.
constexpr int kTextCapChars = 40;
// ... and while the view's width is shared out, gives way down to this many.
constexpr int kTextFloorChars = 12;

constexpr qint64 kMsPerDay = 86400000;

// How long a cell shows, cheaply: the characters of a stored text, the digits of a stored number;
// anything else (an edit in memory, another kind) through its shown text.
size_t shownLength(const Query& query, int row, int field, FieldType type, const QString& format) {
    if (query.isNull(row, field))
        return 0;
    if (const char* raw = query.rawText(row, field))
        return std::strlen(raw);
    if (type == FieldType::Integer || type == FieldType::Float) {
        double number = 0;
        if (query.storedNumber(row, field, number)) {
            // Digits of the whole part and a sign rank numbers as wide as their formatted text.
            const double magnitude = std::abs(number);
            return (magnitude < 1 ? 1 : size_t(std::log10(magnitude)) + 1) + (number < 0 ? 1 : 0);
        }
    }
    return size_t(cellText(query, row, field, format).size());
}

// A date shows its time only when it has one.
bool showsTime(const Query& query, int row, int field) {
    qint64 key = 0;
    if (query.storedDateKey(row, field, key))
        return key % kMsPerDay != 0;
    if (query.isNull(row, field))
        return false;
    return query.value(row, field).toDateTime().time() != QTime(0, 0);
}

int textMargin(const QWidget* view) {
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
}

// Takes up to `excess` from the sections' widths, the widest first and none below its floor, so
// that a long text gives way before a short one is cut; returns what was taken.
int giveWay(std::vector<int>& widths, const std::vector<int>& sections, int excess,
            const std::function<int(int)>& floorOf) {
    auto takenAt = [&](int level) {
        qint64 taken = 0;
        for (int s : sections)
            taken += std::max(0, widths[s] - std::max(floorOf(s), level));
        return taken;
    };
    const qint64 cut = std::min<qint64>(takenAt(0), excess);
    if (cut <= 0)
        return 0;
    // The highest level every section may keep while still giving `cut`.
    int low = 0;
    int high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (takenAt(mid) >= cut)
            low = mid;
        else
            high = mid - 1;
    }
    qint64 over = takenAt(low) - cut;
    for (int s : sections) {
        const int level = std::max(floorOf(s), low);
        if (widths[s] > level) {
            widths[s] = level;
            if (over > 0 && level == low) {
                ++widths[s];
                --over;
            }
        }
    }
    return int(cut);
}

}  // namespace

FieldExtent measureField(const Query& query, int field, const QString& format, const QFontMetrics& metrics) {
    FieldExtent extent;
    const int rows = query.active() && field >= 0 ? query.recordCount() : 0;
    if (rows == 0)
        return extent;
    std::vector<std::pair<size_t, int>> longest;  // (length, row), longest first
    const FieldType type = query.fieldType(field);
    auto consider = [&](int row) {
        const size_t length = shownLength(query, row, field, type, format);
        if (length == 0 || (longest.size() == kMeasuredRows && length <= longest.back().first))
            return;
        if (longest.size() == kMeasuredRows)
            longest.pop_back();
        longest.insert(std::upper_bound(longest.begin(), longest.end(), std::pair{length, row},
                                        [](const auto& a, const auto& b) { return a.first > b.first; }),
                       {length, row});
    };
    const int step = (rows + kScanRows - 1) / kScanRows;
    for (int row = 0; row < rows; row += step)
        consider(row);
    consider(rows - 1);
    std::vector<int> measured;
    for (const auto& [length, row] : longest)
        measured.push_back(row);
    // One date with a time in the whole result widens the column.
    if (type == FieldType::DateTime) {
        for (int row = 0; row < rows; ++row) {
            if (showsTime(query, row, field)) {
                measured.push_back(row);
                break;
            }
        }
    }
    for (int row : measured) {
        const QString text = cellText(query, row, field, format);
        extent.width = std::max(extent.width, metrics.horizontalAdvance(text));
        extent.spaced = extent.spaced || text.contains(u' ');
    }
    return extent;
}

ColumnFitter::ColumnFitter(QAbstractItemView* view, QHeaderView* header, Describe describe, QObject* parent)
    : QObject(parent), view_(view), header_(header), describe_(std::move(describe)) {
    view_->viewport()->installEventFilter(this);
    // A width set while the fitter is not at work is the user's, or a saved layout's.
    connect(header_, &QHeaderView::sectionResized, this, [this](int section, int oldSize, int newSize) {
        if (!applying_ && oldSize > 0 && newSize > 0 && !header_->isSectionHidden(section))
            userWidths_[section] = newSize;
    });
    connect(header_, &QHeaderView::sectionCountChanged, this, [this] { userWidths_.clear(); });
    // A double click on a column's right border fits that column.
    disconnect(header_, SIGNAL(sectionHandleDoubleClicked(int)), view_, nullptr);
    connect(header_, &QHeaderView::sectionHandleDoubleClicked, this, &ColumnFitter::fitColumn);
}

void ColumnFitter::setQuery(Query* query) {
    query_ = query;
}

void ColumnFitter::setFillWidth(bool fill) {
    fill_ = fill;
    apply();
}

ColumnFitter::Extent ColumnFitter::measure(int section) const {
    const FitColumn column = describe_(section);
    const QFontMetrics metrics = view_->fontMetrics();
    const int margin = textMargin(view_);
    Extent extent;
    if (column.check) {
        extent.want = view_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view_) + margin + 4;
        extent.floor = extent.want;
        return extent;
    }
    const int header = header_->sectionSizeHint(section) + column.headerExtra;
    const int wrappedHeader = column.headerWrapped > 0 ? column.headerWrapped + column.headerExtra : header;
    int footer = 0;
    for (const QString& text : column.footer)
        footer = std::max(footer, metrics.horizontalAdvance(text) + 8);
    FieldExtent content;
    if (query_ && column.field >= 0)
        content = measureField(*query_, column.field, column.format, metrics);
    const int values = content.width > 0 ? content.width + margin + 2 : 0;
    extent.want = std::max({header, footer, values, 24});
    extent.wrapped = std::max({wrappedHeader, footer, values, 24});
    extent.elastic = content.spaced && query_->fieldType(column.field) == FieldType::Text;
    extent.floor =
        extent.elastic
            ? std::min(extent.wrapped,
                       std::max({wrappedHeader, footer, metrics.averageCharWidth() * kTextFloorChars}))
            : extent.wrapped;
    return extent;
}

int ColumnFitter::contentWidth(int section) const {
    return measure(section).want;
}

void ColumnFitter::fit() {
    extents_.clear();
    for (int s = 0; s < header_->count(); ++s)
        extents_.push_back(measure(s));
    apply();
}

void ColumnFitter::fitColumn(int section) {
    if (section < 0 || section >= header_->count())
        return;
    const int width = contentWidth(section);
    resize(section, width);
    userWidths_[section] = width;
}

void ColumnFitter::fitAll() {
    userWidths_.clear();
    fit();
}

void ColumnFitter::resize(int section, int width) {
    const QScopedValueRollback applying(applying_, true);
    header_->resizeSection(section, width);
}

void ColumnFitter::apply() {
    if (int(extents_.size()) != header_->count())
        return;
    const int cap = view_->fontMetrics().averageCharWidth() * kTextCapChars;
    std::vector<int> widths(extents_.size(), 0);
    std::vector<int> free;  // sections whose width this fitter chooses
    for (int s = 0; s < int(extents_.size()); ++s) {
        if (header_->isSectionHidden(s))
            continue;
        const FitColumn column = describe_(s);
        if (auto user = userWidths_.find(s); user != userWidths_.end()) {
            widths[s] = user->second;
        } else if (column.fixedWidth > 0) {
            widths[s] = column.fixedWidth;
        } else {
            const Extent& e = extents_[s];
            widths[s] = e.elastic && !fill_ ? std::max(e.floor, std::min(e.want, cap)) : e.want;
            if (!column.check)
                free.push_back(s);
        }
    }
    for (int& w : widths)
        w = w > 0 ? std::max(w, header_->minimumSectionSize()) : 0;
    if (fill_ && !free.empty()) {
        const int available = view_->viewport()->width();
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        std::vector<int> elastic;
        std::copy_if(free.begin(), free.end(), std::back_inserter(elastic),
                     [&](int s) { return extents_[s].elastic; });
        if (total < available) {
            // Room to spare goes to the running texts, else to every column the fitter sizes.
            const std::vector<int>& takers = elastic.empty() ? free : elastic;
            int weight = 0;
            for (int s : takers)
                weight += widths[s];
            int left = available - total;
            for (size_t i = 0; i < takers.size(); ++i) {
                const int share =
                    i + 1 == takers.size() ? left : (available - total) * widths[takers[i]] / weight;
                widths[takers[i]] += share;
                left -= share;
            }
        } else if (total > available) {
            // Captions go over two lines first, then running texts give way, no further than their
            // floor; past that the view scrolls.
            int excess = total - available;
            excess -= giveWay(widths, free, excess, [&](int s) { return extents_[s].wrapped; });
            giveWay(widths, elastic, excess, [&](int s) { return extents_[s].floor; });
        }
    }
    const QScopedValueRollback applying(applying_, true);
    for (int s = 0; s < int(widths.size()); ++s) {
        if (widths[s] > 0 && header_->sectionSize(s) != widths[s])
            header_->resizeSection(s, widths[s]);
    }
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    // The viewport still gets events (Destroy at least) while the view's QWidget part deletes its
    // children; by then the view is no item view and must not be called.
    if (qobject_cast<QAbstractItemView*>(watched->parent()) == view_ && watched == view_->viewport()) {
        if (event->type() == QEvent::Resize && fill_) {
            // A header growing a line while widths are being set resizes the viewport: share the
            // width out again once this round is done.
            if (applying_)
                QMetaObject::invokeMethod(this, &ColumnFitter::apply, Qt::QueuedConnection);
            else
                apply();
        }
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            return showElidedToolTip(help->pos(), help->globalPos());
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ColumnFitter::showElidedToolTip(const QPoint& pos, const QPoint& globalPos) {
    const QModelIndex index = view_->indexAt(pos);
    if (index.data(Qt::ToolTipRole).isValid())
        return false;  // the model's own tooltip
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect cell = view_->visualRect(index);
    if (!index.isValid() || text.isEmpty() ||
        view_->fontMetrics().horizontalAdvance(text) <= cell.width() - textMargin(view_)) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(globalPos, text, view_->viewport(), cell);
    return true;
}

}  // namespace qe::ui
