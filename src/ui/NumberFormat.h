#pragma once

#include <QString>

namespace qe::ui {

// Formats a number by a display pattern as the grids and captions use them, under Brazilian
// conventions (decimal comma, dot between thousands):
//   "0"  a digit always shown        "#"  a digit shown only when significant
//   "."  the decimal point           ","  anywhere in the pattern: group the thousands
//   other characters, and text in quotes, are copied ("Total:,0" gives "Total:1.234");
//   ";"  separates the patterns for positive, negative and zero values.
// Rounds half away from zero on the number's 15 significant digits.
//   formatNumber(1234.5, ",0.000") == "1.234,500"; formatNumber(0, "###,###,##0.00") == "0,00"
QString formatNumber(double value, const QString& pattern);

}  // namespace qe::ui
