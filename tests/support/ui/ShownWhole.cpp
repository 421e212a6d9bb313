/*
 * Checks whether a view's column is wide enough for its texts: columnTexts reads a column's
 * display strings from the model, and cellTextMargin gives the style's room beside a cell's text.
 * cutTexts then adds that margin to each text's font width and reports the texts wider than the
 * header's section.
 */
#include "support/ui/ShownWhole.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace qe::test {

namespace {

// Tree views keep their column header in header(); any other view is treated as a table.
const QHeaderView* horizontalHeader(const QAbstractItemView& view) {
    if (auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->header();
    return static_cast<const QTableView&>(view).horizontalHeader();
}

}  // namespace

int cellTextMargin(const QAbstractItemView& view) {
    // Twice the focus-frame margin plus one: with a margin of 3 a cell takes 8 pixels beside its
    // text.
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

QStringList cutTexts(const QAbstractItemView& view, int column, const QStringList& texts, int margin) {
    const int width = horizontalHeader(view)->sectionSize(column);
    QStringList cut;
    for (const QString& text : texts) {
        const int needed = view.fontMetrics().horizontalAdvance(text) + margin;
        // Each entry shows the text with the width it needs and the width it has, as in "Total
        // (130 > 120)".
        if (needed > width)
            cut << QStringLiteral("%1 (%2 > %3)").arg(text).arg(needed).arg(width);
    }
    return cut;
}

QStringList columnTexts(const QAbstractItemView& view, int column) {
    QStringList texts;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

}  // namespace qe::test
