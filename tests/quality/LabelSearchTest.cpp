/*
 * Tests that LabelSearch's statement, bound by LabelSearch::prepare, returns exactly the labels
 * each LabelFilter field names. Each result is checked against ids picked by independent SQL over
 * the same tables. The fixture's open sets the text from queryText, lets prepare bind the filter
 * and report whether anything narrows the search, then opens the query. search and texts read the
 * id column, or one text column keyed by id, from that result. Tests that add rows do so through
 * scratch().exec and insertLabel before computing their expectations, so the new rows are counted
 * on both sides.
 */
#include "LabelDatabaseTest.h"
#include "quality/search/LabelSearch.h"

#include <QDateTime>

#include <functional>
#include <map>

namespace qe::quality {
namespace {

// Label ids of warehouse 101 (company 1) that meet an independent condition on "le".
const std::string kWarehouse101 =
    "select le.id_lote_entrada from quila_pcp.lote_entrada le where le.codigo_almoxarifado = 101 and ";

const std::string kNotDeboned =
    "not exists (select 1 from quila_pec.pesagem_desossa pd where pd.id_lote_entrada = le.id_lote_entrada)";

class LabelSearchTest : public test::LabelDatabaseTest {
protected:
    // Company 1, warehouse 101, every situation, every label.
    static LabelFilter warehouse101() {
        LabelFilter f;
        f.empresa = 1;
        f.almoxarifado = 101;
        // The filter cases below show the meaning of these codes. situacao 0 keeps le.bloqueado =
        // 0 and situacao 1 keeps le.bloqueado = 1, so 2 applies neither. situacaoEtiquetas 0 keeps
        // only active labels, and 1 does not restrict.
        f.situacao = 2;
        f.situacaoEtiquetas = 1;
        return f;
    }

    // prepare works on a query that already holds queryText. used, when given, receives prepare's
    // report of whether a narrowing filter was bound.
    void open(Query& q, const LabelFilter& f, bool* used = nullptr) {
        q.setSql(LabelSearch::queryText());
        const bool u = LabelSearch::prepare(q, f);
        if (used) {
            *used = u;
        }
        q.open();
    }

    // The ids come back as a std::set, so row order plays no part in any comparison.
    std::set<qint64> search(const LabelFilter& f) {
        Query q(db());
        open(q, f);
        return column(q, QStringLiteral("ID_LOTE_ENTRADA"));
    }

    // A text column of the result, by label id.
    std::map<qint64, QString> texts(const LabelFilter& f, const QString& name) {
        Query q(db());
        open(q, f);
        std::map<qint64, QString> values;
        const int id = q.fieldIndex(QStringLiteral("ID_LOTE_ENTRADA"));
        const int c = q.fieldIndex(name);
        for (int r = 0; r < q.recordCount(); ++r) {
            // Null cells become the text "<null>", so a null can be told from an empty string. The
            // status test compares against "<null>" directly.
            values[q.value(r, id).toInt64()] = q.isNull(r, c) ? QStringLiteral("<null>") : q.text(r, c);
        }
        return values;
    }

    // The condition is wrapped in parentheses so that an "or" inside it cannot escape the
    // warehouse 101 restriction of kWarehouse101.
    std::set<qint64> expected(const std::string& condition) {
        return idsOf(kWarehouse101 + "(" + condition + ")");
    }

    // Inserts an unlocked, active label into warehouse 101, like its first label, then applies the
    // changes; returns its id.
    qint64 insertLabel(qint64 id, const std::string& box, const std::string& changes = "") {
        // The insert copies the product, warehouse, line, production date and weight of warehouse
        // 101's lowest-id label. Every other column takes the table default. changes is a raw SET
        // list applied by a separate update, and both it and box are pasted into the SQL as text.
        const std::string key = std::to_string(id);
        scratch().exec(
            R"(
            insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                                                codigo_almoxarifado, id_linha_producao, data_producao, peso)
            select )" +
            key + ", '" + box +
            R"(', sequencial_produto, codigo_almoxarifado, id_linha_producao, data_producao, peso
              from quila_pcp.lote_entrada
             where id_lote_entrada = (select min(id_lote_entrada) from quila_pcp.lote_entrada
                                       where codigo_almoxarifado = 101))");
        if (!changes.empty()) {
            scratch().exec("update quila_pcp.lote_entrada set " + changes +
                           " where id_lote_entrada = " + key);
        }
        return id;
    }
};

