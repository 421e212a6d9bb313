#pragma once

#include "quality/search/LabelFilter.h"

#include <QStringList>

namespace qe {
class Query;
}

namespace qe::quality {

// Readies Q_LoteEntrada for a label search: switches its tagged blocks for the filled filters and
// binds their parameters. The warnings, the focus and the checks that need the database (origin
// values belonging to the reception order) stay with the screen, which runs them first.
class LabelSearch {
public:
    // The label query as stored, every block live.
    static QStringList queryText();

    // The query's block tags, in the order they are switched off.
    static const QStringList& blockTags();

    // Switches every block off, then on and bound for each filled filter, in the screen's order,
    // and binds BLOQUEADO, selecionar and ATIVA_BLOQUEIO_DEVOLUCAO. Returns whether a filter that
    // narrows the search was used (company and warehouse count when positive; the no-line switch
    // and "Etiquetas Ativas" do not). A switched-on date range with a problem is a fault of the
    // caller: std::logic_error, the query left with its blocks off.
    static bool prepare(Query& query, const LabelFilter& filter);
};

}  // namespace qe::quality
