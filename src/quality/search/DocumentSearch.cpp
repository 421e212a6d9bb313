/*
 * Readies the locked-documents query for opening. prepare checks the filter in the screen's
 * warning order, binding parameters as it goes, and returns the first Problem found; warning turns
 * that Problem into the screen's text. preparePeriod and bindDocument are shared with the returns
 * tab's search, and the date block P_DATA_BLOQUEIO is switched through AtivarBlocosSQL.
 */
#include "quality/search/DocumentSearch.h"

#include "data/Query.h"
#include "data/SqlBlocks.h"
#include "quality/sql/SqlText.h"

namespace qe::quality {

namespace {

const QString kDateBlock = QStringLiteral("P_DATA_BLOQUEIO");

}  // namespace

QStringList DocumentSearch::queryText() {
    return sqlText(QStringLiteral("Qr_Bloqueio_Lote_Entrada"));
}

const QStringList& DocumentSearch::operators() {
    static const QStringList list{QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                  QStringLiteral("Finalizado"), QStringLiteral("=")};
    return list;
}

int DocumentSearch::operatorCode(const QString& operador, const QString& numeroDocumento) {
    // Blank document text means no document condition, whatever operator is chosen: ("Iniciado",
    // "123") gives 1, while ("Iniciado", "  ") gives 4.
    if (numeroDocumento.trimmed().isEmpty()) {
        return 4;
    }
    return int(operators().indexOf(operador));
}

DocumentSearch::Problem DocumentSearch::preparePeriod(Query& query, const DateRange& periodo) {
    // Switched off first, so a range that is off or refused leaves the block off; only the dates'
    // day parts are bound.
    AtivarBlocosSQL(query, {kDateBlock}, false);
    if (!periodo.enabled) {
        return Problem::None;
    }
    switch (periodo.problem()) {
        case DateRange::Problem::StartMissing:
            return Problem::StartMissing;
        case DateRange::Problem::EndMissing:
            return Problem::EndMissing;
        case DateRange::Problem::EndBeforeStart:
            return Problem::EndBeforeStart;
        case DateRange::Problem::None:
            break;
    }
    AtivarBlocosSQL(query, {kDateBlock}, true);
    query.paramByName(QStringLiteral("DATA_BLOQUEIO_INI")).setAsDate(periodo.start.date());
    query.paramByName(QStringLiteral("DATA_BLOQUEIO_FIM")).setAsDate(periodo.end.date());
    return Problem::None;
}

DocumentSearch::Problem DocumentSearch::bindDocument(Query& query, bool documento, const QString& operador,
                                                     const QString& numeroDocumento) {
    const int code = operatorCode(operador, numeroDocumento);
    // Only a checked filter demands text; an unchecked one with text still binds the text and its
    // operator code.
    if (documento && numeroDocumento.trimmed().isEmpty()) {
        return Problem::DocumentMissing;
    }
    query.paramByName(QStringLiteral("OPERACAO")).setAsInteger(code);
    // An empty text is no value at all, as on the server the system was written for.
    if (numeroDocumento.isEmpty()) {
        query.paramByName(QStringLiteral("NUMERO_DOCUMENTO")).setNull(ParamType::Text);
    } else {
        query.paramByName(QStringLiteral("NUMERO_DOCUMENTO")).setAsString(numeroDocumento);
    }
    return Problem::None;
}

DocumentSearch::Problem DocumentSearch::prepare(Query& query, const DocumentFilter& f) {
    // The company is checked before the dates, and the period before the codes are bound, so a
    // DocumentMissing refusal leaves company, sector and reason already bound.
    if (f.empresa == 0) {
        return Problem::CompanyMissing;
    }
    if (const Problem p = preparePeriod(query, f.dataBloqueio); p != Problem::None) {
        return p;
    }
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsNumber(f.empresa);
    query.paramByName(QStringLiteral("CODIGO_SETOR")).setAsNumber(f.setor);
    query.paramByName(QStringLiteral("CODIGO_MOTIVO_BLOQUEIO")).setAsNumber(f.motivo);
    if (const Problem p = bindDocument(query, f.documento, f.operador, f.numeroDocumento);
        p != Problem::None) {
        return p;
    }
    query.paramByName(QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")).setAsInteger(f.ativaBloqueioDevolucao);
    return Problem::None;
}

QString DocumentSearch::warning(Problem problem, const DocumentFilter& f) {
    return warning(problem, f.operador);
}

QString DocumentSearch::warning(Problem problem, const QString& operador) {
    switch (problem) {
        case Problem::None:
            return {};
        case Problem::CompanyMissing:
            return QStringLiteral("Atenção! Informe o campo Empresa!");
        case Problem::StartMissing:
            return QStringLiteral(
                "ATENÇÃO! É necessário informar a Data Bloqueio Inicial. Por favor verifique.");
        case Problem::EndMissing:
            return QStringLiteral(
                "ATENÇÃO! É necessário informar a Data Bloqueio Final. Por favor verifique.");
        case Problem::EndBeforeStart:
            return QStringLiteral(
                "ATENÇÃO! A Data Bloqueio Final deverá ser maior ou igual a Data Bloqueio Inicial. Por favor "
                "verifique.");
        case Problem::DocumentMissing:
            return QStringLiteral("Atenção! Favor informar o documento para a opção \"%1\".").arg(operador);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace qe::quality
