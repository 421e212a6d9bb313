/*
 * Prepares the returns query and checks the order and bulletin codes typed on the returns tab.
 * prepare hands the period and document checks to DocumentSearch and stops at the first problem,
 * so a refused search leaves the later parameters unbound. Each check function opens its own
 * lookup on dataBase() and returns either a refusal or a description. The two search functions
 * write the other box's code into dialog statements through SqlText.
 */
#include "quality/search/ReturnSearch.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/sql/SqlText.h"

namespace qe::quality {

QStringList ReturnSearch::queryText() {
    return sqlText(QStringLiteral("Qr_Bloqueio_Devolucao"));
}

ReturnSearch::Problem ReturnSearch::prepare(Query& query, const ReturnFilter& f) {
    // The company is checked first, so a search without one is refused before the period is
    // touched.
    if (f.empresa == 0) {
        return Problem::CompanyMissing;
    }
    if (const Problem p = DocumentSearch::preparePeriod(query, f.periodo); p != Problem::None) {
        return p;
    }
    query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsNumber(f.empresa);
    // The bulletin and order are bound even when 0, which the filter reads as every bulletin or
    // order.
    query.paramByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).setAsNumber(f.bo);
    query.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsNumber(f.pedido);
    // The box turns what is typed into upper case; the comparison itself is case-sensitive.
    if (const Problem p =
            DocumentSearch::bindDocument(query, f.documento, f.operador, f.numeroDocumento.toUpper());
        p != Problem::None) {
        return p;
    }
    query.paramByName(QStringLiteral("SITUACAO")).setAsInteger(f.situacao);
    return Problem::None;
}

QString ReturnSearch::warning(Problem problem, const ReturnFilter& f) {
    return DocumentSearch::warning(problem, f.operador);
}

namespace {

// The description shown for an empty box.
const QString kTodos = QStringLiteral("<Todos>");

}  // namespace

ReturnCodeCheck checkReturnOrder(qint64 pedido, qint64 bo, const QString& boText) {
    // A 0 order is an empty box: it passes with no database access.
    if (pedido == 0) {
        return {{}, kTodos};
    }
    Query lookup(dataBase());
    lookup.setSql(sqlText(QStringLiteral("ValidacaoPedidoDevolucao")));
    lookup.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsNumber(pedido);
    lookup.open();
    if (lookup.isEmpty()) {
        return {QStringLiteral("Pedido inválido ou não cadastrado."), {}};
    }
    const QString order = QString::number(pedido);
    const QString key = QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV");
    // Only the row fieldByName reads is checked for an empty bulletin.
    if (lookup.fieldByName(key).asString().trimmed().isEmpty()) {
        return {QStringLiteral("Pedido %1 não pertence a um Boletim de Ocorrência.").arg(order), {}};
    }
    // An order with several bulletins has one row each: the typed bulletin may be any of them,
    // whichever row the server happens to send first.
    bool matches = bo == 0;
    for (int r = 0; r < lookup.recordCount() && !matches; ++r) {
        matches = lookup.value(r, lookup.fieldIndex(key)).toInt64() == bo;
    }
    if (!matches) {
        return {QStringLiteral("Pedido %1 não pertence ao Boletim de Ocorrência %2.").arg(order, boText), {}};
    }
    return {{}, lookup.fieldByName(QStringLiteral("DESCRICAO")).asString()};
}

ReturnCodeCheck checkReturnBulletin(qint64 bo, qint64 pedido, const QString& pedidoText) {
    if (bo == 0) {
        return {{}, kTodos};
    }
    Query lookup(dataBase());
    lookup.setSql(sqlText(QStringLiteral("ValidacaoBODevolucao")));
    lookup.paramByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV")).setAsNumber(bo);
    lookup.open();
    if (lookup.isEmpty()) {
        return {QStringLiteral("Boletim de Ocorrência inválido ou não cadastrado."), {}};
    }
    const QString description = lookup.fieldByName(QStringLiteral("DESCRICAO")).asString();
    // A bulletin without an order belongs to no order: its empty order reads 0.
    if (pedido != 0 && lookup.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger() != pedido) {
        return {QStringLiteral("Boletim de Ocorrência %1 não pertence ao Pedido %2.")
                    .arg(description, pedidoText),
                {}};
    }
    // The physical-return type is checked after ownership, so a bulletin of another order gets the
    // ownership refusal even when it is not a physical return.
    if (lookup.fieldByName(QStringLiteral("GERA_RECEPCAO_FISICA")).asInteger() == 0) {
        return {
            QStringLiteral("Boletim de Ocorrência %1 não é do tipo de Devolução Física.").arg(description),
            {}};
    }
    return {{}, description};
}

QString returnOrderSearch(qint64 bo) {
    // A negative code is written in parentheses by SqlText::number.
    return SqlText(QStringLiteral("PesquisaPedidoDevolucao")).number(QStringLiteral("BO"), bo).text();
}

QString returnBulletinSearch(qint64 pedido) {
    return SqlText(QStringLiteral("PesquisaBODevolucao")).number(QStringLiteral("PEDIDO"), pedido).text();
}

}  // namespace qe::quality
