/*
 * Checks ReturnSearch and the order and bulletin helpers against a database fixture. Most checks
 * compare what the product's query returns with an independent SQL selection run through the
 * fixture's helpers. The fixture helpers first set the query text, then prepare it with a filter,
 * and open it only when prepare reports no problem; after that they read ids or a text of figures
 * for each document. One test builds a lock and its label history row by row through scratch() and
 * reads the figures after each step. Other tests check the refusal order and texts of prepare and
 * warning, the messages from the code checks, and the rows the search dialogs offer.
 */
#include "LabelDatabaseTest.h"
#include "quality/search/ReturnSearch.h"

#include <QDateTime>

#include <functional>
#include <map>

namespace qe::quality {
namespace {

using Problem = ReturnSearch::Problem;

// Return locks of company 1 that the returns tab lists: tied to a bulletin that names a sales order.
const std::string kListed =
    R"(
        select b.id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada b
        join quila_ven.boletim_ocorrencia_dev o on o.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
        where o.sequencial_pedido is not null and b.codigo_empresa = 1 and )";

// Midnight of day d of the month the period cases use, so a range from day(4) to day(6) must cover
// the whole of day 6.
QDateTime day(int d) {
    return QDateTime(QDate(2026, 12, d), QTime(0, 0));
}

class ReturnSearchTest : public test::LabelDatabaseTest {
protected:
    // Baseline filter: company 1 with situacao 2, which the "every situation" case shows lists
    // both pending and analysed locks (0 and 1 narrow it).
    static ReturnFilter company1() {
        ReturnFilter f;
        f.empresa = 1;
        f.situacao = 2;
        return f;
    }

    // Opens the query for a filter the checks pass.
    void open(Query& q, const ReturnFilter& f) {
        // The text must be set before prepare, because prepare works on the query's parameters. A
        // failed ASSERT returns only from this helper, so the caller goes on with an unopened
        // query while the test is already marked failed.
        q.setSql(ReturnSearch::queryText());
        ASSERT_EQ(ReturnSearch::prepare(q, f), Problem::None);
        q.open();
    }

