/*
 * Rewrites a query's SQL text by swapping marker pairs. For each tag it finds the opening and
 * closing markers of the state being left and turns that span into the other state's markers. It
 * also doubles or undoes the colons inside the span, and repeats until no opening marker of that
 * state remains. The edits go to a local copy that is assigned back to the query once, after all
 * tags.
 */
#include "data/SqlBlocks.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"

namespace qe {

void AtivarBlocosSQL(Query& query, const QStringList& tags, bool ativar) {
    QString text = query.sqlText();
    for (const QString& tag : tags) {
        const QString live = QStringLiteral("/*") + tag + QStringLiteral("(I)*/");
        const QString liveEnd = QStringLiteral("/*") + tag + QStringLiteral("(F)*/");
        const QString off = QStringLiteral("/*") + tag + QStringLiteral("(R)");
        const QString offEnd = tag + QStringLiteral("(R)*/");
        const QString& a = ativar ? off : live;
        const QString& b = ativar ? offEnd : liveEnd;
        const QString& c = ativar ? live : off;
        const QString& d = ativar ? liveEnd : offEnd;
        // Switching off turns ":cod" inside a block into "::cod"; switching on turns "::cod" back
        // into ":cod".
        const QString colonFrom = ativar ? QStringLiteral("::") : QStringLiteral(":");
        const QString colonTo = ativar ? QStringLiteral(":") : QStringLiteral("::");
        // Each pass turns the first A into C, which holds no A: the loop ends once none is left.
        for (;;) {
            const qsizetype p1 = text.indexOf(a);
            const qsizetype p2 = text.indexOf(b);
            if (p1 < 0 || p2 < 0) {
                break;
            }
            if (p2 < p1 + a.size()) {
                throw Error(QStringLiteral("Bloco SQL \"%1\" malformado: o marcador final precede o inicial.")
                                .arg(tag));
            }
            // end is one past the closing marker, so the rewritten block includes both markers.
            const qsizetype end = p2 + b.size();
            QString block = text.mid(p1, end - p1);
            block = SubstituirTexto(block, a, c);
            block = SubstituirTexto(block, b, d);
            block = SubstituirTexto(block, colonFrom, colonTo);
            text = text.left(p1) + block + text.mid(end);
        }
    }
    query.setSqlText(text);
}

}  // namespace qe