struct FilterCase {
    const char* name;
    // Sets one or more filter fields. The second argument is the picked value as text, or empty
    // when pick is null.
    std::function<void(LabelFilter&, const std::string&)> apply;
    const char* pick;       // a value the demo holds in warehouse 101, or null
    const char* condition;  // on "le"; $V stands for the picked value
};

// Replaces each "$V" with value. For example, "le.id_pallet = $V" with "7" gives "le.id_pallet =
// 7". Text values are quoted by the condition itself, as in '$V'.
std::string replaced(std::string text, const std::string& value) {
    for (auto at = text.find("$V"); at != std::string::npos; at = text.find("$V")) {
        text.replace(at, 2, value);
    }
    return text;
}

// Builds, by joining string literals, "select max(expr) from quila_pcp.lote_entrada le <from>
// where le.codigo_almoxarifado = 101". max gives one value found in warehouse 101, and from is an
// optional join. Both arguments must be string literals.
#define PICK_101(expr, from) \
    "select max(" expr ") from quila_pcp.lote_entrada le " from " where le.codigo_almoxarifado = 101"

TEST_F(LabelSearchTest, EachFilterReturnsExactlyTheLabelsItNames) {
    const std::vector<FilterCase> cases{
        {"Desbloqueados", [](LabelFilter& f, auto&) { f.situacao = 0; }, nullptr, "le.bloqueado = 0"},
        {"Bloqueados", [](LabelFilter& f, auto&) { f.situacao = 1; }, nullptr, "le.bloqueado = 1"},
        {"Etiquetas Ativas", [](LabelFilter& f, auto&) { f.situacaoEtiquetas = 0; }, nullptr,
         R"(
             le.expedido = 0 and le.cancelado = 0 and not exists (select 1 from quila_pec.pesagem_desossa pd
             where pd.id_lote_entrada = le.id_lote_entrada))"},
        {"linha", [](LabelFilter& f, auto& v) { f.linhaProducao = std::stoll(v); },
         PICK_101("le.id_linha_producao", ""), "le.id_linha_producao = $V"},
        {"somente sem linha ignora a linha",
         [](LabelFilter& f, auto& v) {
             // somenteProdutosSemLinha wins over the line: even with a line set, the expected
             // labels are those with id_linha_producao null.
             f.linhaProducao = std::stoll(v);
             f.somenteProdutosSemLinha = true;
         },
         PICK_101("le.id_linha_producao", ""), "le.id_linha_producao is null"},
        {"câmara", [](LabelFilter& f, auto& v) { f.camara = std::stoll(v); }, PICK_101("le.id_camara", ""),
         "le.id_camara = $V"},
        {"endereço", [](LabelFilter& f, auto& v) { f.endereco = std::stoll(v); },
         PICK_101("le.id_endereco_almoxarifado", ""), "le.id_endereco_almoxarifado = $V"},
        {"pallet", [](LabelFilter& f, auto& v) { f.pallet = std::stoll(v); }, PICK_101("le.id_pallet", ""),
         "le.id_pallet = $V"},
        {"ordem de produção", [](LabelFilter& f, auto& v) { f.ordemProducao = std::stoll(v); },
         PICK_101("le.id_tabela_pcp", ""), "le.id_tabela_pcp = $V"},
        {"ordem de venda", [](LabelFilter& f, auto& v) { f.ordemVenda = std::stoll(v); },
         PICK_101("le.id_ordem_venda", ""), "le.id_ordem_venda = $V"},
        {"mercado destino", [](LabelFilter& f, auto& v) { f.destino = std::stoll(v); },
         PICK_101("ov.id_destino_abate",
                  "join quila_ven.ordem_venda ov on ov.id_ordem_venda = le.id_ordem_venda"),
         R"(
             le.id_ordem_venda in (select id_ordem_venda from quila_ven.ordem_venda where id_destino_abate =
             $V))"},
        {"produto", [](LabelFilter& f, auto& v) { f.produto = std::stoll(v); },
         PICK_101("p.codigo_produto",
                  "join quila_ven.produto p on p.sequencial_produto = le.sequencial_produto"),
         R"(
             le.sequencial_produto in (select sequencial_produto from quila_ven.produto where codigo_produto =
             $V))"},
        {"recepção", [](LabelFilter& f, auto& v) { f.recepcao = std::stoll(v); },
         PICK_101("ip.id_recepcao_produto",
                  R"(
             join quila_ven.item_recepcao_produto ip
             on ip.id_item_recepcao_produto = le.id_item_recepcao_produto)"),
         R"(
             le.id_item_recepcao_produto in (select id_item_recepcao_produto from
             quila_ven.item_recepcao_produto where id_recepcao_produto = $V))"},
        {"B.O.", [](LabelFilter& f, auto& v) { f.bo = std::stoll(v); },
         PICK_101("ld.id_boletim_ocorrencia_dev",
                  R"(
             join quila_ven.item_lote_devolucao il on il.id_item_lote_devolucao = le.id_item_lote_devolucao
             join quila_ven.lote_devolucao ld on ld.id_lote_devolucao = il.id_lote_devolucao)"),
         R"(
             le.id_item_lote_devolucao in (select il.id_item_lote_devolucao from quila_ven.item_lote_devolucao
             il join quila_ven.lote_devolucao ld on ld.id_lote_devolucao = il.id_lote_devolucao
             where ld.id_boletim_ocorrencia_dev = $V))"},
        {"ordem de recebimento", [](LabelFilter& f, auto& v) { f.ordemRecebimento = std::stoll(v); },
         PICK_101("le.id_recepcao_origem", ""), "le.id_recepcao_origem = $V"},
        {"rastreio origem", [](LabelFilter& f, auto& v) { f.rastreioOrigem = std::stoll(v); },
         PICK_101("le.id_rastreio_origem", ""), "le.id_rastreio_origem = $V"},
        {"documento origem", [](LabelFilter& f, auto& v) { f.documentoOrigem = QString::fromStdString(v); },
         PICK_101("ir.documento",
                  R"(
             join quila_pcp.recepcao_item_rastreado ir
             on ir.id_recepcao_item_rastreado = le.id_rastreio_origem)"),
         R"(
             le.id_rastreio_origem in (select id_recepcao_item_rastreado from quila_pcp.recepcao_item_rastreado
             where documento = '$V'))"},
        {"lote origem", [](LabelFilter& f, auto& v) { f.loteOrigem = QString::fromStdString(v); },
         PICK_101("ir.lote",
                  R"(
             join quila_pcp.recepcao_item_rastreado ir
             on ir.id_recepcao_item_rastreado = le.id_rastreio_origem)"),
         R"(
             le.id_rastreio_origem in (select id_recepcao_item_rastreado from quila_pcp.recepcao_item_rastreado
             where lote = '$V'))"},
        {"SIF origem", [](LabelFilter& f, auto& v) { f.sifOrigem = std::stoll(v); },
         PICK_101("ir.sif",
                  R"(
             join quila_pcp.recepcao_item_rastreado ir
             on ir.id_recepcao_item_rastreado = le.id_rastreio_origem)"),
         R"(
             le.id_rastreio_origem in (select id_recepcao_item_rastreado from quila_pcp.recepcao_item_rastreado
             where sif = '$V'))"},
        {"etiqueta", [](LabelFilter& f, auto& v) { f.etiqueta = QString::fromStdString(v); },
         PICK_101("le.numero_caixa", ""), "le.numero_caixa = '$V'"},
        {"combinação: câmara, linha, desbloqueadas e ativas",
         [](LabelFilter& f, auto&) {
             // This case uses fixed codes 1 for the câmara and the line, so the demo must hold
             // such active, unlocked labels for want to be non-empty.
             f.camara = 1;
             f.linhaProducao = 1;
             f.situacao = 0;
             f.situacaoEtiquetas = 0;
         },
         nullptr,
         R"(
             le.id_camara = 1 and le.id_linha_producao = 1 and le.bloqueado = 0 and le.expedido = 0
             and le.cancelado = 0 and not exists (select 1 from quila_pec.pesagem_desossa pd
             where pd.id_lote_entrada = le.id_lote_entrada))"},
    };
    // The unfiltered search must equal every warehouse 101 label, the "true" condition. This is
    // the baseline each case is measured against.
    const std::set<qint64> all = search(warehouse101());
    ASSERT_EQ(all, expected("true"));
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With no pick, the value stays empty, and the condition holds no $V.
        const std::string value = c.pick ? scalar(c.pick) : std::string();
        ASSERT_TRUE(!c.pick || !value.empty()) << "the demo holds no value for this filter";
        // Each case starts from a fresh filter, so fields set by earlier cases do not carry over.
        LabelFilter f = warehouse101();
        c.apply(f, value);
        const std::set<qint64> want = expected(replaced(c.condition, value));
        // want must be non-empty and smaller than all. A filter that is ignored, or that matches
        // nothing, therefore cannot pass by matching the baseline or an empty result.
        EXPECT_FALSE(want.empty());
        EXPECT_LT(want.size(), all.size());
        EXPECT_EQ(search(f), want);
    }
}

