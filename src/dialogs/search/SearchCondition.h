#pragma once

#include "data/Query.h"

#include <QString>

namespace qe {

// Operators of the search, in the order the operator list shows them.
enum class SearchOperator {
    StartsWith,  // "Iniciado"
    EndsWith,    // "Finalizado"
    Contains,    // "Contendo"
    Equal,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    NotEqual,
};

// How the search treats letter case.
enum class LetterCase {
    Upper,  // "&Maiúsculas"
    Lower,  // "Mi&núsculas"
    Exact,  // "&Idêntico"
};

// The WHERE line of a word search over the columns of the wrapped query. The typed text only
// ever travels as the parameter :PESQUISA; the column name is always a quoted identifier.
class SearchCondition {
public:
    static constexpr const char* kParameter = "PESQUISA";

    // The column as a quoted identifier: embedded double quotes doubled, and colons doubled so
    // the parameter scanner reads them as literal colons.
    static QString quoteIdentifier(const QString& column);

    // The text as it is bound: case converted by the option, then trimmed.
    static QString boundText(const QString& typed, LetterCase letterCase);

    // The column as the list shows it, as text: numbers as the server writes them, dates
    // "dd/mm/yyyy" with " hh:mm:ss" when they have a time.
    static QString shownText(const QString& column, FieldType columnType);

    // "WHERE <column expression> <operator> <parameter expression>". The pattern operators always
    // match the column as the list shows it (numbers and dates can be searched by their digits), and the
    // user's % and _ act as wildcards. Exact comparisons read the text as a value of the column's
    // kind, so "<" on a number column compares numbers.
    static QString whereLine(const QString& column, SearchOperator op, LetterCase letterCase,
                             FieldType columnType);
};

}  // namespace qe
