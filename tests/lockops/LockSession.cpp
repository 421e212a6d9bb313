/*
 * Test helpers that drive the lock operations the way the product's data layer does, each on its
 * own database session. A LockSession fills the key lists of its session's quila.clausula_in
 * through writeKeys or writeLabelKeys, then calls one of the server's lock functions on the same
 * connection, with integers cast to bigint and texts left untyped. The *Text methods build the
 * same calls as one SQL string for sending without waiting. The free functions create test labels,
 * read refusal messages, build key arrays and reduce the lock tables to a comparable snapshot.
 */
#include "LockSession.h"

#include <algorithm>
#include <regex>

namespace qe::test {

namespace {

// Quotes a value as an SQL string literal by doubling each single quote, so d'água becomes
// 'd''água'.
std::string literal(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// The explicit cast matches the CAST(... AS bigint) of the bound versions, so both forms reach the
// same server function.
std::string bigint(long long v) {
    return "CAST(" + std::to_string(v) + " AS bigint)";
}

}  // namespace

void LockSession::writeKeys(int chave, const Keys& keys) {
    // Deleting first makes each call replace list chave wholesale; with no keys the list ends up
    // empty, because unnest of an empty array inserts nothing.
    pg_.exec("DELETE FROM quila.clausula_in WHERE chave = $1", {std::to_string(chave)});
    pg_.exec(
        R"(
            INSERT INTO quila.clausula_in (chave, numero)
            SELECT $1, k FROM unnest(CAST($2 AS numeric[])) WITH ORDINALITY AS x(k, n) ORDER BY n)",
        {std::to_string(chave), arrayText(keys)});
}

// Labels without a current history entry are filtered out, so list 11 can be shorter than list 1,
// and it follows the query's row order, not the order of the labels.
void LockSession::writeLabelKeys(const Keys& labels) {
    writeKeys(1, labels);
    Keys entries;
    for (const auto& row : pg_.query(R"(
        SELECT id_hist_bloqueio_atual FROM quila_pcp.lote_entrada
        WHERE id_lote_entrada = ANY (CAST($1 AS bigint[])) AND id_hist_bloqueio_atual IS NOT NULL)",
                                     {arrayText(labels)})) {
        // row[0] is never null here because the query excludes null history ids.
        entries.push_back(std::stoll(*row[0]));
    }
    writeKeys(11, entries);
}

// Integers go as decimal text and are cast on the server; the four strings stay untyped
// parameters.
void LockSession::lockDialog(const LockDialogCall& call) {
    pg_.exec(
        R"(
        SELECT quila_pcp.bloqueio_executa_bloqueio_desbloqueio($1, CAST($2 AS bigint), CAST($3 AS bigint), $4,
        $5, $6, CAST($7 AS bigint)))",
        {call.tipoOperacao, std::to_string(call.setor), std::to_string(call.motivo), call.numeroDocumento,
         call.observacaoParecer, call.codigoEmpresa, std::to_string(call.tipoOperacaoDocumento)});
}

void LockSession::documentDetails(const DocumentCall& call) {
    pg_.exec(
        R"(
        SELECT quila_pcp.bloqueio_executa_desbloqueio_documento($1, CAST($2 AS bigint), CAST($3 AS bigint),
        $4, $5, $6, $7))",
        {call.tipoOperacao, std::to_string(call.setor), std::to_string(call.motivo), call.numeroDocumento,
         call.parecer, call.observacao, std::to_string(call.documento)});
}

// Takes the same seven arguments as documentDetails but calls the return-release function.
void LockSession::returnRelease(const DocumentCall& call) {
    pg_.exec(
        R"(
        SELECT quila_pcp.bloqueio_executa_liberacao_devolucao($1, CAST($2 AS bigint), CAST($3 AS bigint), $4,
        $5, $6, $7))",
        {call.tipoOperacao, std::to_string(call.setor), std::to_string(call.motivo), call.numeroDocumento,
         call.parecer, call.observacao, std::to_string(call.documento)});
}

