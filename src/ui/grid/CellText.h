#pragma once

#include "data/Query.h"

#include <QString>

namespace qe::ui {

// The text of one cell as a grid shows it: numbers under the display format (Brazilian separators),
// numbers without one with a decimal comma, dates dd/mm/yyyy with the time unless midnight, "" for NULL.
QString cellText(const Query& query, int row, int column, const QString& displayFormat);

}  // namespace qe::ui
