/*
 * Builds the label search from a LabelFilter on a query that holds queryText's text. prepare
 * switches every tagged block off, checks the date ranges, then switches on and binds one block
 * per filled filter through the helpers code, text and dates, which each report whether their
 * filter was used. Whether the traceability or SIF filter is on also decides whether the server
 * counts labels per box and how the rows are shaped. The three parameters outside any block are
 * bound last, whatever was filled.
 */
#include "quality/search/LabelSearch.h"

#include "data/Query.h"
#include "data/SqlBlocks.h"
#include "quality/sql/SqlText.h"

#include <stdexcept>

namespace qe::quality {

namespace {

// Switches one block on and binds its parameters; `bind` runs on the re-parsed parameter list.
template <typename Bind>
void activate(Query& query, const QString& tag, Bind bind) {
    // The block is switched on before bind runs, since the parameter bind looks up only exists in
    // the list once its block is live.
    AtivarBlocosSQL(query, {tag}, true);
    bind(query);
}

void activate(Query& query, const QString& tag) {
    AtivarBlocosSQL(query, {tag}, true);
}

// A code filter: on when the typed code is positive; codes travel as numbers.
bool code(Query& query, const QString& tag, const QString& param, qint64 value) {
    // Zero and negative codes both read as an empty box: an edtEmpresa of 0 or -5 leaves P_EMPRESA
    // off and returns false.
    if (value <= 0) {
        return false;
    }
    activate(query, tag, [&](Query& q) { q.paramByName(param).setAsNumber(value); });
    return true;
}

// trimFirst only decides whether blanks alone count as empty; the bound value is always the
// untrimmed text. With trimFirst, "  " stays off and " AB" binds " AB"; without it, "  " switches
// the block on and binds two blanks.
bool text(Query& query, const QString& tag, const QString& param, const QString& value, bool trimFirst) {
    if ((trimFirst ? value.trimmed() : value).isEmpty()) {
        return false;
    }
    activate(query, tag, [&](Query& q) { q.paramByName(param).setAsString(value); });
    return true;
}

enum class DateKind { Date, DateTime };

// Binds PREFIX_INI and PREFIX_FIM. For DateKind::Date only the date parts are bound, so any time
// of day held in the range is dropped; DateTime binds both full values.
bool dates(Query& query, const QString& tag, const QString& prefix, const DateRange& range, DateKind kind) {
    if (!range.enabled) {
        return false;
    }
    activate(query, tag, [&](Query& q) {
        Param& start = q.paramByName(prefix + QStringLiteral("_INI"));
        Param& end = q.paramByName(prefix + QStringLiteral("_FIM"));
        if (kind == DateKind::Date) {
            start.setAsDate(range.start.date());
            end.setAsDate(range.end.date());
        } else {
            start.setAsDateTime(range.start);
            end.setAsDateTime(range.end);
        }
    });
    return true;
}

// Disabled ranges are not checked, so a range with bad dates passes while its box is unticked.
// prepare calls this after switching every block off and before switching any on, which is why a
// throw leaves them all off.
void checkDates(const LabelFilter& f) {
    for (const DateRange* range : {&f.dataBloqueio, &f.dataProducao, &f.dataEmbalagem, &f.dataAbate}) {
        if (range->enabled && range->problem() != DateRange::Problem::None) {
            throw std::logic_error("a date range is switched on without valid dates");
        }
    }
}

}  // namespace

QStringList LabelSearch::queryText() {
    return sqlText(QStringLiteral("Q_LoteEntrada"));
}

// A function-local static, so the list is built once and the reference stays valid for every
// caller.
const QStringList& LabelSearch::blockTags() {
    static const QStringList tags{
        QStringLiteral("P_DATA_BLOQUEIO"),
        QStringLiteral("P_DATA_PRODUCAO"),
        QStringLiteral("P_DATA_EMBALAGEM"),
        QStringLiteral("P_DATA_ABATE"),
        QStringLiteral("P_CAMARA"),
        QStringLiteral("P_ENDERECO"),
        QStringLiteral("P_PALLET"),
        QStringLiteral("P_ORDEM_PRODUCAO"),
        QStringLiteral("P_ORDEM_VENDA"),
        QStringLiteral("P_DESTINO"),
        QStringLiteral("P_RASTREABILIDADE"),
        QStringLiteral("P_SIF"),
        QStringLiteral("P_ETIQUETA"),
        QStringLiteral("P_PRODUTO"),
        QStringLiteral("P_RECEPCAO"),
        QStringLiteral("P_BO"),
        QStringLiteral("P_EMPRESA"),
        QStringLiteral("P_ALMOXARIFADO"),
        QStringLiteral("P_LINHA_PRODUCAO"),
        QStringLiteral("P_SEM_LINHA_PRODUCAO"),
        QStringLiteral("P_ETIQUETAS_ATIVAS"),
        QStringLiteral("P_ORDEM_RECEBIMENTO"),
        QStringLiteral("P_ID_RASTREIO_ORIGEM"),
        QStringLiteral("P_DOCUMENTO_ORIGEM"),
        QStringLiteral("P_LOTE_ORIGEM"),
        QStringLiteral("P_SIF_ORIGEM"),
        QStringLiteral("P_LISTA_CAIXAS"),
        QStringLiteral("P_CONTAGEM_CAIXA"),
    };
    return tags;
}

bool LabelSearch::prepare(Query& query, const LabelFilter& f) {
    // Switching everything off first clears the blocks a previous search left on in the same
    // query.
    AtivarBlocosSQL(query, blockTags(), false);
    checkDates(f);
    bool used = false;

    used |= text(query, QStringLiteral("P_ETIQUETA"), QStringLiteral("NUMERO_CAIXA"), f.etiqueta, true);
    // Unlike the codes, any nonzero list key switches the box-list block on, and it counts as a
    // used filter.
    if (f.chaveListaCaixas != 0) {
        activate(query, QStringLiteral("P_LISTA_CAIXAS"), [&](Query& q) {
            q.paramByName(QStringLiteral("CHAVE_LISTA_CAIXAS")).setAsInteger(f.chaveListaCaixas);
        });
        used = true;
    }

    used |= dates(query, QStringLiteral("P_DATA_BLOQUEIO"), QStringLiteral("DATA_BLOQUEIO"), f.dataBloqueio,
                  DateKind::Date);
    used |= dates(query, QStringLiteral("P_DATA_PRODUCAO"), QStringLiteral("DATA_PRODUCAO"), f.dataProducao,
                  DateKind::Date);
    used |= dates(query, QStringLiteral("P_DATA_EMBALAGEM"), QStringLiteral("DATA_EMBALAGEM"),
                  f.dataEmbalagem, DateKind::DateTime);
    used |= dates(query, QStringLiteral("P_DATA_ABATE"), QStringLiteral("DATA_ABATE"), f.dataAbate,
                  DateKind::Date);

    used |= code(query, QStringLiteral("P_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"), f.empresa);
    used |=
        code(query, QStringLiteral("P_ALMOXARIFADO"), QStringLiteral("CODIGO_ALMOXARIFADO"), f.almoxarifado);
    // With the no-line box ticked the typed line is ignored, and the no-line block does not count
    // as a used filter.
    if (!f.somenteProdutosSemLinha) {
        used |= code(query, QStringLiteral("P_LINHA_PRODUCAO"), QStringLiteral("ID_LINHA_PRODUCAO"),
                     f.linhaProducao);
    } else {
        activate(query, QStringLiteral("P_SEM_LINHA_PRODUCAO"));
    }
    used |= code(query, QStringLiteral("P_CAMARA"), QStringLiteral("ID_CAMARA"), f.camara);
    used |= code(query, QStringLiteral("P_ENDERECO"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), f.endereco);
    used |= code(query, QStringLiteral("P_PALLET"), QStringLiteral("ID_PALLET"), f.pallet);
    used |= code(query, QStringLiteral("P_ORDEM_PRODUCAO"), QStringLiteral("ID_TABELA_PCP"), f.ordemProducao);
    used |= code(query, QStringLiteral("P_ORDEM_VENDA"), QStringLiteral("ID_ORDEM_VENDA"), f.ordemVenda);
    used |= code(query, QStringLiteral("P_DESTINO"), QStringLiteral("ID_DESTINO_ABATE"), f.destino);
    used |= code(query, QStringLiteral("P_PRODUTO"), QStringLiteral("CODIGO_PRODUTO"), f.produto);
    // These two filter the computed columns, after the count of labels per box (both always bound).
    const bool outerFilters = text(query, QStringLiteral("P_RASTREABILIDADE"),
                                   QStringLiteral("RASTREABILIDADE"), f.rastreabilidade, true) |
                              text(query, QStringLiteral("P_SIF"), QStringLiteral("SIF"), f.sif, true);
    // The two text calls are joined with a plain |, so both are evaluated and SIF is bound even
    // when the traceability filter is already on; || would skip it.
    used |= outerFilters;
    used |= code(query, QStringLiteral("P_RECEPCAO"), QStringLiteral("ID_RECEPCAO_PRODUTO"), f.recepcao);
    used |= code(query, QStringLiteral("P_BO"), QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), f.bo);
    // Only situacaoEtiquetas 0 restricts the search to active labels; 1 ("Todas") leaves the block
    // off. Neither case counts as a used filter.
    if (f.situacaoEtiquetas == 0) {
        activate(query, QStringLiteral("P_ETIQUETAS_ATIVAS"));
    }