    std::set<qint64> search(const ReturnFilter& f) {
        Query q(db());
        open(q, f);
        // Returned as a set, so row order and repeated ids don't affect the comparison.
        return column(q, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    }

    // Per document: labels, released labels, weight, situation and result, as one text.
    std::map<qint64, std::string> figures(const ReturnFilter& f) {
        Query q(db());
        open(q, f);
        std::map<qint64, std::string> rows;
        // The fields are looked up by name for each row. Each id is a map key, so a repeated id
        // keeps only its last row.
        for (int r = 0; r < q.recordCount(); ++r) {
            const auto v = [&](const char* name) {
                return q.value(r, q.fieldIndex(QString::fromLatin1(name)));
            };
            // Example value "5|2|12.345|Analisado|Liberado parcial". The weight gets three
            // decimals so it matches the to_char format of the independent query.
            rows[v("ID_BLOQUEIO_LOTE_ENTRADA").toInt64()] =
                std::to_string(v("QTDE_ETIQUETAS").toInt64()) + "|" +
                std::to_string(v("QTDE_ETIQUETAS_DESBLOQUEADA").toInt64()) + "|" +
                QString::number(v("PESO_ETIQUETAS").toDouble(), 'f', 3).toStdString() + "|" +
                v("SITUACAO_DESCRICAO").toString().toStdString() + "|" +
                v("RESULTADO").toString().toStdString();
        }
        return rows;
    }
};

// Each case changes the baseline filter and appends its condition, in parentheses, after the
// trailing "and " of kListed. The search must return exactly the ids that selection finds.
TEST_F(ReturnSearchTest, EachFilterListsWhatAnIndependentSelectionFinds) {
    // The order and the bulletin with the most listed documents between them.
    const qint64 pedido = number(
        R"(select o.sequencial_pedido from quila_pcp.bloqueio_lote_entrada b
             join quila_ven.boletim_ocorrencia_dev o using (id_boletim_ocorrencia_dev)
            where b.codigo_empresa = 1 and o.sequencial_pedido is not null
            group by 1 order by count(*) desc, 1 limit 1)");
    // The highest bulletin with a lock under that order, so the bulletin case has rows to find.
    const qint64 bo = number(
        R"(
            select max(id_boletim_ocorrencia_dev) from quila_pcp.bloqueio_lote_entrada b join
            quila_ven.boletim_ocorrencia_dev o using (id_boletim_ocorrencia_dev) where o.sequencial_pedido = )" +
        std::to_string(pedido));
    // Builds a filter change for the document box. The expected conditions show the behaviour:
    // "Contendo" wraps the text in %, and a typed "_" stays a LIKE wildcard. "Iniciado"
    // upper-cases the text ("dev-100000" becomes 'DEV-100000%'). "=" does no trimming, and an
    // unrecognised operator matches nothing.
    const auto document = [](const char* operador, const char* texto) {
        return [=](ReturnFilter& f) {
            f.documento = true;
            f.operador = QString::fromUtf8(operador);
            f.numeroDocumento = QString::fromUtf8(texto);
        };
    };
    struct Case {
        const char* name;
        std::function<void(ReturnFilter&)> change;
        std::string condition;
    };
    const std::vector<Case> cases{
        {"every situation", [](ReturnFilter&) {}, "true"},
        {"pending analysis", [](ReturnFilter& f) { f.situacao = 0; }, "b.data_desbloqueio is null"},
        {"analysed", [](ReturnFilter& f) { f.situacao = 1; }, "b.data_desbloqueio is not null"},
        {"order", [&](ReturnFilter& f) { f.pedido = pedido; },
         "o.sequencial_pedido = " + std::to_string(pedido)},
        {"bulletin", [&](ReturnFilter& f) { f.bo = bo; },
         "b.id_boletim_ocorrencia_dev = " + std::to_string(bo)},
        {"contains, typed wildcard", document("Contendo", "0_0"), "b.numero_documento like '%0_0%'"},
        {"starts with, typed in lower case", document("Iniciado", "dev-100000"),
         "b.numero_documento like 'DEV-100000%'"},
        {"ends with", document("Finalizado", "3"), "b.numero_documento like '%3'"},
        {"equals", document("=", "DEV-1000001"), "b.numero_documento = 'DEV-1000001'"},
        {"equals, untrimmed", document("=", " DEV-1000001"), "false"},
        {"unknown operator matches nothing", document("", "DEV"), "false"},
        {"period, the final day whole",
         [](ReturnFilter& f) {
             // An enabled range from day 4 to day 6. The expected condition stops before day 7, so
             // locks at any hour of day 6 are included.
             f.periodo = {true, day(4), day(6)};
         },
         "b.data_bloqueio >= '2026-12-04' and b.data_bloqueio < '2026-12-07'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnFilter f = company1();
        c.change(f);
        // kListed plus "(true)" gives every listed lock of company 1; other conditions narrow it.
        const std::set<qint64> want = idsOf(kListed + "(" + c.condition + ")");
        // An empty expectation would pass trivially, so every case except the "false" ones must
        // find at least one lock.
        if (c.condition != "false") {
            EXPECT_FALSE(want.empty());
        }
        EXPECT_EQ(search(f), want);
    }

    // A locked bulletin without a sales order exists and is never listed.
    const qint64 semPedido = number(
        R"(
            select min(b.id_bloqueio_lote_entrada) from quila_pcp.bloqueio_lote_entrada b join
            quila_ven.boletim_ocorrencia_dev o using (id_boletim_ocorrencia_dev)
            where o.sequencial_pedido is null and b.codigo_empresa = 1)");
    // The lowest company-1 lock whose bulletin names no order. min() of no rows would not prove
    // anything, so this relies on the demo data holding such a lock.
    EXPECT_EQ(search(company1()).count(semPedido), 0u);
    // Company 2 has the tab switched off; its return locks are still its own.
    ReturnFilter f2 = company1();
    f2.empresa = 2;
    const std::set<qint64> company2 = search(f2);
    EXPECT_FALSE(company2.empty());
    // The first "= 1" in kListed is the company condition (the join compares with "= b..."), so
    // this swaps in company 2 and appends "true" after the trailing "and ".
    EXPECT_EQ(company2, idsOf(std::string(kListed).replace(kListed.find("= 1"), 3, "= 2") + "true"));
}

TEST_F(ReturnSearchTest, CountsWeightSituationAndResultOfEveryReturn) {
    // Independently: aggregated over the history in one pass instead of per document.
    std::map<qint64, std::string> want;
    // One string, with rows split by ';' and fields by '|', id first. q counts distinct labels in
    // the history, d counts distinct labels with a release row, and p sums the weight over the
    // lock rows (0 without any). The result is "Não liberado" when d is 0, partial when d < q, and
    // otherwise integral.
    std::istringstream in(scalar(R"(
        select string_agg(concat_ws('|', id, q, d, to_char(p, 'FM999999990.000'), s,
                                    case when d = 0 then 'Não liberado' when d < q then 'Liberado parcial'
                                         else 'Liberado Integral' end), ';')
          from (select b.id_bloqueio_lote_entrada id, count(distinct h.id_lote_entrada) q,
                       count(distinct h.id_lote_entrada) filter (where h.bloqueado = 0) d,
                       coalesce(sum(le.peso) filter (where h.bloqueado = 1), 0) p,
                       case when b.data_desbloqueio is null then 'Pendente de análise' else 'Analisado' end s
                  from quila_pcp.bloqueio_lote_entrada b
                  join quila_ven.boletim_ocorrencia_dev o using (id_boletim_ocorrencia_dev)
                  join quila_pcp.hist_bloqueio_lote_entrada h using (id_bloqueio_lote_entrada)
                  join quila_pcp.lote_entrada le on le.id_lote_entrada = h.id_lote_entrada
                 where b.codigo_empresa = 1 and o.sequencial_pedido is not null
                 group by b.id_bloqueio_lote_entrada) x)"));
    // Each row is keyed by the text before its first '|'. For example,
    // "42|5|2|10.000|Analisado|Liberado parcial" becomes key 42 with the rest as its value.
    for (std::string row; std::getline(in, row, ';');) {
        want[std::stoll(row.substr(0, row.find('|')))] = row.substr(row.find('|') + 1);
    }
    const std::map<qint64, std::string> got = figures(company1());
    EXPECT_EQ(got, want);
    // The demo shows every result.
    std::set<std::string> results;
    // The result is the last field. The demo data must give all three results, or the figures
    // check above would leave a branch untested.
    for (const auto& [id, row] : got) {
        results.insert(row.substr(row.rfind('|') + 1));
    }
    EXPECT_EQ(results, (std::set<std::string>{"Não liberado", "Liberado parcial", "Liberado Integral"}));
}

// The other document locks all six labels and then releases them, before this document locks only
// five. Its figures must therefore count only its own history rows.
TEST_F(ReturnSearchTest, ReleasingPartThenTheRestOfAReturn) {
    // Given a return lock of five labels (one more label was locked by another document).
    const std::string bo = scalar(
        R"(
            select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev
            where codigo_empresa = 1 and sequencial_pedido is not null)");
    // The six lowest ids of unlocked, uncancelled labels in warehouse 101, as a comma list.
    const std::string labels = scalar(
        R"(
        select string_agg(id_lote_entrada::text, ',') from (select id_lote_entrada from quila_pcp.lote_entrada
        where codigo_almoxarifado = 101 and bloqueado = 0 and cancelado = 0 order by 1 limit 6) x)");
    // Cutting at the last comma drops the sixth id. For example, "11,12,13,14,15,16" gives
    // "11,12,13,14,15", and cutting at the first comma gives first = "11".
    const std::string five = labels.substr(0, labels.rfind(','));
    const std::string first = labels.substr(0, labels.find(','));
    const std::string weight = scalar(
        R"(
        select to_char(sum(peso), 'FM999999990.000') from quila_pcp.lote_entrada where id_lote_entrada in ()" +
        five + ")");
    // A lock tied to the bulletin, so it is listed. The other insert has no bulletin, so that lock
    // is never listed.
    const std::string doc = scalar(
        R"(
        insert into quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, id_motivo_bloqueio,
        id_boletim_ocorrencia_dev, numero_documento, usuario_bloqueio, data_bloqueio) values (1, 1, 4, )" +
        bo + ", 'DEV-TESTE', 'TESTE', '2026-12-20 10:00') returning id_bloqueio_lote_entrada");
    const std::string other = scalar(
        R"(
        insert into quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, id_motivo_bloqueio,
        numero_documento, usuario_bloqueio, data_bloqueio) values (1, 1, 1, 'OUTRO', 'TESTE',
        '2026-12-20 09:00') returning id_bloqueio_lote_entrada)");
    // Adds one history row per label in ids, all for one document, with the given locked flag and
    // time.
    const auto history = [&](const std::string& document, const std::string& ids, int bloqueado,
                             const char* at) {
        scratch().exec(
            R"(
                insert into quila_pcp.hist_bloqueio_lote_entrada
                (id_lote_entrada, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada)
                select id_lote_entrada, )" +
            std::to_string(bloqueado) + ", '" + at + "', 'TESTE', " + document +
            " from quila_pcp.lote_entrada where id_lote_entrada in (" + ids + ")");
    };
    history(other, labels, 1, "2026-12-20 09:00");
    history(other, labels, 0, "2026-12-20 09:30");
    history(doc, five, 1, "2026-12-20 10:00");

