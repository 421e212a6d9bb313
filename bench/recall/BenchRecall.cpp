// The recall pack on a large demo database: a lock document of 1,000 quarters in stock, taken from
// ten slaughter lots whose other quarters were shipped, consumed into deboning orders, held or are
// still in stock. The real screen is opened offscreen with the document focused on "Documentos
// Bloqueados"; the pack is timed from the click of "Rastreabilidade / Recall" until its window has
// painted with rows in every grid, against the same statements (the document's boxes, the building
// of the pack and its five parts) run by the server alone on a bare connection in the same run,
// the two sides taking turns to go first.
//
//   bench_recall [--cluster DIR] [--labels N] [--repeat N] [--explain]

#include "data/Database.h"
#include "data/Query.h"
#include "labelsearch/ScreenHarness.h"
#include "quality/DocumentsTab.h"
#include "recall/RecallPack.h"
#include "recall/TF_Rastreabilidade.h"
#include "support/AgreeingMessages.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Offscreen.h"
#include "support/Psql.h"
#include "support/RawQuery.h"
#include "support/SearchBench.h"
#include "support/Timing.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::bench {
namespace {

constexpr auto kDocumento = "RECALL-BENCH";

// The benchmark's lock document, made on the first run on a cluster and kept: 100 quarters of each
// of ten lots of company 1, in stock and never held before, locked as the lock operation does.
qint64 documento(Connection& conn) {
    const QString existing =
        conn.scalar(QStringLiteral("SELECT id_bloqueio_lote_entrada FROM quila_pcp.bloqueio_lote_entrada "
                                   "WHERE numero_documento = '%1'")
                        .arg(QLatin1String(kDocumento)));
    if (!existing.isEmpty())
        return existing.toLongLong();
    return conn
        .scalar(QStringLiteral(R"(
WITH escolha AS (
    SELECT id_lote_entrada
      FROM (SELECT l.id_lote_entrada,
                   row_number() OVER (PARTITION BY r.id_lote_abate ORDER BY l.id_lote_entrada) AS n
              FROM quila_pcp.quarteio q
              JOIN quila_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate
              JOIN quila_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada
             WHERE r.id_lote_abate BETWEEN 1010 AND 1019
               AND q.data_estorno IS NULL
               AND l.bloqueado = 0 AND l.expedido = 0 AND l.id_item_pedido_lote IS NULL
               AND l.id_requisicao_produto_item IS NULL
               AND NOT EXISTS (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h
                                WHERE h.id_lote_entrada = l.id_lote_entrada)
               AND NOT EXISTS (SELECT 1 FROM quila_pec.pesagem_desossa pd
                                WHERE pd.id_lote_entrada = l.id_lote_entrada)
               AND NOT EXISTS (SELECT 1 FROM quila_pcp.inventario_canceladas ic
                                WHERE ic.id_lote_entrada = l.id_lote_entrada)
               AND NOT EXISTS (SELECT 1 FROM quila_pcp.transformacao_produto_item t
                                WHERE t.id_lote_entrada = l.id_lote_entrada)) x
     WHERE n <= 100),
d AS (
    INSERT INTO quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, id_motivo_bloqueio,
                                                 numero_documento, observacao, usuario_bloqueio, data_bloqueio)
    VALUES (1, 1, 1, '%1', 'Recall de dez lotes de abate.', 'MARIA.SOUZA', quila.sysdate())
    RETURNING id_bloqueio_lote_entrada, data_bloqueio),
h AS (
    INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, id_motivo_bloqueio,
                                                      bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada,
                                                      numero_documento, observacao_parecer)
    SELECT e.id_lote_entrada, 1, 1, 1, d.data_bloqueio, 'MARIA.SOUZA', d.id_bloqueio_lote_entrada, '%1',
           'Recall de dez lotes de abate.'
      FROM d, escolha e),
u AS (UPDATE quila_pcp.lote_entrada SET bloqueado = 1
       WHERE id_lote_entrada IN (SELECT id_lote_entrada FROM escolha))
SELECT id_bloqueio_lote_entrada FROM d)")
                    .arg(QLatin1String(kDocumento)))
        .toLongLong();
}

