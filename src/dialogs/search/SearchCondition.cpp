/*
 * Builds the SQL text of a word search as plain strings. whereLine decides between a LIKE pattern
 * over the column's displayed text and a direct comparison; in both cases the typed value only
 * appears as the :PESQUISA parameter, and boundText prepares the value bound to it. Column names
 * reach SQL only through quoteIdentifier. The helpers map operators and field types to fragments;
 * the pattern and comparison helpers each return an empty string for the operators the other one
 * handles.
 */
#include "dialogs/search/SearchCondition.h"

namespace qe {

namespace {

// The parameter read as text; used by every pattern and by the case-folded comparisons.
const QString kText = QStringLiteral("CAST(:PESQUISA AS VARCHAR)");

// The typed text read as a value of the column's kind. The server's date style is day first, so
// "16/12/2026" reads as a date.
QString typedValue(FieldType type) {
    // Integer and Float both cast to NUMERIC, so "9" < "10" holds by value, where as text it would
    // not.
    switch (type) {
        case FieldType::Integer:
        case FieldType::Float:
            return QStringLiteral("CAST(:PESQUISA AS NUMERIC)");
        case FieldType::DateTime:
            return QStringLiteral("CAST(:PESQUISA AS TIMESTAMP)");
        case FieldType::Boolean:
            return QStringLiteral("CAST(:PESQUISA AS BOOLEAN)");
        case FieldType::Text:
        case FieldType::Unknown:
            break;
    }
    return kText;
}

// Empty for the three pattern operators; whereLine tries the pattern first, so those never reach
// this.
QString comparison(SearchOperator op) {
    switch (op) {
        case SearchOperator::Equal:
            return QStringLiteral("=");
        case SearchOperator::Less:
            return QStringLiteral("<");
        case SearchOperator::LessOrEqual:
            return QStringLiteral("<=");
        case SearchOperator::Greater:
            return QStringLiteral(">");
        case SearchOperator::GreaterOrEqual:
            return QStringLiteral(">=");
        case SearchOperator::NotEqual:
            return QStringLiteral("<>");
        case SearchOperator::StartsWith:
        case SearchOperator::EndsWith:
        case SearchOperator::Contains:
            break;
    }
    return {};
}

// CONCAT rather than || so that an empty text bound as NULL still matches every value.
QString pattern(SearchOperator op) {
    // StartsWith with typed "ab" yields the pattern "ab%". The empty result for the comparison
    // operators is what tells whereLine to build a comparison instead.
    switch (op) {
        case SearchOperator::StartsWith:
            return QStringLiteral("CONCAT(%1, '%')").arg(kText);
        case SearchOperator::EndsWith:
            return QStringLiteral("CONCAT('%', %1)").arg(kText);
        case SearchOperator::Contains:
            return QStringLiteral("CONCAT('%', %1, '%')").arg(kText);
        default:
            return {};
    }
}

}  // namespace

// Example: a"b:c becomes "a""b::c", with the outer quotes added last.
QString SearchCondition::quoteIdentifier(const QString& column) {
    QString name = column;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    name.replace(QLatin1Char(':'), QStringLiteral("::"));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Case is converted before trimming: "  joão " with Upper binds "JOÃO".
QString SearchCondition::boundText(const QString& typed, LetterCase letterCase) {
    switch (letterCase) {
        case LetterCase::Upper:
            return typed.toUpper().trimmed();
        case LetterCase::Lower:
            return typed.toLower().trimmed();
        case LetterCase::Exact:
            break;
    }
    return typed.trimmed();
}

// A date at midnight shows as "16/12/2026"; with a time of 14:05:09 it shows as "16/12/2026
// 14:05:09". Every other kind is cast to VARCHAR as the server writes it.
QString SearchCondition::shownText(const QString& column, FieldType columnType) {
    if (columnType != FieldType::DateTime) {
        return QStringLiteral("CAST(%1 AS VARCHAR)").arg(quoteIdentifier(column));
    }
    const QString stamp = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(quoteIdentifier(column));
    return QStringLiteral(
               "CASE WHEN CAST(%1 AS TIME) = TIME '00:00' THEN TO_CHAR(%1, 'DD/MM/YYYY') "
               "ELSE TO_CHAR(%1, 'DD/MM/YYYY HH24:MI:SS') END")
        .arg(stamp);
}

// Upper with Equal on column NOME gives WHERE UPPER(CAST("NOME" AS VARCHAR)) = CAST(:PESQUISA AS
// VARCHAR).
QString SearchCondition::whereLine(const QString& column, SearchOperator op, LetterCase letterCase,
                                   FieldType columnType) {
    const QString asText = shownText(column, columnType);
    QString expression;
    switch (letterCase) {
        case LetterCase::Upper:
            expression = QStringLiteral("UPPER(%1)").arg(asText);
            break;
        case LetterCase::Lower:
            expression = QStringLiteral("LOWER(%1)").arg(asText);
            break;
        case LetterCase::Exact:
            expression = asText;
            break;
    }
    const QString like = pattern(op);
    if (!like.isEmpty()) {
        // No escape character: a backslash the user types is plain data.
        return QStringLiteral("WHERE %1 LIKE %2 ESCAPE ''").arg(expression, like);
    }
    // Only Exact compares the bare column with the value cast to its kind. The Upper and Lower
    // options compare folded text, so "<" under them orders text, not numbers.
    if (letterCase == LetterCase::Exact) {
        return QStringLiteral("WHERE %1 %2 %3")
            .arg(quoteIdentifier(column), comparison(op), typedValue(columnType));
    }
    return QStringLiteral("WHERE %1 %2 %3").arg(expression, comparison(op), kText);
}

}  // namespace qe