    ReturnFilter f = company1();
    f.documento = true;
    f.operador = QStringLiteral("=");
    f.numeroDocumento = QStringLiteral("DEV-TESTE");
    const qint64 id = std::stoll(doc);
    // Five labels, none released, and the weight of all five. data_desbloqueio is still null, so
    // the lock is pending.
    EXPECT_EQ(figures(f)[id], "5|0|" + weight + "|Pendente de análise|Não liberado");

    // When two are released, then the other three (and the first is locked again elsewhere).
    const std::string two = five.substr(0, five.find(',', five.find(',') + 1));
    history(doc, two, 0, "2026-12-21 10:00");
    // The situation follows data_desbloqueio, not the label history, so the lock is set as
    // analysed separately.
    scratch().exec(
        R"(
            update quila_pcp.bloqueio_lote_entrada set data_desbloqueio = '2026-12-21 10:00'
            where id_bloqueio_lote_entrada = )" +
        doc);
    EXPECT_EQ(figures(f)[id], "5|2|" + weight + "|Analisado|Liberado parcial");
    // Skips the two ids and their comma, giving "13,14,15".
    history(doc, five.substr(two.size() + 1), 0, "2026-12-22 10:00");
    // Relocking the first label under the other document must not change this document's five
    // releases or its weight.
    history(other, first, 1, "2026-12-23 10:00");
    EXPECT_EQ(figures(f)[id], "5|5|" + weight + "|Analisado|Liberado Integral");
    // Situation 0 lists only pending locks, and this one is now analysed.
    f.situacao = 0;
    EXPECT_EQ(figures(f).count(id), 0u);
}

