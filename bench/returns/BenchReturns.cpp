// The returns tab's search on a large demo database: for each case the filter is prepared as the
// tab prepares it and the query opened, timed from the opening until every row is in the query,
// against the server's own execution of the same statement with the same values (EXPLAIN ANALYZE)
// in the same run.
//
//   bench_returns [--cluster DIR] [--labels N] [--repeat N] [--explain]

#include "data/Database.h"
#include "data/Query.h"
#include "quality/search/ReturnSearch.h"
#include "support/Connection.h"
#include "support/Psql.h"
#include "support/RawQuery.h"
#include "support/SearchBench.h"
#include "support/Timing.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::bench {
namespace {

using quality::ReturnFilter;
using quality::ReturnSearch;

// One row of the results table: its printed name and the change made to the filter after benchmark
// has set company 1 and situacao 2, so an empty change measures that base filter.
struct Case {
    std::string name;
    std::function<void(ReturnFilter&)> change;
};

// The return documents of company 1 with their bulletin, customer and invoice and the three figures
// per document (labels, labels released, weight locked), read by one join of their history and
// grouped: the floor of the search without a filter, with its order.
const QString kFloor = QStringLiteral(R"(
    SELECT b.*, bo.codigo_cliente, c.razao_social, c.nome_fantazia, bo.sequencial_pedido,
           bo.sequencial_nota_entrada, nt.nota_entrada, nt.serie, nt.especie, bo.sequencial_nota_saida,
           bo.id_armazem_exportacao, bo.id_remessa_armazenagem,
           count(DISTINCT h.id_lote_entrada) qtde_etiquetas,
           count(DISTINCT h.id_lote_entrada) FILTER (WHERE h.bloqueado = 0) qtde_etiquetas_desbloqueada,
           sum(le.peso) FILTER (WHERE h.bloqueado = 1) peso_etiquetas
      FROM quila_pcp.bloqueio_lote_entrada b
      JOIN quila_ven.boletim_ocorrencia_dev bo ON bo.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev
      JOIN quila_fin.cliente c ON c.codigo_cliente = bo.codigo_cliente
      LEFT JOIN quila_mat.nota_entrada nt ON nt.sequencial_nota_entrada = bo.sequencial_nota_entrada
      LEFT JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada
      LEFT JOIN quila_pcp.lote_entrada le ON le.id_lote_entrada = h.id_lote_entrada
     WHERE b.codigo_empresa = 1 AND bo.sequencial_pedido IS NOT NULL
     GROUP BY b.id_bloqueio_lote_entrada, bo.id_boletim_ocorrencia_dev, c.codigo_cliente,
              nt.sequencial_nota_entrada
     ORDER BY b.data_bloqueio, b.codigo_empresa)");

// The search without a filter against its floor, the two in turn.
void floorFigures(const QString& conninfo, const RawQuery& search, qint64 rows, int repeat) {
    // The floor must return as many rows as the search did, counted by the server over the floor
    // wrapped in a subquery; otherwise it times a different result and the ratio means nothing.
    const qint64 floorRows = psql(conninfo, "SELECT count(*) FROM (" + kFloor + ") f").toLongLong();
    if (floorRows != rows) {
        throw std::runtime_error("the floor counts " + std::to_string(floorRows) + " rows, the search " +
                                 std::to_string(rows));
    }
    std::vector<double> servers, floors;
    // Search and floor alternate within each repetition so that both meet the same cache and load;
    // the medians are compared, e.g. server 12.0 ms against floor 8.0 ms prints ×floor 1.50.
    for (int i = 0; i < repeat; ++i) {
        servers.push_back(search.serverTime(conninfo));
        floors.push_back(RawQuery::serverTimesOf(conninfo, kFloor).execution);
    }
    std::printf(
        "\nempresa 1, todos: server %.1f ms, floor %.1f ms, ×floor %.2f (the floor: the same documents and "
        "figures by one grouped join of their history)\n",
        median(servers), median(floors), median(servers) / median(floors));
}

// Prints the database's size, then one line per case with the medians of repeat openings against
// the server's timings, then the floor comparison for the first case and, with explain, the plans
// taken on each case's first repetition.
void benchmark(const QString& conninfo, int repeat, bool explain) {
    std::printf(
        "return documents: %s; labels per document (avg): %s\n\n",
        qPrintable(psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada"
                                                 " WHERE id_boletim_ocorrencia_dev IS NOT NULL"))),
        qPrintable(psql(conninfo, QStringLiteral(R"(
                    SELECT round(avg(n), 1) FROM (SELECT count(DISTINCT h.id_lote_entrada) n
                      FROM quila_pcp.bloqueio_lote_entrada b
                      JOIN quila_pcp.hist_bloqueio_lote_entrada h USING (id_bloqueio_lote_entrada)
                     WHERE b.id_boletim_ocorrencia_dev IS NOT NULL GROUP BY b.id_bloqueio_lote_entrada) x)"))));
    // The order with the most return documents of company 1, ties going to the smallest order
    // number, so the pedido case searches the busiest order in the demo data.
    const qint64 pedido = psql(conninfo, QStringLiteral(R"(
        SELECT o.sequencial_pedido FROM quila_pcp.bloqueio_lote_entrada b
          JOIN quila_ven.boletim_ocorrencia_dev o USING (id_boletim_ocorrencia_dev)
         WHERE b.codigo_empresa = 1 AND o.sequencial_pedido IS NOT NULL
         GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1)"))
                              .toLongLong();
    const std::vector<Case> cases = {
        {"empresa 1, todos", [](ReturnFilter&) {}},
        {"pendentes de análise", [](ReturnFilter& f) { f.situacao = 0; }},
        {"analisados, 03 a 05/12",
         [](ReturnFilter& f) {
             f.situacao = 1;
             // The first member switches the period on; the bounds are 3 and 5 December with no
             // time given.
             f.periodo = {true, QDateTime(QDate(2026, 12, 3), QTime()),
                          QDateTime(QDate(2026, 12, 5), QTime())};
         }},
        {"pedido " + std::to_string(pedido), [pedido](ReturnFilter& f) { f.pedido = pedido; }},
        {"documento contendo 00",
         [](ReturnFilter& f) {
             f.documento = true;
             f.operador = QStringLiteral("Contendo");
             f.numeroDocumento = QStringLiteral("00");
         }},
    };

    // The Database adopts the handle that conn opened and is released at the end while conn still
    // exists; every Query below runs through it.
    Connection conn(conninfo);
    Database db(QStringLiteral("Data_Base"));
    db.adopt(conn.handle());
    std::vector<std::string> plans;
    std::unique_ptr<RawQuery> first;
    qint64 firstRows = 0;
    std::printf("%-28s %8s %10s %10s %7s %10s %7s\n", "case", "rows", "open ms", "server ms", "ratio",
                "+plan ms", "ratio");
    for (const Case& c : cases) {
        ReturnFilter f;
        f.empresa = 1;
        f.situacao = 2;
        c.change(f);
        std::vector<double> opens, servers, planned;
        int rows = -1;
        // Each repetition builds, prepares and opens a fresh Query, so no opening reuses an
        // earlier one; only q.open() falls inside the timed region.
        for (int i = 0; i < repeat; ++i) {
            Query q(db);
            q.setSql(ReturnSearch::queryText());
            // A filter that prepare refuses would measure nothing, so it ends the run with the
            // case's name.
            if (ReturnSearch::prepare(q, f) != ReturnSearch::Problem::None) {
                throw std::runtime_error(c.name + ": refused");
            }
            opens.push_back(timed([&] { q.open(); }));
            const RawQuery raw(q);
            // The row check and the plan happen once per case, on the first repetition, while rows
            // is still -1; later repetitions only update rows.
            if (rows < 0) {
                // The server must count the same rows, or the comparison means nothing.
                if (raw.rows(conninfo) != q.recordCount()) {
                    throw std::runtime_error(c.name + ": the query holds " + std::to_string(q.recordCount()) +
                                             " rows, the server counts " +
                                             std::to_string(raw.rows(conninfo)));
                }
                if (explain) {
                    plans.push_back("== " + c.name + "\n" + raw.plan(conninfo).toStdString());
                }
            }
            rows = q.recordCount();
            // The first case's first RawQuery is kept for the floor comparison after the table,
            // together with the row count stored below.
            if (i == 0 && &c == &cases.front()) {
                first = std::make_unique<RawQuery>(raw);
            }
            const RawQuery::ServerTimes server = raw.serverTimes(conninfo);
            servers.push_back(server.execution);
            // Planning is added because each opening plans the statement anew; e.g. 2.0 ms
            // planning and 10.0 ms execution give 12.0 ms, and an 18.0 ms opening prints ratios
            // 1.80 and 1.50.
            planned.push_back(server.planning + server.execution);
        }
        if (&c == &cases.front()) {
            firstRows = rows;
        }
        const double open = median(opens);
        const double server = median(servers);
        const double plan = median(planned);
        std::printf("%-28s %8d %10.1f %10.1f %7.2f %10.1f %7.2f\n", c.name.c_str(), rows, open, server,
                    open / server, plan, open / plan);
        // Flushed per case so that each line shows as soon as its case ends, even when the output
        // is piped.
        std::fflush(stdout);
    }
    std::printf(
        "\nmedians of %d runs; open: from opening the query until every row is in it; server: the "
        "statement's execution on the server alone (EXPLAIN ANALYZE); +plan: with its planning, which "
        "every opening pays too; ratio: open / server, open / +plan\n",
        repeat);
    floorFigures(conninfo, *first, firstRows, repeat);
    for (const std::string& plan : plans) {
        std::printf("\n%s\n", plan.c_str());
    }
    db.release();
}

}  // namespace
}  // namespace qe::bench

// runSearchBench is given the program name, the default cluster folder under the build directory
// and 5, and calls back with the connection string and the options whose repeat and explain drive
// benchmark.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return qe::bench::runSearchBench(app, "bench_returns", QStringLiteral(QE_BINARY_DIR "/returns-cluster"),
                                     5, [](const QString& conninfo, const qe::bench::SearchBenchOptions& o) {
                                         qe::bench::benchmark(conninfo, o.repeat, o.explain);
                                     });
}
