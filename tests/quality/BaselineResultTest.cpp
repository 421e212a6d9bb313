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

QStringList baseline(const char* name) {
    const QString path =
        qEnvironmentVariable("QE_SOURCE_DIR") + QStringLiteral("/tests/quality/baseline/%1.sql").arg(name);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

struct Result {
    QStringList columns;
    std::vector<QStringList> rows;  // in the order the statement gave them
};

class BaselineResultTest : public test::LabelDatabaseTest {
protected:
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
                values << (q.isNull(row, c) ? QStringLiteral("<null>") : q.text(row, c));
            }
            r.rows.push_back(values);
        }
        return r;
    }

    // Same columns, same rows as a whole, and the order keys in the same sequence (rows that tie on
    // them may come in any order, in either statement).
    static void expectSame(const Result& before, const Result& now, const QStringList& orderKeys) {
        ASSERT_EQ(now.columns, before.columns);
        ASSERT_EQ(now.rows.size(), before.rows.size());
        std::vector<int> keys;
        for (const QString& k : orderKeys) {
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
        for (size_t i = 0; i < now.rows.size(); ++i) {
            ASSERT_EQ(keyOf(now.rows[i]), keyOf(before.rows[i])) << "row " << i;
        }
        auto a = before.rows;
        auto b = now.rows;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(b[i], a[i]) << "row " << i << " of the sorted results";
        }
    }
};

TEST_F(BaselineResultTest, LabelSearchReturnsWhatTheFormerStatementReturned) {
    // Labels sharing a box number, so the count per box is more than 1 somewhere.
    scratch().exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,"
        " codigo_almoxarifado, id_linha_producao, data_producao, peso)"
        " select 900000000 + id_lote_entrada, numero_caixa, sequencial_produto, codigo_almoxarifado,"
        " id_linha_producao, data_producao, peso from quila_pcp.lote_entrada"
        " where codigo_almoxarifado = 101 order by id_lote_entrada limit 3");
    const QString code = QString::fromStdString(scalar(
        "select max(r) from (select quila_pcp.pkg_parametros_formata_cod_rastreabilidade(1, "
        "nullif(e.sif, ''), le.data_producao) r from quila_pcp.lote_entrada le join quila_mat.almoxarifado a"
        " using (codigo_almoxarifado) join quila_fis.empresa e using (codigo_empresa)"
        " where le.codigo_almoxarifado = 101) x"));
    const QString locked = QString::fromStdString(
        scalar("select to_char(max(data_operacao), 'YYYY-MM-DD') from quila_pcp.hist_bloqueio_lote_entrada"));
    const QString sif = QString::fromStdString(scalar(
        "select max(coalesce(nullif(le.codigo_sif, ''), nullif(e.sif, ''))) from quila_pcp.lote_entrada le"
        " join quila_mat.almoxarifado a using (codigo_almoxarifado) join quila_fis.empresa e"
        " using (codigo_empresa) where le.codigo_almoxarifado = 101"));
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(sif.isEmpty());
    ASSERT_FALSE(locked.isEmpty());

    struct Case {
        const char* name;
        std::function<void(LabelFilter&)> apply;
    };
    const std::vector<Case> cases{{"empresa + almoxarifado, tudo", [](LabelFilter&) {}},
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
                                       const QDateTime d(QDate::fromString(locked, Qt::ISODate), QTime(0, 0));
                                       f.dataBloqueio = {true, d.addDays(-30), d};
                                   }},
                                  {"rastreabilidade", [&](LabelFilter& f) { f.rastreabilidade = code; }},
                                  {"SIF", [&](LabelFilter& f) { f.sif = sif; }},
                                  {"sem linha, todas as empresas", [](LabelFilter& f) {
                                       f.empresa = 0;
                                       f.almoxarifado = 0;
                                       f.somenteProdutosSemLinha = true;
                                   }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelFilter f;
        f.empresa = 1;
        f.almoxarifado = 101;
        f.situacao = 2;
        f.situacaoEtiquetas = 1;
        f.selecionar = 1;
        c.apply(f);
        const auto prepare = [&f](Query& q) { LabelSearch::prepare(q, f); };
        const Result before = run(baseline("Q_LoteEntrada"), prepare);
        EXPECT_FALSE(before.rows.empty());
        expectSame(before, run(LabelSearch::queryText(), prepare),
                   {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DATA_PRODUCAO")});
    }
}

TEST_F(BaselineResultTest, DocumentSearchReturnsWhatTheFormerStatementReturned) {
    // Cancelled labels leave the counts: every label of one open document, one label of another.
    const std::string open =
        "select id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada"
        " where codigo_empresa = 1 and data_desbloqueio is null order by id_bloqueio_lote_entrada";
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
    const qint64 setor = number(
        "select s.codigo_setor from quila_pcp.bloqueio_lote_entrada b join quila_pcp.setor_industria s"
        " using (id_setor_industria) where b.id_bloqueio_lote_entrada = " +
        sample);
    const qint64 motivo = number(
        "select m.codigo_motivo_bloqueio from quila_pcp.bloqueio_lote_entrada b join "
        "quila_pcp.motivo_bloqueio m"
        " using (id_motivo_bloqueio) where b.id_bloqueio_lote_entrada = " +
        sample);
    const QString numero = QString::fromStdString(scalar(
        "select numero_documento from quila_pcp.bloqueio_lote_entrada where id_bloqueio_lote_entrada = " +
        sample));
    ASSERT_FALSE(numero.isEmpty());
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
            ASSERT_EQ(DocumentSearch::prepare(q, f), DocumentSearch::Problem::None);
        };
        const Result before = run(baseline("Qr_Bloqueio_Lote_Entrada"), prepare);
        EXPECT_FALSE(before.rows.empty());
        expectSame(before, run(DocumentSearch::queryText(), prepare),
                   {QStringLiteral("DATA_BLOQUEIO"), QStringLiteral("CODIGO_EMPRESA")});
    }
}

}  // namespace
}  // namespace qe::quality