TEST_F(LabelSearchTest, CompanyAndWarehouseMustAgree) {
    LabelFilter f = warehouse101();
    f.empresa = 2;  // warehouse 101 belongs to company 1
    // When the company and the warehouse disagree, the search returns no rows rather than ignoring
    // one of the two.
    EXPECT_TRUE(search(f).empty());
}

TEST_F(LabelSearchTest, OuterFiltersCompareTheComputedTraceabilityCodeAndSif) {
    // The traceability code and the SIF are computed columns of the result. The filters are
    // therefore checked against values read back from an unfiltered search, not against table
    // columns.
    const auto codes = texts(warehouse101(), QStringLiteral("CODIGO_RASTREABILIDADE"));
    const auto sifs = texts(warehouse101(), QStringLiteral("SIF"));
    // A label's own SIF wins over its line's and its company's.
    const qint64 ownSif = number(kWarehouse101 + "le.codigo_sif = '2507' limit 1");
    EXPECT_EQ(sifs.at(ownSif), QStringLiteral("2507"));

    for (const auto& [column, values] : {std::pair{"rastreabilidade", codes}, std::pair{"sif", sifs}}) {
        SCOPED_TRACE(column);
        // std::map is ordered by id, so the wanted value is the lowest-id label's. want then
        // collects every label that shares it.
        const QString wanted = values.begin()->second;
        std::set<qint64> want;
        for (const auto& [id, v] : values) {
            if (v == wanted) {
                want.insert(id);
            }
        }
        LabelFilter f = warehouse101();
        (std::string(column) == "sif" ? f.sif : f.rastreabilidade) = wanted;
        EXPECT_EQ(search(f), want);
        // The value must not cover every label, or the filter would not be shown to narrow
        // anything.
        EXPECT_LT(want.size(), values.size());
    }
}

