// The label and locked-documents searches' statements were rewritten for speed: on the demo data each must
// return what the statement it replaced returns (kept in tests/quality/baseline), row for row and value for
// value, under the same bindings.
#include "LabelDatabaseTest.h"
#include "quality/search/DocumentSearch.h"
#include "quality/search/LabelSearch.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace qe::quality {
namespace {

// Reads the saved former statement from $QE_SOURCE_DIR/tests/quality/baseline/<name>.sql and
// returns it split into lines for Query::setSql. If QE_SOURCE_DIR is unset, qEnvironmentVariable
// yields an empty string, so the path starts at "/tests". An unreadable file records a non-fatal
// failure and yields an empty list, so the calling test keeps running.
QStringList baseline(const char* name) {
    const QString path =
        qEnvironmentVariable("QE_SOURCE_DIR") + QStringLiteral("/tests/quality/baseline/%1.sql").arg(name);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    // QString::split keeps empty parts by default, so a file ending in a newline gives a trailing
    // empty line.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// One statement's outcome as plain text: the column names plus every row, which is the form
// expectSame compares.
struct Result {
    QStringList columns;
    std::vector<QStringList> rows;  // in the order the statement gave them
};

class BaselineResultTest : public test::LabelDatabaseTest {
protected:
    // prepare runs between setSql and open, so its bindings and shaping apply to this statement
    // before it executes. The method then copies every field name and every cell as text, using
    // recordCount and fieldCount of the opened query.
    Result run(const QStringList& sql, const std::function<void(Query&)>& prepare) {
        Query q(db());
        q.setSql(sql);
        prepare(q);
        q.open();
        Result r;
        for (int c = 0; c < q.fieldCount(); ++c) {
            r.columns << q.fieldName(c);
        }
        for (int row = 0; row < q.recordCount(); ++row) {
            QStringList values;
            for (int c = 0; c < q.fieldCount(); ++c) {
                // Nulls become the marker "<null>", so a null and an empty string do not compare
                // equal between the two statements.
                values << (q.isNull(row, c) ? QStringLiteral("<null>") : q.text(row, c));
            }
            r.rows.push_back(values);
        }
        return r;
    }

    // A filter applied over company 1, warehouse 101, every situation and every label.
    struct LabelCase {
        // Passed to SCOPED_TRACE, so a failure names the case that produced it.
        const char* name;
        // Runs after the shared defaults are set, so it only needs to change what differs; for
        // example, "só empresa" sets almoxarifado to 0.
        std::function<void(LabelFilter&)> apply;
    };

    // For each case, runs the saved Q_LoteEntrada statement and LabelSearch::queryText under the
    // same filter, then compares them with CODIGO_PRODUTO then DATA_PRODUCAO as the order keys.
    void expectSameLabels(const std::vector<LabelCase>& cases) {
        for (const LabelCase& c : cases) {
            SCOPED_TRACE(c.name);
            LabelFilter f;
            f.empresa = 1;
            f.almoxarifado = 101;
            f.situacao = 2;
            f.situacaoEtiquetas = 1;
            f.selecionar = 1;
            c.apply(f);
            // Captures f by reference, so both runs bind exactly the same filter values.
            const auto prepare = [&f](Query& q) { LabelSearch::prepare(q, f); };
            // The former statement ordered and counted on the server: nothing is left to shape.
            const Result before = run(baseline("Q_LoteEntrada"), [&](Query& q) {
                prepare(q);
                // This comes after prepare, so it replaces whatever shaping prepare set for the
                // new statement.
                q.setShaping({});
            });
            // An empty baseline would make every comparison pass trivially, so each case must
            // return rows; the check is non-fatal and the comparison still runs.
            EXPECT_FALSE(before.rows.empty());
            expectSame(before, run(LabelSearch::queryText(), prepare),
                       {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DATA_PRODUCAO")});
        }
    }

    // Same columns, same rows as a whole, and the order keys in the same sequence (rows that tie on
    // them may come in any order, in either statement).
    static void expectSame(const Result& before, const Result& now, const QStringList& orderKeys) {
        // A fatal assertion here returns from expectSame only, so the caller's loop moves on to
        // the next case.
        ASSERT_EQ(now.columns, before.columns);
        ASSERT_EQ(now.rows.size(), before.rows.size());
        std::vector<int> keys;
        for (const QString& k : orderKeys) {
            // Finds each order key among the baseline columns, ignoring case, and records its
            // index or -1. For example, keys DATA_BLOQUEIO and CODIGO_EMPRESA at columns 3 and 0
            // give {3, 0}.
            const auto at =
                std::find_if(before.columns.begin(), before.columns.end(),
                             [&k](const QString& c) { return c.compare(k, Qt::CaseInsensitive) == 0; });
            keys.push_back(at == before.columns.end() ? -1 : int(at - before.columns.begin()));
            ASSERT_GE(keys.back(), 0) << k.toStdString();
        }
        const auto keyOf = [&](const QStringList& row) {
            QStringList k;
            for (int c : keys) {
                k << row[c];
            }
            return k;
        };
        // Compares the key tuples position by position: both statements must emit rows in the same
        // order on the keys, even when other values differ.
        for (size_t i = 0; i < now.rows.size(); ++i) {
            ASSERT_EQ(keyOf(now.rows[i]), keyOf(before.rows[i])) << "row " << i;
        }
        // Sorted copies compare the rows as a multiset, so rows that tie on the keys may come in
        // different orders. Sorting is lexicographic on text, but both sides are sorted the same
        // way.
        auto a = before.rows;
        auto b = now.rows;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(b[i], a[i]) << "row " << i << " of the sorted results";
        }
    }
};

// First inserts three copies of warehouse 101 labels, with ids shifted by 900000000 but the same
// box numbers. It then reads three values from the data that the cases filter on.
TEST_F(BaselineResultTest, LabelSearchReturnsWhatTheFormerStatementReturned) {
    // Labels sharing a box number, so the count per box is more than 1 somewhere.
    scratch().exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,"
        " codigo_almoxarifado, id_linha_producao, data_producao, peso)"
        " select 900000000 + id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,"
        " id_linha_producao, data_producao, peso from quila_pcp.lote_entrada"
        " where codigo_almoxarifado = 101 order by id_lote_entrada limit 3");
    // The largest traceability code the database function builds for warehouse 101 labels; since
    // it comes from existing labels, the "rastreabilidade" case has a label to match.
    const QString code = QString::fromStdString(scalar(
        "select max(r) from (select quila_pcp.pkg_parametros_formata_cod_rastreabilidade(1, "
        "nullif(e.sif, ''), le.data_producao) r from quila_pcp.lote_entrada le join quila_mat.almoxarifado a"
        " using (codigo_almoxarifado) join quila_fis.empresa e using (codigo_empresa)"
        " where le.codigo_almoxarifado = 101) x"));
    // The latest block-history date, as YYYY-MM-DD, which the "data de bloqueio" case turns into a
    // range.
    const QString locked = QString::fromStdString(
        scalar("select to_char(max(data_operacao), 'YYYY-MM-DD') from quila_pcp.hist_bloqueio_lote_entrada"));
    // nullif turns an empty label SIF into null, so coalesce falls back to the company SIF; the
    // case then filters on the largest resulting value.
    const QString sif = QString::fromStdString(scalar(
        "select max(coalesce(nullif(le.codigo_sif, ''), nullif(e.sif, ''))) from quila_pcp.lote_entrada le"
        " join quila_mat.almoxarifado a using (codigo_almoxarifado) join quila_fis.empresa e"
        " using (codigo_empresa) where le.codigo_almoxarifado = 101"));
    // Every case below depends on these three values, so the test stops before any case runs if
    // one is empty.
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(sif.isEmpty());
    ASSERT_FALSE(locked.isEmpty());

    const std::vector<LabelCase> cases{{"empresa + almoxarifado, tudo", [](LabelFilter&) {}},
                                       {"só empresa", [](LabelFilter& f) { f.almoxarifado = 0; }},
                                       {"bloqueadas, com bloqueio de devolução ativo",
                                        [](LabelFilter& f) {
                                            f.situacao = 1;
                                            f.ativaBloqueioDevolucao = 1;
                                        }},
                                       {"desbloqueadas e ativas",
                                        [](LabelFilter& f) {
                                            f.situacao = 0;
                                            f.situacaoEtiquetas = 0;
                                        }},
                                       {"data de bloqueio",
                                        [&](LabelFilter& f) {
                                            const QDateTime d(QDate::fromString(locked, Qt::ISODate),
                                                              QTime(0, 0));
                                            // The range runs from 30 days before the latest block
                                            // date, at midnight, up to that date at midnight. For
                                            // a latest date D, that is D−30 00:00 to D 00:00.
                                            f.dataBloqueio = {true, d.addDays(-30), d};
                                        }},
                                       {"rastreabilidade", [&](LabelFilter& f) { f.rastreabilidade = code; }},
                                       {"SIF", [&](LabelFilter& f) { f.sif = sif; }},
                                       {"sem linha, todas as empresas", [](LabelFilter& f) {
                                            f.empresa = 0;
                                            f.almoxarifado = 0;
                                            f.somenteProdutosSemLinha = true;
                                        }}};
    expectSameLabels(cases);
}

// Each case sets one filter field to a value taken from a real warehouse 101 label, so every
// filter's bindings reach the statements with data behind them.
TEST_F(BaselineResultTest, LabelSearchMatchesTheFormerStatementForEveryFilter) {
    // A box printed again under its number and once more with a trailing blank (another box), so the
    // count per box sees both; the copies keep every key and text of the label they copy.
    const std::string box = scalar(
        "select numero_caixa from quila_pcp.lote_entrada where codigo_almoxarifado = 101 and bloqueado = 1"
        " and id_tabela_pcp is not null order by id_lote_entrada limit 1");
    // The generate_series rows n = 1 and n = 2 add ids 910000001 and 910000002. Their box numbers
    // are the box itself (repeat(' ', 0) is empty) and the box followed by one blank.
    scratch().exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado,"
        " id_endereco_almoxarifado, id_camara, id_pallet, id_tabela_pcp, id_linha_producao, id_ordem_venda,"
        " data_producao, data_abate, data_etiqueta, peso) select 910000000 + n, numero_caixa || repeat(' ', "
        "n - 1),"
        " sequencial_produto, codigo_almoxarifado, id_endereco_almoxarifado, id_camara, id_pallet, "
        "id_tabela_pcp,"
        " id_linha_producao, id_ordem_venda, data_producao, data_abate, data_etiqueta, peso"
        " from quila_pcp.lote_entrada, generate_series(1, 2) n where numero_caixa = '" +
        box + "'");
    // One value of a label of warehouse 101 for each filter.
    const auto pick = [&](const std::string& column, const std::string& from = std::string()) {
        // Takes the eighth label (offset 7) in id order among warehouse 101 labels where the
        // column is not null. The extra join text goes in from, and because the null check depends
        // on the column, picks may come from different labels.
        const std::string value = scalar("select " + column + " from quila_pcp.lote_entrada le " + from +
                                         " where le.codigo_almoxarifado = 101 and " + column +
                                         " is not null order by le.id_lote_entrada"
                                         " offset 7 limit 1");
        EXPECT_FALSE(value.empty()) << column;
        return value;
    };
    // A range from one instant to itself; the values passed in are formatted with a literal T, so
    // Qt::ISODate parses them.
    const auto day = [](const std::string& value) {
        const QDateTime d = QDateTime::fromString(QString::fromStdString(value), Qt::ISODate);
        return DateRange{true, d, d};
    };
    const qint64 linha = std::stoll(pick("le.id_linha_producao"));
    const DateRange producao = day(pick("to_char(le.data_producao, 'YYYY-MM-DD\"T\"HH24:MI:SS')"));
    const DateRange abate = day(pick("to_char(le.data_abate, 'YYYY-MM-DD\"T\"HH24:MI:SS')"));
    const QDateTime embalado = QDateTime::fromString(
        QString::fromStdString(pick("to_char(le.data_etiqueta, 'YYYY-MM-DD\"T\"HH24:MI:SS')")), Qt::ISODate);
    const qint64 camara = std::stoll(pick("le.id_camara"));
    const qint64 endereco = std::stoll(pick("le.id_endereco_almoxarifado"));
    const qint64 pallet = std::stoll(pick("le.id_pallet"));
    const qint64 ordemProducao = std::stoll(pick("le.id_tabela_pcp"));
    const qint64 ordemVenda = std::stoll(pick("le.id_ordem_venda"));
    const qint64 destino = std::stoll(pick(
        "ov.id_destino_abate", "join quila_ven.ordem_venda ov on ov.id_ordem_venda = le.id_ordem_venda"));
    const qint64 produto = std::stoll(
        pick("p.codigo_produto", "join quila_ven.produto p on p.sequencial_produto = le.sequencial_produto"));
    const qint64 recepcao = std::stoll(pick("ir.id_recepcao_produto",
                                            "join quila_ven.item_recepcao_produto ir on "
                                            "ir.id_item_recepcao_produto = le.id_item_recepcao_produto"));
    const qint64 bo = std::stoll(
        pick("ld.id_boletim_ocorrencia_dev",
             "join quila_ven.item_lote_devolucao i on i.id_item_lote_devolucao = le.id_item_lote_devolucao"
             " join quila_ven.lote_devolucao ld on ld.id_lote_devolucao = i.id_lote_devolucao"));
    // The join to the tracked-reception row, shared by the document, lot and SIF picks.
    const std::string rastreado =
        " join quila_pcp.recepcao_item_rastreado r on r.id_recepcao_item_rastreado = le.id_rastreio_origem";
    const qint64 ordemRecebimento = std::stoll(pick("le.id_recepcao_origem"));
    const qint64 rastreio = std::stoll(pick("le.id_rastreio_origem"));
    const QString documento = QString::fromStdString(pick("r.documento", rastreado));
    const QString lote = QString::fromStdString(pick("r.lote", rastreado));
    const qint64 sifOrigem = std::stoll(pick("r.sif", rastreado));
    // The box from the inserted copies: "etiqueta reimpressa" filters on it as is, and the
    // trailing-blank case matches the n = 2 copy's number.
    const QString caixa = QString::fromStdString(box);

    const std::vector<LabelCase> cases{
        {"linha de produção", [&](LabelFilter& f) { f.linhaProducao = linha; }},
        {"data de produção", [&](LabelFilter& f) { f.dataProducao = producao; }},
        {"data de embalagem",
         [&](LabelFilter& f) {
             // A one-hour window ending at the picked packing time.
             f.dataEmbalagem = {true, embalado.addSecs(-3600), embalado};
         }},
        {"data de abate", [&](LabelFilter& f) { f.dataAbate = abate; }},
        {"câmara", [&](LabelFilter& f) { f.camara = camara; }},
        {"endereço", [&](LabelFilter& f) { f.endereco = endereco; }},
        {"pallet", [&](LabelFilter& f) { f.pallet = pallet; }},
        {"ordem de produção", [&](LabelFilter& f) { f.ordemProducao = ordemProducao; }},
        {"ordem de venda", [&](LabelFilter& f) { f.ordemVenda = ordemVenda; }},
        {"destino", [&](LabelFilter& f) { f.destino = destino; }},
        {"produto", [&](LabelFilter& f) { f.produto = produto; }},
        {"etiqueta reimpressa", [&](LabelFilter& f) { f.etiqueta = caixa; }},
        {"etiqueta com espaço ao fim", [&](LabelFilter& f) { f.etiqueta = caixa + QLatin1Char(' '); }},
        {"recepção", [&](LabelFilter& f) { f.recepcao = recepcao; }},
        {"B.O., todas as situações com bloqueio de devolução",
         [&](LabelFilter& f) {
             f.bo = bo;
             f.ativaBloqueioDevolucao = 1;
         }},
        {"bloqueio de devolução ativo, todas", [](LabelFilter& f) { f.ativaBloqueioDevolucao = 1; }},
        {"origem: ordem, rastreio, documento, lote e SIF",
         [&](LabelFilter& f) {
             f.ordemRecebimento = ordemRecebimento;
             f.rastreioOrigem = rastreio;
             f.documentoOrigem = documento;
             f.loteOrigem = lote;
             f.sifOrigem = sifOrigem;
         }},
        {"produto, período de produção, bloqueadas e ativas", [&](LabelFilter& f) {
             f.produto = produto;
             // Widens the picked production day by 20 days on each side, so the product and
             // situation filters, not the date, decide which rows remain.
             f.dataProducao = {true, producao.start.addDays(-20), producao.end.addDays(20)};
             f.situacao = 1;
             f.situacaoEtiquetas = 0;
         }}};
    expectSameLabels(cases);
}

// Cancels every label of the first open company 1 document and the lowest-id label of the second.
// Sector, reason and number are then read from the third open document that has a number.
TEST_F(BaselineResultTest, DocumentSearchReturnsWhatTheFormerStatementReturned) {
    // Cancelled labels leave the counts: every label of one open document, one label of another.
    const std::string open =
        "select id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada"
        " where codigo_empresa = 1 and data_desbloqueio is null order by id_bloqueio_lote_entrada";
    // "limit 1" on the ordered open documents selects the first one; "offset 1 limit 1" selects
    // the second.
    scratch().exec(
        "update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada in (select id_lote_entrada"
        " from quila_pcp.hist_bloqueio_lote_entrada where id_bloqueio_lote_entrada = (" +
        open +
        " limit 1)) or id_lote_entrada = (select min(id_lote_entrada) from"
        " quila_pcp.hist_bloqueio_lote_entrada where id_bloqueio_lote_entrada = (" +
        open + " offset 1 limit 1))");
    // A document with labels left, for the sector, reason and document-number filters.
    const std::string sample =
        "(select b.id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada b where"
        " b.codigo_empresa = 1 and b.data_desbloqueio is null and b.numero_documento <> ''"
        " order by b.id_bloqueio_lote_entrada offset 2 limit 1)";
    // The sector code of the sampled document, reached through its sector row.
    const qint64 setor = number(
        "select s.codigo_setor from quila_pcp.bloqueio_lote_entrada b join quila_pcp.setor_industria s"
        " using (id_setor_industria) where b.id_bloqueio_lote_entrada = " +
        sample);
    // The block reason code of the same sampled document.
    const qint64 motivo = number(
        "select m.codigo_motivo_bloqueio from quila_pcp.bloqueio_lote_entrada b join "
        "quila_pcp.motivo_bloqueio m"
        " using (id_motivo_bloqueio) where b.id_bloqueio_lote_entrada = " +
        sample);
    const QString numero = QString::fromStdString(scalar(
        "select numero_documento from quila_pcp.bloqueio_lote_entrada where id_bloqueio_lote_entrada = " +
        sample));
    // The "documento" cases need a number; for "Contendo", mid(1, 2) takes two characters starting
    // at the second, so "ABCD" gives "BC".
    ASSERT_FALSE(numero.isEmpty());
    // Both statements receive the same bounds, so the period cases check how each applies the date
    // bindings.
    const QDateTime from(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2100, 1, 1), QTime(0, 0));
    struct Case {
        const char* name;
        std::function<void(DocumentFilter&)> apply;
    };
    const std::vector<Case> cases{
        {"todos", [](DocumentFilter&) {}},
        {"bloqueio de devolução ativo", [](DocumentFilter& f) { f.ativaBloqueioDevolucao = 1; }},
        {"período, bloqueio de devolução ativo",
         [&](DocumentFilter& f) {
             f.ativaBloqueioDevolucao = 1;
             f.dataBloqueio = {true, from, to};
         }},
        {"setor e motivo",
         [&](DocumentFilter& f) {
             f.setor = setor;
             f.motivo = motivo;
         }},
        {"documento contendo",
         [&](DocumentFilter& f) {
             f.documento = true;
             f.operador = QStringLiteral("Contendo");
             f.numeroDocumento = numero.mid(1, 2);
         }},
        {"documento igual, período", [&](DocumentFilter& f) {
             f.documento = true;
             f.operador = QStringLiteral("=");
             f.numeroDocumento = numero;
             f.dataBloqueio = {true, from, to};
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFilter f;
        f.empresa = 1;
        c.apply(f);
        const auto prepare = [&f](Query& q) {
            // A fatal failure here only leaves the lambda; run still opens the query afterwards.
            ASSERT_EQ(DocumentSearch::prepare(q, f), DocumentSearch::Problem::None);
        };
        // Unlike the label cases, no shaping is cleared: both statements run under exactly what
        // prepare set.
        const Result before = run(baseline("Qr_Bloqueio_Lote_Entrada"), prepare);
        EXPECT_FALSE(before.rows.empty());
        // Rows must agree in order on DATA_BLOQUEIO and then CODIGO_EMPRESA; within ties, only the
        // sorted comparison applies.
        expectSame(before, run(DocumentSearch::queryText(), prepare),
                   {QStringLiteral("DATA_BLOQUEIO"), QStringLiteral("CODIGO_EMPRESA")});
    }
}

}  // namespace
}  // namespace qe::quality
