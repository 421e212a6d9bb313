/*
 * Turns the text typed into the label input into a box or pallet reference and readies the query
 * that finds its label. parse must build the reference first; prepareLookup then picks the
 * statement and its parameter by the kind parse chose.
 */
#include "quality/search/LabelReference.h"

#include "data/Query.h"
#include "quality/sql/SqlText.h"

#include <stdexcept>

namespace qe::quality {

LabelReference LabelReference::parse(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        throw std::invalid_argument("an empty label input has no reference");
    }
    // Only a capital P marks a pallet: a small p is part of a box number.
    if (trimmed.startsWith(QLatin1Char('P'))) {
        return LabelReference(Kind::Pallet, trimmed.mid(1));
    }
    // A box number keeps the untrimmed text, so its blanks are bound too: " 123 " stays " 123 ",
    // while " P45 " becomes pallet "45".
    return LabelReference(Kind::BoxNumber, typed);
}

void LabelReference::prepareLookup(Query& lookup) const {
    if (isPallet()) {
        lookup.setSql(sqlText(QStringLiteral("Q_EtiquetaPallet")));
        lookup.paramByName(QStringLiteral("ID_PALLET")).setAsString(key_);
    } else {
        lookup.setSql(sqlText(QStringLiteral("Q_EtiquetaCaixa")));
        lookup.paramByName(QStringLiteral("NUMERO_CAIXA")).setAsString(key_);
    }
}

}  // namespace qe::quality
