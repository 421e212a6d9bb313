#pragma once

#include <QString>
#include <QStringList>

namespace qe {

// The text the search dialog runs: the caller's SELECT wrapped as an inline view, followed by
// two markers. A search puts its condition right after the WHERE marker, a sort replaces what
// follows the ORDER BY marker, so each keeps the other's line.
class SearchStatement {
public:
    static constexpr const char* kWhereMarker = "/* Clausula WHERE */";
    static constexpr const char* kOrderMarker = "/* Clausula ORDER BY */";

    // The caller's text stays one line, unchanged; orderField (trimmed) adds an order line when
    // it is not empty.
    static QStringList wrap(const QString& callerSql, const QString& orderField);

    // Replaces the previous condition, if any, by this one.
    static void setCondition(QStringList& lines, const QString& whereLine);

    // Drops the previous order and orders by the column, ascending.
    static void setOrder(QStringList& lines, const QString& column);
};

}  // namespace qe