// The server's own planning and execution of one statement on this connection (EXPLAIN ANALYZE
// without per-node timing, which runs it and sends no rows).
RawQuery::ServerTimes explainAnalyze(Connection& conn, const QString& sql) {
    const QJsonObject plan =
        QJsonDocument::fromJson(
            conn.scalar(QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) ") + sql).toUtf8())
            .array()
            .at(0)
            .toObject();
    return {plan.value(QStringLiteral("Planning Time")).toDouble(),
            plan.value(QStringLiteral("Execution Time")).toDouble()};
}

QString plan(Connection& conn, const QString& sql) {
    PGresult* r = PQexec(conn.handle(), ("EXPLAIN (ANALYZE, BUFFERS) " + sql).toUtf8().constData());
    QStringList lines;
    for (int i = 0; i < PQntuples(r); ++i)
        lines << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return lines.join(u'\n');
}

struct Pack {
    double ms = 0;
    int caixas = 0, mesmaOrigem = 0, origens = 0, distribuicao = 0, balanco = 0;
    std::vector<QString> statements;  // as the server ran them, in order
};

// Clicks the command with the document focused; inside the modal window, once it has painted with
// its rows, notes the time, the figures and the statements, then closes it.
Pack clickPack(quality::TF_BloqueioProducao& screen, Database& db, qint64 idDocumento) {
    Pack pack;
    QElapsedTimer t;
    QPointer<PaintWatch> watch;
    auto* check = new QTimer(&screen);
    check->setInterval(1);
    QObject::connect(check, &QTimer::timeout, [&] {
        auto* window = qobject_cast<recall::TF_Rastreabilidade*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible())
            return;
        if (watch == nullptr) {
            watch = new PaintWatch(window);
            watch->setParent(window);
            watch->arm();
            return;
        }
        if (!watch->painted())
            return;
        pack.ms = msSince(t);
        check->stop();
        const recall::RecallPack& p = window->pacote();
        pack.caixas = p.Q_Caixas().recordCount();
        pack.mesmaOrigem = p.Q_MesmaOrigem().recordCount();
        pack.origens = p.Q_Origens().recordCount();
        pack.distribuicao = p.Q_Distribuicao().recordCount();
        pack.balanco = p.Q_Balanco().recordCount();
        Query documento(db);
        documento.setSql(recall::recallSql(QStringLiteral("Q_RecallCaixasDocumento")));
        documento.paramByName(QStringLiteral("id_bloqueio_lote_entrada")).setAsInteger(idDocumento);
        pack.statements.push_back(RawQuery(documento).sql());
        for (const Query* q : {&p.Q_Montar(), &p.Q_Caixas(), &p.Q_MesmaOrigem(), &p.Q_Origens(),
                               &p.Q_Distribuicao(), &p.Q_Balanco()})
            pack.statements.push_back(RawQuery(*q).sql());
        window->reject();
    });
    auto* button = control<QToolButton>(screen, "B_Rastreabilidade");
    check->start();
    t.start();
    QTest::mouseClick(button, Qt::LeftButton);
    check->stop();
    delete check;
    if (pack.statements.empty())
        throw std::runtime_error("the recall window never showed");
    if (pack.caixas == 0 || pack.mesmaOrigem == 0 || pack.origens == 0 || pack.distribuicao == 0 ||
        pack.balanco == 0)
        throw std::runtime_error("a grid of the pack has no rows");
    return pack;
}