TEST_F(ReturnSearchTest, RefusalsComeInOrderWithTheirTexts) {
    // An enabled range. A default QDateTime stands for a date left blank.
    const auto period = [](QDateTime start, QDateTime end) { return DateRange{true, start, end}; };
    struct Case {
        const char* name;
        std::function<void(ReturnFilter&)> change;
        Problem problem;
        const char* text;
    };
    // The cases are ordered by which refusal must win. A missing company beats a blank period and
    // document, and a missing final date is reported before the document check.
    const std::vector<Case> cases{
        {"company first",
         [&](ReturnFilter& f) {
             f.empresa = 0;
             f.periodo = period({}, {});
             f.documento = true;
         },
         Problem::CompanyMissing, "Atenção! Informe o campo Empresa!"},
        {"initial date", [&](ReturnFilter& f) { f.periodo = period({}, {}); }, Problem::StartMissing,
         "ATENÇÃO! É necessário informar a Data Bloqueio Inicial. Por favor verifique."},
        {"final date, before the document",
         [&](ReturnFilter& f) {
             f.periodo = period(day(4), {});
             f.documento = true;
         },
         Problem::EndMissing, "ATENÇÃO! É necessário informar a Data Bloqueio Final. Por favor verifique."},
        {"final before initial", [&](ReturnFilter& f) { f.periodo = period(day(5), day(4)); },
         Problem::EndBeforeStart,
         "ATENÇÃO! A Data Bloqueio Final deverá ser maior ou igual a Data Bloqueio Inicial. Por favor "
         "verifique."},
        {"blank document",
         [](ReturnFilter& f) {
             f.documento = true;
             f.operador = QStringLiteral("Contendo");
             // Text of only spaces counts as blank, and the warning names the chosen operator.
             f.numeroDocumento = QStringLiteral("   ");
         },
         Problem::DocumentMissing, "Atenção! Favor informar o documento para a opção \"Contendo\"."},
        {"equal dates pass", [&](ReturnFilter& f) { f.periodo = period(day(4), day(4)); }, Problem::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnFilter f = company1();
        c.change(f);
        Query q(db());
        q.setSql(ReturnSearch::queryText());
        EXPECT_EQ(ReturnSearch::prepare(q, f), c.problem);
        EXPECT_EQ(ReturnSearch::warning(c.problem, f), QString::fromUtf8(c.text));
        // No parameter check is made for accepted filters or for a missing company. For the other
        // refusals, DATA_BLOQUEIO_INI must be absent from the query.
        if (c.problem != Problem::None && c.problem != Problem::CompanyMissing) {
            // A refused period leaves its block switched off.
            EXPECT_EQ(q.findParam(QStringLiteral("DATA_BLOQUEIO_INI")), nullptr);
        }
    }
}

// The codes are read from the demo data so that each refusal branch of the two checks has a real
// case.
TEST_F(ReturnSearchTest, OrderAndBulletinBoxesCheckTheirCodes) {
    // An order with several bulletins, one of another order, one without an order, one without goods.
    const qint64 pedido = number(
        R"(
            select sequencial_pedido from quila_ven.boletim_ocorrencia_dev where sequencial_pedido is not null
            group by 1 having count(*) > 1 order by 1 limit 1)");
    const std::string ofPedido =
        " from quila_ven.boletim_ocorrencia_dev where sequencial_pedido = " + std::to_string(pedido);
    // Its highest bulletin with physical reception, which need not be its only bulletin.
    const qint64 boLast =
        number("select max(id_boletim_ocorrencia_dev)" + ofPedido + " and gera_recepcao_fisica = 1");
    const qint64 boOther = number(
        R"(
            select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev
            where gera_recepcao_fisica = 1 and sequencial_pedido <> )" +
        std::to_string(pedido));
    const qint64 boWithout = number(
        R"(
            select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev
            where sequencial_pedido is null)");
    const qint64 boNoGoods = number(
        R"(
            select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev
            where gera_recepcao_fisica = 0 and sequencial_pedido is not null)");
    // The lowest order that no bulletin names.
    const qint64 pedidoSemBO = number(
        R"(
            select min(sequencial_pedido) from quila_ven.pedido p where not exists (select 1 from
            quila_ven.boletim_ocorrencia_dev o where o.sequencial_pedido = p.sequencial_pedido))");
    // Text the bulletin check shows: "Pedido: <order> - Integral" or "- Parcial". With no order,
    // coalesce leaves "Pedido:  - ".
    const auto description = [&](qint64 bo) {
        return QString::fromStdString(scalar(R"(
            select 'Pedido: ' || coalesce(sequencial_pedido::text, '') || ' - ' ||
            case operacao when 'I' then 'Integral' else 'Parcial' end
            from quila_ven.boletim_ocorrencia_dev where id_boletim_ocorrencia_dev = )" +
                                             std::to_string(bo)));
    };
    // Text shown for an accepted order: "Data Emissão" and its issue date as DD/MM/YYYY.
    const QString emissao = QString::fromStdString(scalar(R"(
        select 'Data Emissão ' || to_char(data_emissao, 'DD/MM/YYYY') from quila_ven.pedido
        where sequencial_pedido = )" + std::to_string(pedido)));
    const QString p = QString::number(pedido);
    const auto text = [](qint64 v) { return QString::number(v); };

    struct Case {
        const char* name;
        ReturnCodeCheck got;
        QString refusal;
        QString description;
    };
    const std::vector<Case> cases{
        {"order empty", checkReturnOrder(0, boOther, text(boOther)), "", "<Todos>"},
        {"order unknown", checkReturnOrder(99999999, 0, ""), "Pedido inválido ou não cadastrado.", ""},
        {"order without bulletin", checkReturnOrder(pedidoSemBO, 0, ""),
         "Pedido " + text(pedidoSemBO) + " não pertence a um Boletim de Ocorrência.", ""},
        {"order of another bulletin", checkReturnOrder(pedido, boOther, text(boOther)),
         "Pedido " + p + " não pertence ao Boletim de Ocorrência " + text(boOther) + ".", ""},
        {"order with any of its bulletins", checkReturnOrder(pedido, boLast, text(boLast)), "", emissao},
        {"order alone", checkReturnOrder(pedido, 0, ""), "", emissao},
        {"bulletin empty", checkReturnBulletin(0, 0, ""), "", "<Todos>"},
        {"bulletin unknown", checkReturnBulletin(99999999, 0, ""),
         "Boletim de Ocorrência inválido ou não cadastrado.", ""},
        {"bulletin of another order", checkReturnBulletin(boOther, pedido, p),
         "Boletim de Ocorrência " + description(boOther) + " não pertence ao Pedido " + p + ".", ""},
        {"bulletin without order, an order typed", checkReturnBulletin(boWithout, pedido, p),
         "Boletim de Ocorrência " + description(boWithout) + " não pertence ao Pedido " + p + ".", ""},
        {"bulletin without goods", checkReturnBulletin(boNoGoods, 0, ""),
         "Boletim de Ocorrência " + description(boNoGoods) + " não é do tipo de Devolução Física.", ""},
        {"bulletin of the order", checkReturnBulletin(boLast, pedido, p), "", description(boLast)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.refusal, c.refusal);
        EXPECT_EQ(c.got.description, c.description);
    }
    // The description of a bulletin with no order keeps the empty order slot.
    EXPECT_TRUE(description(boWithout).startsWith(QStringLiteral("Pedido:  - ")));
}

