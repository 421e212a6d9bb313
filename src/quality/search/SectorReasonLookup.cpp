/*
 * Looks up a responsible-sector or reason code. Both public functions use one helper, which opens
 * a one-off query on dataBase(); they differ only in the statement and the parameter name.
 */
#include "quality/search/SectorReasonLookup.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/sql/SqlText.h"

namespace qe::quality {

namespace {

SectorReasonRow lookUp(const QString& statement, const QString& parameter, qint64 code) {
    Query lookup(dataBase());
    lookup.setSql(sqlText(statement));
    lookup.paramByName(parameter).setAsNumber(code);
    lookup.open();
    SectorReasonRow row;
    // With no row, found stays false and the fields stay empty. TIPO is read only when the
    // statement returns it, so a sector's row keeps it empty.
    if (lookup.isEmpty()) {
        return row;
    }
    row.found = true;
    row.description = lookup.fieldByName(QStringLiteral("DESCRICAO")).asString();
    row.active = lookup.fieldByName(QStringLiteral("ATIVO")).asInteger() != 0;
    if (lookup.hasField(QStringLiteral("TIPO"))) {
        row.tipo = lookup.fieldByName(QStringLiteral("TIPO")).asString();
    }
    return row;
}

}  // namespace

SectorReasonRow lookUpSector(qint64 code) {
    return lookUp(QStringLiteral("DetalheDocumento_Setor"), QStringLiteral("CODIGO_SETOR"), code);
}

SectorReasonRow lookUpReason(qint64 code) {
    return lookUp(QStringLiteral("DetalheDocumento_Motivo"), QStringLiteral("CODIGO_MOTIVO_BLOQUEIO"), code);
}

}  // namespace qe::quality
