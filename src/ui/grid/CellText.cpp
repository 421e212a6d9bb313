/*
 * Turns one query cell into the text a grid shows, so NULL cells, formatted numbers and the
 * query's own text all take one path.
 */
#include "ui/grid/CellText.h"

#include "ui/NumberFormat.h"

namespace qe::ui {

QString cellText(const Query& query, int row, int column, const QString& displayFormat) {
    if (query.isNull(row, column))
        return {};
    const FieldType type = query.fieldType(column);
    if (type == FieldType::Integer || type == FieldType::Float) {
        if (!displayFormat.isEmpty())
            return formatNumber(query.value(row, column).toDouble(), displayFormat);
        QString text = query.text(row, column);
        // Only floats get the decimal comma: "2.25" becomes "2,25".
        if (type == FieldType::Float)
            text.replace(u'.', u',');
        return text;
    }
    return query.text(row, column);
}

}  // namespace qe::ui