std::string LockSession::lockDialogText(const LockDialogCall& call) {
    return "SELECT quila_pcp.bloqueio_executa_bloqueio_desbloqueio(" + literal(call.tipoOperacao) + ", " +
           bigint(call.setor) + ", " + bigint(call.motivo) + ", " + literal(call.numeroDocumento) + ", " +
           literal(call.observacaoParecer) + ", " + literal(call.codigoEmpresa) + ", " +
           bigint(call.tipoOperacaoDocumento) + ")";
}

std::string LockSession::documentDetailsText(const DocumentCall& call) {
    return "SELECT quila_pcp.bloqueio_executa_desbloqueio_documento(" + literal(call.tipoOperacao) + ", " +
           bigint(call.setor) + ", " + bigint(call.motivo) + ", " + literal(call.numeroDocumento) + ", " +
           literal(call.parecer) + ", " + literal(call.observacao) + ", " +
           literal(std::to_string(call.documento)) + ")";
}

// Each new label copies product, warehouse and production date from the existing label with the
// lowest id; if no label exists, nothing is inserted. With first 5000 and count 3, this makes keys
// 5000-5002, boxes LK5000-LK5002 and weights 10, 11 and 12, since the weight cycles through 10 + g
// % 7.
void createLabels(PgConnection& pg, long long first, int count) {
    pg.exec(
        R"(
            INSERT INTO quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
            codigo_almoxarifado, peso, data_producao)
            SELECT CAST($1 AS bigint) + g, 'LK' || (CAST($1 AS bigint) + g), le.sequencial_produto,
            le.codigo_almoxarifado, 10 + g % 7, le.data_producao
            FROM (SELECT * FROM quila_pcp.lote_entrada ORDER BY id_lote_entrada LIMIT 1) le,
            generate_series(0, CAST($2 AS integer) - 1) g)",
        {std::to_string(first), std::to_string(count)});
}

std::optional<long long> changedLabels(const std::string& message) {
    static const std::regex refusal(
        "(\\d[\\d.]*) (?:etiqueta foi alterada|etiquetas foram alteradas) por outro usuário depois da "
        "pesquisa\\. "
        "Nada foi gravado: pesquise novamente e refaça a seleção\\.");
    std::smatch match;
    // regex_search lets the refusal sit inside a longer message.
    if (!std::regex_search(message, match, refusal)) {
        return std::nullopt;
    }
    std::string digits = match[1];
    // Strips thousands separators, so "1.234 etiquetas ..." yields 1234.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    return std::stoll(digits);
}

Keys keyRange(long long first, int count) {
    Keys keys;
    // A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i) {
        keys.push_back(first + i);
    }
    return keys;
}

std::string arrayText(const Keys& keys) {
    // An empty list gives "{}".
    std::string text = "{";
    for (size_t i = 0; i < keys.size(); ++i) {
        text += (i ? "," : "") + std::to_string(keys[i]);
    }
    return text + "}";
}

std::vector<std::optional<std::string>> lockState(PgConnection& pg) {
    // Each subquery aggregates, so exactly one row comes back. The first column is null when there
    // are no lock documents, because md5 of a null aggregate makes the whole concatenation null.
    // The second reads "0 0" on an empty history, and the third is null when there are no labels.
    return pg
        .query(R"(
SELECT (SELECT count(*) || ' ' || md5(string_agg(CAST(b AS text), ';' ORDER BY b.id_bloqueio_lote_entrada))
          FROM quila_pcp.bloqueio_lote_entrada b),
       (SELECT count(*) || ' ' || coalesce(max(id_hist_bloqueio_lote_entrada), 0)
          FROM quila_pcp.hist_bloqueio_lote_entrada),
       (SELECT md5(string_agg(id_lote_entrada || ':' || bloqueado || ':' || coalesce(id_hist_bloqueio_atual, 0), ';'
                              ORDER BY id_lote_entrada))
          FROM quila_pcp.lote_entrada))")
        .front();
}

}  // namespace qe::test