    used |= code(query, QStringLiteral("P_ORDEM_RECEBIMENTO"), QStringLiteral("ID_RECEPCAO_ORIGEM"),
                 f.ordemRecebimento);
    used |= code(query, QStringLiteral("P_ID_RASTREIO_ORIGEM"), QStringLiteral("ID_RASTREIO_ORIGEM"),
                 f.rastreioOrigem);
    used |= text(query, QStringLiteral("P_DOCUMENTO_ORIGEM"), QStringLiteral("DOCUMENTO_ORIGEM"),
                 f.documentoOrigem, false);
    used |= text(query, QStringLiteral("P_LOTE_ORIGEM"), QStringLiteral("LOTE_ORIGEM"), f.loteOrigem, false);
    // The origin SIF is a number in the filter but is bound as text, and only when positive: 1234
    // binds "1234".
    if (f.sifOrigem > 0) {
        used |= text(query, QStringLiteral("P_SIF_ORIGEM"), QStringLiteral("SIF_ORIGEM"),
                     QString::number(f.sifOrigem), false);
    }

    // The server streams the rows unordered and the workstation orders them and counts the labels
    // per box. A filter on the traceability code or the SIF drops rows after the count, which
    // still covers them: then the server counts.
    if (outerFilters) {
        activate(query, QStringLiteral("P_CONTAGEM_CAIXA"));
    }
    // The rows are sorted by CODIGO_PRODUTO then DATA_PRODUCAO. With outer filters the count and
    // box fields are given empty, so the workstation does not count; otherwise it counts
    // QUANTIDADE_ETIQUETA per NUMERO_CAIXA.
    query.setShaping({{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DATA_PRODUCAO")},
                      outerFilters ? QString() : QStringLiteral("QUANTIDADE_ETIQUETA"),
                      outerFilters ? QString() : QStringLiteral("NUMERO_CAIXA")});

    // These are bound whatever filters are filled, so they must exist with every block off.
    // situacao 0, 1 or 2 travels as 0.0, 1.0 or 2.0.
    query.paramByName(QStringLiteral("BLOQUEADO")).setAsFloat(double(f.situacao));
    query.paramByName(QStringLiteral("selecionar")).setAsInteger(f.selecionar);
    query.paramByName(QStringLiteral("ATIVA_BLOQUEIO_DEVOLUCAO")).setAsInteger(f.ativaBloqueioDevolucao);
    return used;
}

}  // namespace qe::quality
