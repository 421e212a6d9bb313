#pragma once

#include <QStringList>

namespace qe {

class Query;

// Switches the query's tagged optional blocks on (`ativar` true) or off, tag by tag in order.
// A live block reads "/*T(I)*/ ... /*T(F)*/"; a switched-off one "/*T(R) ... T(R)*/" with every
// colon inside doubled, so its parameters disappear. Tags without markers are skipped. The text is
// written back once, which closes the query and re-reads its parameters.
//
// A text whose closing marker comes before its opening marker breaks the rules of the query texts:
// it throws qe::Error naming the tag and leaves the query untouched, so the fault shows when the
// screen is first tried instead of a filter silently left on or off.
void AtivarBlocosSQL(Query& query, const QStringList& tags, bool ativar);

}  // namespace qe