TEST_F(ReturnSearchTest, SearchesOfferOrdersWithBulletinsAndBulletinsWithGoods) {
    // The first column of every row, repeats kept: of the search as the dialog wraps it, and of an
    // independent statement.
    const auto offered = [&](const QString& sql) {
        Query q(db());
        q.setSql({QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA")});
        q.open();
        std::multiset<qint64> values;
        for (int r = 0; r < q.recordCount(); ++r) {
            values.insert(q.value(r, 0).toInt64());
        }
        return values;
    };
    // Collects the first column of any statement. coalesce gives "" for no rows, which yields an
    // empty multiset rather than an item that stoll cannot parse.
    const auto expected = [&](const std::string& sql) {
        std::multiset<qint64> values;
        std::istringstream in(
            scalar("select coalesce(string_agg(x.c::text, ','), '') from (" + sql + ") x(c)"));
        for (std::string item; std::getline(in, item, ',');) {
            values.insert(std::stoll(item));
        }
        return values;
    };
    const qint64 bo = number(
        R"(
        select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev where sequencial_pedido
        is not null)");
    const qint64 pedido = number(
        R"(
            select sequencial_pedido from quila_ven.boletim_ocorrencia_dev where id_boletim_ocorrencia_dev = )" +
        std::to_string(bo));

    // Orders: once per bulletin that names them; with a bulletin chosen, its order alone.
    EXPECT_EQ(offered(returnOrderSearch(0)), expected(R"(
        select sequencial_pedido from quila_ven.boletim_ocorrencia_dev where sequencial_pedido is not null)"));
    // With a bulletin chosen, only that bulletin's order is offered, once.
    EXPECT_EQ(offered(returnOrderSearch(bo)), (std::multiset<qint64>{pedido}));

    // Bulletins: with goods coming back and a return lot, of the chosen order when there is one.
    scratch().exec(R"(
        insert into quila_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, codigo_empresa, data,
                                                      sequencial_pedido, codigo_cliente, operacao, gera_recepcao_fisica)
        select 99999999, codigo_empresa, data, sequencial_pedido, codigo_cliente, 'I', 1
          from quila_ven.boletim_ocorrencia_dev where id_boletim_ocorrencia_dev = )" +
                   std::to_string(bo));
    // Ends at "sequencial_pedido " so that each call can append its own order condition.
    const std::string withGoods = R"(
        select id_boletim_ocorrencia_dev from quila_ven.boletim_ocorrencia_dev o
         where gera_recepcao_fisica = 1
           and exists (select 1 from quila_ven.lote_devolucao l
                        where l.id_boletim_ocorrencia_dev = o.id_boletim_ocorrencia_dev)
           and sequencial_pedido )";
    EXPECT_EQ(offered(returnBulletinSearch(0)), expected(withGoods + "is not null"));
    EXPECT_EQ(offered(returnBulletinSearch(pedido)), expected(withGoods + "= " + std::to_string(pedido)));
    EXPECT_EQ(offered(returnBulletinSearch(pedido)).count(99999999), 0u);
}

}  // namespace
}  // namespace qe::quality
