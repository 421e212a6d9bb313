/*
 * Edits the searched statement as a list of lines, with the two marker comments as anchors. wrap
 * builds the first version. setCondition replaces the span from the WHERE marker up to the ORDER
 * BY marker. setOrder cuts everything from the ORDER BY marker onward and appends the new order.
 * Both look up markers from the last line backwards, so the last occurrence wins.
 */
#include "dialogs/search/SearchStatement.h"

#include "dialogs/search/SearchCondition.h"

namespace qe {

namespace {

// Returns -1 when no line holds the marker.
int lastLineHolding(const QStringList& lines, const QString& marker) {
    for (int i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains(marker)) {
            return i;
        }
    }
    return -1;
}

QString orderLine(const QString& column) {
    return QStringLiteral("ORDER BY ") + SearchCondition::quoteIdentifier(column);
}

}  // namespace

// wrap("SELECT A FROM T", " A ") gives six lines: the opening SELECT, the caller's text, the
// closing alias, both markers and ORDER BY "A".
QStringList SearchStatement::wrap(const QString& callerSql, const QString& orderField) {
    // The server wants every inline view named.
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(") PESQUISA"),
                      QString::fromLatin1(kWhereMarker), QString::fromLatin1(kOrderMarker)};
    if (!orderField.trimmed().isEmpty()) {
        lines << orderLine(orderField.trimmed());
    }
    return lines;
}

void SearchStatement::setCondition(QStringList& lines, const QString& whereLine) {
    const QString marker = QString::fromLatin1(kWhereMarker);
    int where = lastLineHolding(lines, marker);
    const int order = lastLineHolding(lines, QString::fromLatin1(kOrderMarker));
    // With the WHERE marker at 3, a condition at 4 and the ORDER BY marker at 5, two lines are
    // removed and the marker plus the new condition go back in at 3 and 4. With no WHERE marker,
    // the pair goes before the ORDER BY marker, or at the end.
    if (where >= 0 && order > where) {
        lines.remove(where, order - where);
    } else if (where < 0) {
        where = order >= 0 ? order : lines.size();
    }
    lines.insert(where, marker);
    lines.insert(where + 1, whereLine);
}

// Any condition above the marker is kept; only the order changes.
void SearchStatement::setOrder(QStringList& lines, const QString& column) {
    const int order = lastLineHolding(lines, QString::fromLatin1(kOrderMarker));
    if (order >= 0) {
        lines.erase(lines.begin() + order, lines.end());
    }
    lines << QString::fromLatin1(kOrderMarker) << orderLine(column);
}

}  // namespace qe