TEST_F(LabelSearchTest, SituationFollowsTheFirstMatchingRule) {
    // $R, $D and $P are replaced by the lowest existing reception, return and order item ids, so
    // the new labels point at real rows.
    const std::string recep =
        scalar("select min(id_item_recepcao_produto) from quila_ven.item_recepcao_produto");
    const std::string devol = scalar("select min(id_item_lote_devolucao) from quila_ven.item_lote_devolucao");
    const std::string pedido = scalar("select min(id_item_pedido_lote) from quila_ven.item_pedido_lote");
    struct Case {
        const char* changes;
        const char* status;
    };
    // Pairs of cases pin down the order of the rules. A reception item with a return item still
    // gives "Recepcionada". expedido with a reception item gives "Requisitada" and not "Expedida".
    // A cancelled label with a pesagem_desossa row gives "Consumida Produção" and not "Cancelada".
    // Locking wins over "Expedida", and expedido alone matches no rule, so STATUS is null.
    const std::vector<Case> cases{
        {"", "Produzida"},
        {"id_item_recepcao_produto = $R", "Recepcionada"},
        {"id_item_recepcao_produto = $R, id_item_lote_devolucao = $D", "Recepcionada"},
        {"expedido = 1, id_item_pedido_lote = $P", "Expedida"},
        {"expedido = 1, id_item_pedido_lote = $P, liberado_saida = 1", "Vendida"},
        {"id_item_lote_devolucao = $D", "Devolvida"},
        {"cancelado = 1, desossa", "Consumida Produção"},
        {"cancelado = 1", "Cancelada"},
        {"expedido = 1, id_item_recepcao_produto = $R", "Requisitada"},
        {"bloqueado = 1, expedido = 1, id_item_pedido_lote = $P", "Bloqueada"},
        {"expedido = 1", "<null>"},
    };
    std::map<qint64, const char*> want;
    // Each case gets the next id from 9000001 upward and the box "SIT-<id>".
    qint64 id = 9000001;
    for (const Case& c : cases) {
        std::string changes = c.changes;
        // "desossa" is a marker, not a column. Everything from ", desossa" onward is cut from the
        // SET list, so "cancelado = 1, desossa" becomes "cancelado = 1". The marker then adds a
        // pesagem_desossa row for the label.
        const bool deboned = changes.find("desossa") != std::string::npos;
        if (deboned) {
            changes = changes.substr(0, changes.find(", desossa"));
        }
        for (auto [mark, value] : {std::pair{"$R", recep}, std::pair{"$D", devol}, std::pair{"$P", pedido}}) {
            for (auto at = changes.find(mark); at != std::string::npos; at = changes.find(mark)) {
                changes.replace(at, 2, value);
            }
        }
        insertLabel(id, "SIT-" + std::to_string(id), changes);
        if (deboned) {
            // The weighing row reuses the label id as its own id and has weight 1.
            scratch().exec(
                R"(
                    insert into quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, peso) values ()" +
                std::to_string(id) + ", " + std::to_string(id) + ", 1)");
        }
        // The post-increment stores the case under the id just inserted, then moves on to the next
        // one.
        want[id++] = c.status;
    }
    const auto status = texts(warehouse101(), QStringLiteral("STATUS"));
    for (const auto& [label, s] : want) {
        EXPECT_EQ(status.at(label).toStdString(), s) << "label " << label;
    }
    // The demo holds every situation.
    std::set<QString> seen;
    for (const auto& [label, s] : status) {
        seen.insert(s);
    }
    for (const char* s : {"Produzida", "Recepcionada", "Expedida", "Vendida", "Devolvida",
                          "Consumida Produção", "Cancelada", "Requisitada", "Bloqueada"}) {
        // "Consumida Produção" is not ASCII, so it is read with fromUtf8.
        EXPECT_TRUE(seen.count(QString::fromUtf8(s))) << s;
    }
}