void benchmark(const QString& conninfo, int repeat, bool explain) {
    Connection server(conninfo);
    const qint64 idDocumento = documento(server);
    std::printf("labels: %s; document %s (%lld): %s boxes\n\n",
                qPrintable(psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.lote_entrada"))),
                kDocumento, idDocumento,
                qPrintable(psql(conninfo, QStringLiteral("SELECT count(DISTINCT id_lote_entrada) FROM "
                                                         "quila_pcp.hist_bloqueio_lote_entrada WHERE "
                                                         "id_bloqueio_lote_entrada = %1 AND bloqueado = 1")
                                              .arg(idDocumento))));

    AgreeingMessages messages;
    ui::MessageService::install(&messages);
    QStringList failures;
    ui::installErrorHandler([&](const std::exception& e) { failures << QString::fromUtf8(e.what()); });
    OpenScreen screen(conninfo);
    Database& db = dataBase();
    type(control<ui::NumericEdit>(*screen, "edtEmpresa"), QStringLiteral("1"));
    control<QTabWidget>(*screen, "PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>(*screen, "TbS_DocumentosBloqueados"));
    QApplication::processEvents();
    Query& documentos = *control<Query>(*screen, "Qr_Bloqueio_Lote_Entrada");
    // The tab's search streams its rows in on the event loop.
    waitForEvents([&] { return !documentos.fetching(); }, 60000);
    const int chave = documentos.fieldIndex(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    int linha = -1;
    for (int r = 0; r < documentos.recordCount() && linha < 0; ++r) {
        if (documentos.value(r, chave).toInt64() == idDocumento)
            linha = r;
    }
    if (linha < 0)
        throw std::runtime_error("the documents tab does not list the benchmark's document among its " +
                                 std::to_string(documentos.recordCount()));

    std::vector<double> commands, servers, planned;
    Pack last;
    auto runServer = [&](const Pack& pack) {
        double execution = 0, planning = 0;
        for (const QString& sql : pack.statements) {
            const RawQuery::ServerTimes times = explainAnalyze(server, sql);
            execution += times.execution;
            planning += times.planning;
        }
        servers.push_back(execution);
        planned.push_back(execution + planning);
    };
    for (int i = 0; i < repeat + 1; ++i) {
        documentos.moveTo(linha);
        QApplication::processEvents();
        const bool serverFirst = i % 2 == 1 && !last.statements.empty();
        if (serverFirst)
            runServer(last);
        last = clickPack(*screen, db, idDocumento);
        if (!failures.isEmpty())
            throw std::runtime_error("failure: " + failures.join(" | ").toStdString());
        if (!serverFirst)
            runServer(last);
        // The first round warms the caches of both sides and is not counted.
        if (i == 0) {
            commands.clear();
            servers.clear();
            planned.clear();
            continue;
        }
        commands.push_back(last.ms);
    }
    if (explain) {
        for (const QString& sql : last.statements)
            std::printf("== %s\n%s\n\n", qPrintable(sql.left(200)), qPrintable(plan(server, sql)));
    }
    std::printf(
        "pack: %d boxes, %d origins, %d boxes of the same origins, %d distribution rows, %d balance rows\n\n",
        last.caixas, last.origens, last.mesmaOrigem, last.distribuicao, last.balanco);
    const double command = median(commands);
    const double execution = median(servers);
    const double withPlan = median(planned);
    std::printf("%-34s %10s %10s %7s %10s %7s\n", "", "command ms", "server ms", "ratio", "+plan ms",
                "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f %10.1f %7.2f\n", "recall pack, 1,000 boxes", command, execution,
                command / execution, withPlan, command / withPlan);
    std::printf(
        "\nmedians of %d runs after one warm-up; command: from the click of \"Rastreabilidade / Recall\" "
        "until the pack's window has painted with rows in every grid; server: the same seven statements "
        "(the document's boxes, the pack's building, its five parts) executed on a bare libpq connection "
        "(EXPLAIN ANALYZE execution time; the statements inside the building function are planned as it "
        "runs, so their planning is counted there); +plan: with the planning of the seven statements; "
        "ratio: command / server, command / +plan\n",
        repeat);
    ui::MessageService::install(nullptr);
    ui::resetErrorHandler();
}

}  // namespace
}  // namespace qe::bench

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    return qe::bench::runSearchBench(app, "bench_recall", QStringLiteral(QE_BINARY_DIR "/recall-cluster"), 5,
                                     [](const QString& conninfo, const qe::bench::SearchBenchOptions& o) {
                                         qe::bench::benchmark(conninfo, o.repeat, o.explain);
                                     });
}
