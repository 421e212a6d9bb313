#pragma once

#include <QStringList>

class QAbstractItemView;
class QWidget;

namespace qe::test {

// The room a view's cell takes from its width beside its text (the style's text margins).
int cellTextMargin(const QAbstractItemView& view);

// The texts of `texts` that the view cannot show whole in the column, given the room the column
// takes beside the text (the cell's margins, or a footer's); empty when every one shows whole.
QStringList cutTexts(const QAbstractItemView& view, int column, const QStringList& texts, int margin);

// Every display text of a column of the view's model (top-level rows).
QStringList columnTexts(const QAbstractItemView& view, int column);

}  // namespace qe::test