TEST_F(LabelSearchTest, ReturnLocksOfTheLabelsOwnBulletinAreLeftToTheReturnsTab) {
    // These are the labels whose current lock belongs to the same bulletin as the label's own
    // return lot. The current lock is the latest history row, by data_operacao and then id, with
    // bloqueado = 1.
    const std::set<qint64> excluded = expected(
        R"(
        le.id_lote_entrada in (select le2.id_lote_entrada from quila_pcp.lote_entrada le2
        join quila_ven.item_lote_devolucao il on il.id_item_lote_devolucao = le2.id_item_lote_devolucao
        join quila_ven.lote_devolucao ld on ld.id_lote_devolucao = il.id_lote_devolucao
        join lateral (select h.bloqueado, h.id_bloqueio_lote_entrada from
        quila_pcp.hist_bloqueio_lote_entrada h where h.id_lote_entrada = le2.id_lote_entrada
        order by h.data_operacao desc, h.id_hist_bloqueio_lote_entrada desc limit 1) cur on cur.bloqueado = 1
        join quila_pcp.bloqueio_lote_entrada b on b.id_bloqueio_lote_entrada = cur.id_bloqueio_lote_entrada
        and b.id_boletim_ocorrencia_dev = ld.id_boletim_ocorrencia_dev))");
    ASSERT_FALSE(excluded.empty());

    LabelFilter f = warehouse101();
    const std::set<qint64> off = search(f);
    // With ativaBloqueioDevolucao left at its warehouse101() value, every label is listed; setting
    // it to 1 turns the exclusion on.
    f.ativaBloqueioDevolucao = 1;
    const std::set<qint64> on = search(f);

    EXPECT_EQ(off, expected("true"));
    std::set<qint64> missing;
    // set_difference needs sorted ranges, and std::set iterates in ascending order.
    std::set_difference(off.begin(), off.end(), on.begin(), on.end(), std::inserter(missing, missing.end()));
    EXPECT_EQ(missing, excluded);
    // Together with missing == excluded, this size check shows that on is a subset of off:
    // switching the exclusion on adds no labels.
    EXPECT_EQ(on.size() + excluded.size(), off.size());
}

TEST_F(LabelSearchTest, DateRangesAtTheirBoundaries) {
    // Midnight of the given ISO date.
    const auto day = [](const std::string& iso) {
        return QDateTime(QDate::fromString(QString::fromStdString(iso), Qt::ISODate), QTime(0, 0));
    };
    // An enabled range from a to b.
    const auto range = [](const QDateTime& a, const QDateTime& b) { return DateRange{true, a, b}; };

    // Lock date: the final day counts whole, and only labels locked now.
    const qint64 locked = number(kWarehouse101 + "le.bloqueado = 1 order by le.id_lote_entrada limit 1");
    const std::string lockDay = scalar(
        "select max(data_operacao)::date from quila_pcp.hist_bloqueio_lote_entrada where id_lote_entrada = " +
        std::to_string(locked));
    // Moves that label's latest lock history row, chosen with the same ordering as the expectation
    // below, to 23:59:59 of its own day. A range ending at that day's midnight must still include
    // it, which shows that the end day counts whole.
    scratch().exec("update quila_pcp.hist_bloqueio_lote_entrada set data_operacao = '" + lockDay +
                   R"( 23:59:59'
         where id_hist_bloqueio_lote_entrada = (select id_hist_bloqueio_lote_entrada
                                                  from quila_pcp.hist_bloqueio_lote_entrada
                                                 where id_lote_entrada = )" +
                   std::to_string(locked) +
                   " order by data_operacao desc, id_hist_bloqueio_lote_entrada desc limit 1)");
    LabelFilter f = warehouse101();
    f.dataBloqueio = range(day(lockDay), day(lockDay));
    const std::set<qint64> lockedThatDay = search(f);
    EXPECT_TRUE(lockedThatDay.count(locked));
    // Only labels locked now whose latest history row falls on that day are expected. A label
    // locked that day and unlocked since is left out.
    EXPECT_EQ(lockedThatDay, expected(
                                 R"(le.bloqueado = 1
               and (select h.data_operacao from quila_pcp.hist_bloqueio_lote_entrada h
                     where h.id_lote_entrada = le.id_lote_entrada
                     order by h.data_operacao desc, h.id_hist_bloqueio_lote_entrada desc limit 1)::date = ')" +
                                 lockDay + "'"));
    f.dataBloqueio = range(day(lockDay).addDays(1), day(lockDay).addDays(1));
    // The following day alone must not find the label.
    EXPECT_FALSE(search(f).count(locked));

    // Production date: equal dates find that day's labels; a time after midnight falls outside.
    const std::string late = scalar(kWarehouse101 + "le.data_producao::time > '00:00' limit 1");
    ASSERT_FALSE(late.empty());
    const std::string productionDay =
        scalar("select data_producao::date from quila_pcp.lote_entrada where id_lote_entrada = " + late);
    f = warehouse101();
    f.dataProducao = range(day(productionDay), day(productionDay));
    const std::set<qint64> produced = search(f);
    EXPECT_FALSE(produced.count(std::stoll(late)));
    EXPECT_FALSE(produced.empty());
    EXPECT_EQ(produced, expected("le.data_producao = '" + productionDay + "'"));

    // Packing date and time: both ends included to the second.
    const std::string packed = scalar(kWarehouse101 + "true order by le.data_etiqueta limit 1 offset 100");
    // to_char writes the timestamp with a "T" separator, so QDateTime::fromString with Qt::ISODate
    // can parse it. The label taken is the 101st in data_etiqueta order.
    const QDateTime packedAt = QDateTime::fromString(QString::fromStdString(scalar(R"(
        select to_char(data_etiqueta, 'YYYY-MM-DD"T"HH24:MI:SS') from quila_pcp.lote_entrada
        where id_lote_entrada = )" + packed)),
                                                     Qt::ISODate);
    ASSERT_TRUE(packedAt.isValid());
    f = warehouse101();
    // A one-hour window that starts exactly at the label's timestamp. The label must be found on
    // that start bound, and the expectation uses SQL "between", which includes both ends.
    f.dataEmbalagem = range(packedAt, packedAt.addSecs(3600));
    const std::set<qint64> inHour = search(f);
    EXPECT_TRUE(inHour.count(std::stoll(packed)));
    const std::string from = packedAt.toString(Qt::ISODate).toStdString();
    const std::string to = packedAt.addSecs(3600).toString(Qt::ISODate).toStdString();
    EXPECT_EQ(inHour, expected("le.data_etiqueta between '" + from + "' and '" + to + "'"));

    // Slaughter dates.
    f = warehouse101();
    // Fixed dates: the test needs demo labels slaughtered between them, as the EXPECT_FALSE below
    // checks.
    f.dataAbate = range(day("2026-10-05"), day("2026-10-07"));
    const std::set<qint64> slaughtered = search(f);
    EXPECT_FALSE(slaughtered.empty());
    EXPECT_EQ(slaughtered, expected("le.data_abate between '2026-10-05' and '2026-10-07'"));
}

TEST_F(LabelSearchTest, RepeatedBoxNumbersCountTwice) {
    // Two new labels share the box "DUPLA" and one has "UNICA". Each "DUPLA" row must report
    // QUANTIDADE_ETIQUETA 2, the count of labels carrying its box, and the "UNICA" row must report
    // 1.
    insertLabel(9100001, "DUPLA");
    insertLabel(9100002, "DUPLA");
    insertLabel(9100003, "UNICA");
    LabelFilter f = warehouse101();
    // The filter is reused across both boxes; only etiqueta changes.
    for (const auto& [box, count] : {std::pair{"DUPLA", 2}, std::pair{"UNICA", 1}}) {
        f.etiqueta = QString::fromLatin1(box);
        Query q(db());
        open(q, f);
        ASSERT_EQ(q.recordCount(), count) << box;
        for (int r = 0; r < q.recordCount(); ++r) {
            EXPECT_EQ(q.value(r, q.fieldIndex(QStringLiteral("QUANTIDADE_ETIQUETA"))).toInt64(), count)
                << box;
        }
    }
}

// A code box takes up to 18 digits; a code past 10^15 or 2^53 still names its own labels.
TEST_F(LabelSearchTest, LongCodesSelectExactlyTheirOwnLabels) {
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold. If the code passed
    // through a double, it would become 2^53 and select the previous pallet's label instead.
    const qint64 pallets[] = {1000000000000000, 9007199254740992, 9007199254740993, 999999999999999999};
    qint64 label = 9200001;
    for (const qint64 pallet : pallets) {
        // Each pallet row is created in warehouse 101 before the label that refers to it. The
        // labels take ids 9200001 upward in the same order as the pallets.
        scratch().exec(
            "insert into quila_pcp.pallet (id_pallet, codigo_almoxarifado, data_abertura) values (" +
            std::to_string(pallet) + ", 101, now())");
        insertLabel(label++, "PALLET-LONGO", "id_pallet = " + std::to_string(pallet));
    }
    // Resetting the counter pairs each pallet with the label inserted for it.
    label = 9200001;
    for (const qint64 pallet : pallets) {
        SCOPED_TRACE(pallet);
        LabelFilter f = warehouse101();
        f.pallet = pallet;
        EXPECT_EQ(search(f), std::set<qint64>{label++});
    }
}

TEST_F(LabelSearchTest, LabelsWithoutSalesOrderGoToTheHomeMarket) {
    const auto market = texts(warehouse101(), QStringLiteral("MERCADO_DESTINO"));
    const std::set<qint64> withoutOrder = expected("le.id_ordem_venda is null");
    ASSERT_FALSE(withoutOrder.empty());
    // Counts labels that have a sales order and a market other than "MI". At least one must exist,
    // so the column cannot be "MI" for every label.
    std::size_t abroad = 0;
    for (const auto& [id, m] : market) {
        if (withoutOrder.count(id)) {
            EXPECT_EQ(m, QStringLiteral("MI")) << id;
        } else {
            // The comparison's bool adds 0 or 1.
            abroad += m != QStringLiteral("MI");
        }
    }
    EXPECT_GT(abroad, 0u);
}

TEST_F(LabelSearchTest, ReportsWhetherAFilterNarrowsTheSearch) {
    Query q(db());
    q.setSql(LabelSearch::queryText());

    // Codes below zero switch nothing on: only the always-bound parameters are left, and the whole
    // label table opens.
    LabelFilter none = warehouse101();
    none.empresa = -1;
    none.almoxarifado = -1;
    // prepare returns false here, and only three parameters stay bound.
    EXPECT_FALSE(LabelSearch::prepare(q, none));
    QStringList names;
    for (const Param& p : q.params()) {
        names << p.name().toUpper();
    }
    // Names are upper-cased and sorted so the check ignores their case and order.
    names.sort();
    EXPECT_EQ(names, (QStringList{"ATIVA_BLOQUEIO_DEVOLUCAO", "BLOQUEADO", "SELECIONAR"}));
    q.open();
    // With no company or warehouse, every row of quila_pcp.lote_entrada is returned, from all
    // warehouses.
    EXPECT_EQ(q.recordCount(), number("select count(*) from quila_pcp.lote_entrada"));

    // The no-line switch and "Etiquetas Ativas" do not count.
    LabelFilter switches = none;
    switches.somenteProdutosSemLinha = true;
    switches.situacaoEtiquetas = 0;
    EXPECT_FALSE(LabelSearch::prepare(q, switches));

    // A later search does not keep an earlier one's blocks.
    LabelFilter camara = none;
    camara.camara = 1;
    EXPECT_TRUE(LabelSearch::prepare(q, camara));
    // findParam returns nullptr for an absent parameter. The second prepare on the same q drops
    // ID_CAMARA, so the text does not build on the previous call's blocks.
    EXPECT_NE(q.findParam(QStringLiteral("ID_CAMARA")), nullptr);
    EXPECT_TRUE(LabelSearch::prepare(q, warehouse101()));
    EXPECT_EQ(q.findParam(QStringLiteral("ID_CAMARA")), nullptr);

    // A date range switched on without its dates is the caller's fault.
    LabelFilter noEnd = warehouse101();
    // problem() reports EndMissing for an enabled range without an end. prepare then throws
    // std::logic_error rather than running the search.
    noEnd.dataProducao = DateRange{true, QDateTime::currentDateTime(), QDateTime()};
    EXPECT_EQ(noEnd.dataProducao.problem(), DateRange::Problem::EndMissing);
    EXPECT_THROW(LabelSearch::prepare(q, noEnd), std::logic_error);
}

TEST(DateRangeProblem, InTheOrderTheScreenWarns) {
    const QDateTime a(QDate(2026, 5, 10), QTime(0, 0));
    const QDateTime b = a.addDays(1);
    struct Case {
        QDateTime start, end;
        DateRange::Problem problem;
    };
    // problem() checks the start first, then the end, then their order: with both missing it
    // reports StartMissing. Equal start and end is valid.
    for (const Case& c : {Case{QDateTime(), QDateTime(), DateRange::Problem::StartMissing},
                          Case{a, QDateTime(), DateRange::Problem::EndMissing},
                          Case{b, a, DateRange::Problem::EndBeforeStart},
                          Case{a, a, DateRange::Problem::None}, Case{a, b, DateRange::Problem::None}}) {
        EXPECT_EQ((DateRange{true, c.start, c.end}.problem()), c.problem);
    }
}

}  // namespace
}  // namespace qe::quality
