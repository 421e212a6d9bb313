// The label search of the quality-control screen on a large demo database: for each case the real
// screen is built offscreen, its filters filled as a user fills them, "&Localizar" clicked, and the
// time taken until the grid has painted the rows is set against psql running the statement the
// screen sent, with the same values, in the same run. The statement's own execution on the server
// is set against its floor: the labels with their product under the same filter and order, every
// label column, nothing else joined. For each case the query's row store is then set against
// libpq's whole result (memory and time), and the time a cancel takes is shown. The
// locked-documents search of company 1 follows.
//
//   bench_labelsearch [--cluster DIR] [--labels N] [--repeat N] [--explain]

#include "ScreenHarness.h"
#include "StoreFigures.h"
#include "UnattendedMessages.h"
#include "data/Database.h"
#include "data/PgResult.h"
#include "data/Query.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/TF_BloqueioProducao.h"
#include "quality/search/DocumentSearch.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Offscreen.h"
#include "support/Psql.h"
#include "support/RawQuery.h"
#include "support/SearchBench.h"
#include "support/Timing.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::bench {
namespace {

using quality::TF_BloqueioProducao;

QString scalar(const QString& conninfo, const QString& sql) {
    const QString value = psql(conninfo, sql);
    if (value.isEmpty()) {
        throw std::runtime_error("no sample value for: " + sql.toStdString());
    }
    return value;
}

struct Case {
    std::string name;
    std::function<void(TF_BloqueioProducao&)> fill;
    QString floorCondition;  // what the case's filter adds, on "le"
};

// Every column of a label but the lock state it keeps for the searches: the floor reads the label as
// it was before that state was kept, so that keeping it cannot make the floor slower.
QString labelColumns(const QString& conninfo) {
    return scalar(conninfo,
                  QStringLiteral("SELECT string_agg('le.' || column_name, ', ' ORDER BY ordinal_position)"
                                 "  FROM information_schema.columns"
                                 " WHERE table_schema = 'quila_pcp' AND table_name = 'lote_entrada'"
                                 "   AND column_name NOT LIKE 'bloqueio\\_atual\\_%'"));
}

// The labels the screen's default filters let through (company 1, warehouse 101, unlocked, active),
// with their product, in the search's order.
QString floorSql(const QString& columns, const QString& condition) {
    return QStringLiteral(
               "SELECT %2, pr.codigo_produto"
               "  FROM quila_pcp.lote_entrada le"
               "  JOIN quila_ven.produto pr ON pr.sequencial_produto = le.sequencial_produto"
               "  JOIN quila_mat.almoxarifado al ON al.codigo_almoxarifado = le.codigo_almoxarifado"
               " WHERE al.codigo_empresa = 1 AND le.codigo_almoxarifado = 101"
               "   AND coalesce(le.bloqueado, 0) = 0 AND le.expedido = 0 AND le.cancelado = 0"
               "   AND NOT EXISTS (SELECT 1 FROM quila_pec.pesagem_desossa pd"
               "                    WHERE pd.id_lote_entrada = le.id_lote_entrada) %1"
               " ORDER BY pr.codigo_produto, le.data_producao")
        .arg(condition, columns);
}

// The open documents of company 1 with the figures the documents search shows (weight and count of
// their labels not cancelled), read by one join of their history and grouped: the documents search's
// floor, with its filter and order.
const QString kDocumentsFloor = QStringLiteral(
    "SELECT b.*, sum(le.peso) peso_etiquetas, count(*) qtde_etiquetas"
    "  FROM quila_pcp.bloqueio_lote_entrada b"
    "  JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada"
    "  JOIN quila_pcp.lote_entrada le ON le.id_lote_entrada = h.id_lote_entrada AND le.cancelado = 0"
    " WHERE b.codigo_empresa = 1 AND b.data_desbloqueio IS NULL"
    " GROUP BY b.id_bloqueio_lote_entrada"
    " ORDER BY b.data_bloqueio, b.codigo_empresa");

// The locked-documents search of company 1, every document open, as the documents tab sends it,
// against its floor, the two in turn.
void documents(const QString& conninfo, int repeat) {
    Connection conn(conninfo);
    Database db;
    db.adopt(conn.handle());
    std::vector<double> servers, floors;
    qint64 rows = 0;
    {
        Query q(db);
        q.setSql(quality::DocumentSearch::queryText());
        quality::DocumentFilter f;
        f.empresa = 1;
        if (quality::DocumentSearch::prepare(q, f) != quality::DocumentSearch::Problem::None) {
            db.release();
            throw std::runtime_error("the documents search refused its filter");
        }
        const RawQuery raw(q);
        rows = raw.rows(conninfo);
        const qint64 floorRows =
            psql(conninfo, "SELECT count(*) FROM (" + kDocumentsFloor + ") f").toLongLong();
        if (floorRows != rows) {
            db.release();
            throw std::runtime_error("the documents floor counts " + std::to_string(floorRows) +
                                     " rows, the search " + std::to_string(rows));
        }
        for (int i = 0; i < repeat; ++i) {
            servers.push_back(raw.serverTime(conninfo));
            floors.push_back(RawQuery::serverTimesOf(conninfo, kDocumentsFloor).execution);
        }
    }
    db.release();
    std::printf("\nlocked documents of company 1: %lld rows, server %.0f ms, floor %.0f ms, ×floor %.2f\n",
                rows, median(servers), median(floors), median(servers) / median(floors));
}

struct Timing {
    int rows = 0;
    double click = 0;   // from the click until the handler returned (query opened, grid fed)
    double screen = 0;  // from the click until the grid's first paint with the rows
    double cpu = 0;     // the processor time of this process meanwhile
    RawQuery raw;
};

// A bare fetch's wall and processor time.
struct Fetched {
    double ms = 0;
    double cpu = 0;
};

// The statement fetched whole by libpq alone on an open connection, no formatting: the floor of
// the screen's time from click to rows painted.
Fetched bareFetch(const QString& conninfo, const QString& sql) {
    const Connection conn(conninfo);
    const QByteArray text = sql.toUtf8();
    const double cpuStart = cpuMs();
    QElapsedTimer t;
    t.start();
    const PgResult result(PQexec(conn.handle(), text.constData()));
    const Fetched f{msSince(t), cpuMs() - cpuStart};
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        throw std::runtime_error(PQresultErrorMessage(result.get()));
    }
    return f;
}

Timing runScreen(const QString& conninfo, const Case& c, UnattendedMessages& messages,
                 QStringList& failures) {
    OpenScreen screen(conninfo);
    type(control<qe::ui::NumericEdit>(*screen, "edtEmpresa"), QStringLiteral("1"));
    type(control<qe::ui::NumericEdit>(*screen, "edtAlmoxarifado"), QStringLiteral("101"));
    c.fill(*screen);
    QApplication::processEvents();
    if (const QStringList shown = messages.take(); !shown.isEmpty()) {
        throw std::runtime_error("message while filling the filters: " + shown.join(" | ").toStdString());
    }

    QWidget* viewport = control<qe::ui::DataGrid>(*screen, "cxGridLoteEntrada")->view()->viewport();
    if (!viewport->isVisible()) {
        throw std::runtime_error("the label grid is not visible");
    }
    const ClickTimes times = clickUntilPainted(control<QToolButton>(*screen, "B_Localizar"), viewport);
    const double click = times.click;
    const double total = times.paint;

    if (const QStringList shown = messages.take(); !shown.isEmpty()) {
        throw std::runtime_error("message during the search: " + shown.join(" | ").toStdString());
    }
    if (!failures.isEmpty()) {
        throw std::runtime_error("failure during the search: " + failures.join(" | ").toStdString());
    }
    Query& q = *control<qe::Query>(*screen, "Q_LoteEntrada");
    if (!q.active()) {
        throw std::runtime_error("the search did not open the label query");
    }
    return Timing{q.recordCount(), click, total, times.cpu, RawQuery(q)};
}

void storeTable(const QString& conninfo, const std::vector<Case>& cases,
                const std::vector<QString>& statements, int repeat) {
    std::printf("\n%-28s %8s %10s %10s %7s %10s %10s %10s %7s %10s\n", "case", "rows", "libpq MB", "store MB",
                "ratio", "peak+ MB", "libpq ms", "open ms", "ratio", "cancel ms");
    for (size_t i = 0; i < statements.size(); ++i) {
        const StoreFigures f = measureStore(conninfo, statements[i], repeat);
        std::printf("%-28s %8lld %10.1f %10.1f %7.2f %10.1f %10.0f %10.0f %7.2f %10.1f\n",
                    cases[i].name.c_str(), f.rows, f.libpqBytes / 1e6, f.storeBytes / 1e6,
                    f.storeBytes / f.libpqBytes, f.peakOverStore / 1e6, f.libpqMs, f.openMs,
                    f.openMs / f.libpqMs, f.cancelMs);
        std::fflush(stdout);
    }
    std::printf(
        "\nlibpq: the statement's result held whole by libpq (heap bytes); store: the same rows in the "
        "query's store; peak+: heap beyond the final store while the rows arrived asynchronously; libpq "
        "ms: the statement run by libpq alone, result whole; open ms: the query opened (rows streamed "
        "into its store); cancel: from a cancel halfway through the rows to the next statement's answer "
        "(-1: the rows were in first)\n");
}

// The server's execution of a statement with JIT compilation on (the server's default) and off (the
// module's session, as conninfo opens it), in turn: what the session setting saves.
void jitFigures(const QString& conninfo, const std::string& name, const QString& statement, int repeat) {
    const QString withJit = conninfo + QStringLiteral(" options='-c jit=on'");
    std::vector<double> on, off;
    for (int i = 0; i < repeat; ++i) {
        on.push_back(RawQuery::serverTimesOf(withJit, statement).execution);
        off.push_back(RawQuery::serverTimesOf(conninfo, statement).execution);
    }
    std::printf("\n%s, server with JIT on: %.0f ms, off (the module's session): %.0f ms\n", name.c_str(),
                median(on), median(off));
}

// One line per size, to set runs on different label counts side by side.
struct ScaleFigures {
    int rows = 0;
    double server = 0;
    double floor = 0;
    double screen = 0;
    double psql = 0;
};

void scaleLine(const QString& conninfo, const std::string& name, const ScaleFigures& f) {
    const QString labels = psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.lote_entrada"));
    std::printf(
        "\nscale  %-24s labels %10s  rows %9d  server %8.0f ms  floor %8.0f ms  ×floor %5.2f  screen %8.0f ms"
        "  psql %8.0f ms\n",
        name.c_str(), qPrintable(labels), f.rows, f.server, f.floor, f.server / f.floor, f.screen, f.psql);
}

// "Cancelar" clicked on the real screen while the big label search brings its rows: the time until
// the window is usable again (the search stopped, the grid repainted, "Localizar" enabled).
void cancelOnScreen(const QString& conninfo, int repeat, UnattendedMessages& messages,
                    QStringList& failures) {
    std::vector<double> cancels;
    std::vector<double> rowsRead;
    for (int i = 0; i < repeat; ++i) {
        OpenScreen screen(conninfo);
        type(control<qe::ui::NumericEdit>(*screen, "edtEmpresa"), QStringLiteral("1"));
        type(control<qe::ui::NumericEdit>(*screen, "edtAlmoxarifado"), QStringLiteral("101"));
        QTest::mouseClick(control<QToolButton>(*screen, "B_Localizar"), Qt::LeftButton);
        QPushButton* cancelar = nullptr;
        const bool cancelShown = waitForEvents(
            [&] {
                cancelar = screen->findChild<QPushButton*>(QStringLiteral("btnCancelarPesquisa"));
                return !screen->searching() || (cancelar && cancelar->isVisible());
            },
            600000);
        if (!cancelShown) {
            throw std::runtime_error("\"Cancelar\" never showed");
        }
        if (!screen->searching()) {
            throw std::runtime_error("the search ended before \"Cancelar\" showed");
        }
        rowsRead.push_back(control<qe::Query>(*screen, "Q_LoteEntrada")->rowsFetched());
        QWidget* viewport = control<qe::ui::DataGrid>(*screen, "cxGridLoteEntrada")->view()->viewport();
        const ClickTimes times = clickUntilPainted(cancelar, viewport);
        if (screen->searching() || !control<QToolButton>(*screen, "B_Localizar")->isEnabled()) {
            throw std::runtime_error("the window was not usable after the cancel");
        }
        cancels.push_back(times.paint);
        if (const QStringList shown = messages.take(); !shown.isEmpty() || !failures.isEmpty()) {
            throw std::runtime_error("message or failure after the cancel");
        }
    }
    std::printf(
        "\n\"Cancelar\" during the search of company 1, warehouse 101 (about %.0f rows read): "
        "%.1f ms to a usable window (median of %d; goal <= 100 ms)\n",
        median(rowsRead), median(cancels), repeat);
}

void benchmark(const QString& conninfo, int repeat, bool explain) {
    // Sample values from the big warehouse: an active unlocked box and pallet, the busiest day.
    const QString active(R"(
        SELECT %1 FROM quila_pcp.lote_entrada le
         WHERE le.codigo_almoxarifado = 101 AND le.expedido = 0 AND le.cancelado = 0
           AND coalesce(le.bloqueado, 0) = 0 %2)");
    const QString box =
        scalar(conninfo, active.arg("le.numero_caixa", "ORDER BY le.id_lote_entrada OFFSET 1000 LIMIT 1"));
    const QString pallet = scalar(
        conninfo, active.arg("le.id_pallet",
                             "AND le.id_pallet IS NOT NULL ORDER BY le.id_lote_entrada OFFSET 1000 LIMIT 1"));
    const QDate day = QDate::fromString(
        scalar(conninfo,
               active.arg("to_char(le.data_producao, 'YYYY-MM-DD')",
                          "GROUP BY le.data_producao ORDER BY count(*) DESC, le.data_producao LIMIT 1")),
        Qt::ISODate);

    const auto label = [](const QString& text) {
        return [text](TF_BloqueioProducao& s) {
            QTest::mouseClick(control<QCheckBox>(s, "ckbEtiqueta"), Qt::LeftButton);
            control<QLineEdit>(s, "edtEtiqueta")->setText(text);
        };
    };
    const std::vector<Case> cases = {
        {"empresa + almoxarifado", [](TF_BloqueioProducao&) {}, {}},
        {"+ caixa " + box.toStdString(), label(box), "AND le.numero_caixa = '" + box + "'"},
        {"+ pallet P" + pallet.toStdString(), label(QLatin1Char('P') + pallet),
         // A pallet read from the label box also fills in the product of its first active label.
         "AND le.id_pallet = " + pallet +
             " AND pr.codigo_produto = (SELECT p.codigo_produto FROM quila_pcp.lote_entrada l"
             " JOIN quila_ven.produto p ON p.sequencial_produto = l.sequencial_produto"
             " WHERE l.cancelado = 0 AND l.expedido = 0 AND l.id_pallet = " +
             pallet + " ORDER BY l.id_lote_entrada LIMIT 1)"},
        {"+ produção " + day.toString(QStringLiteral("dd/MM/yyyy")).toStdString(),
         [day](TF_BloqueioProducao& s) {
             QTest::mouseClick(control<QCheckBox>(s, "ckbDataProducao"), Qt::LeftButton);
             control<qe::ui::MaskedDateEdit>(s, "edtDataProducaoIni")->setDate(day);
             control<qe::ui::MaskedDateEdit>(s, "edtDataProducaoFim")->setDate(day);
         },
         "AND le.data_producao BETWEEN CAST('" + day.toString(Qt::ISODate) + "' AS TIMESTAMP) AND CAST('" +
             day.toString(Qt::ISODate) + "' AS TIMESTAMP)"},
    };

    UnattendedMessages messages;
    ui::MessageService::install(&messages);
    QStringList failures;
    ui::installErrorHandler(
        [&failures](const std::exception& e) { failures << QString::fromUtf8(e.what()); });

    std::vector<std::string> plans;
    std::vector<QString> statements;
    std::vector<double> start;
    for (int i = 0; i < repeat; ++i) {
        start.push_back(RawQuery::processStart(conninfo));
    }
    std::printf("psql process start and connection (select 1): %.1f ms\n\n", median(start));
    std::printf("%-28s %8s %10s %10s %10s %7s %9s %9s %10s %7s %10s %10s %7s %11s %7s\n", "case", "rows",
                "click ms", "screen ms", "libpq ms", "×libpq", "cpu ms", "libpq cpu", "psql ms", "×psql",
                "server ms", "floor ms", "×floor", "floor libpq", "×");
    ScaleFigures scale;
    const QString columns = labelColumns(conninfo);
    for (const Case& c : cases) {
        const QString floor = floorSql(columns, c.floorCondition);
        std::vector<double> clicks, screens, cpus, bares, bareCpus, raws, servers, floors, floorFetches;
        const auto bareRun = [&] {
            const Fetched f = bareFetch(conninfo, statements.back());
            bares.push_back(f.ms);
            bareCpus.push_back(f.cpu);
            floorFetches.push_back(bareFetch(conninfo, floor).ms);
        };
        int rows = -1;
        for (int i = 0; i < repeat; ++i) {
            // The screen and the bare fetch in turn, each first every other run.
            if (i % 2 == 1) {
                bareRun();
            }
            const Timing run = runScreen(conninfo, c, messages, failures);
            if (rows < 0) {
                statements.push_back(run.raw.sql());
                if (explain) {
                    plans.push_back("== " + c.name + "\n" + run.raw.plan(conninfo).toStdString());
                }
                // psql must see the same rows, or the comparison means nothing.
                const qint64 rawRows = run.raw.rows(conninfo);
                if (rawRows != run.rows) {
                    throw std::runtime_error(c.name + ": the screen shows " + std::to_string(run.rows) +
                                             " rows, psql counts " + std::to_string(rawRows));
                }
                const qint64 floorRows =
                    psql(conninfo, "SELECT count(*) FROM (" + floor + ") f").toLongLong();
                if (floorRows != run.rows) {
                    throw std::runtime_error(c.name + ": the floor query counts " +
                                             std::to_string(floorRows) + " rows, the screen shows " +
                                             std::to_string(run.rows));
                }
            }
            if (i % 2 == 0) {
                bareRun();
            }
            rows = run.rows;
            clicks.push_back(run.click);
            screens.push_back(run.screen);
            cpus.push_back(run.cpu);
            raws.push_back(run.raw.timePsql(conninfo));
            // The two in turn, so that load on the machine weighs on both alike.
            servers.push_back(run.raw.serverTime(conninfo));
            floors.push_back(RawQuery::serverTimesOf(conninfo, floor).execution);
        }
        const double screen = median(screens);
        const double raw = median(raws);
        const double bare = median(bares);
        const double server = median(servers);
        const double floorMs = median(floors);
        const double floorFetch = median(floorFetches);
        if (&c == &cases.front()) {
            scale = ScaleFigures{rows, server, floorMs, screen, raw};
        }
        std::printf(
            "%-28s %8d %10.0f %10.0f %10.0f %7.2f %9.0f %9.0f %10.0f %7.2f %10.0f %10.0f %7.2f %11.0f "
            "%7.2f\n",
            c.name.c_str(), rows, median(clicks), screen, bare, screen / bare, median(cpus), median(bareCpus),
            raw, screen / raw, server, floorMs, server / floorMs, floorFetch, screen / floorFetch);
        std::fflush(stdout);
    }
    std::printf(
        "\nmedians of %d runs; click: until the click handler returned; screen: until the grid's "
        "first paint with the rows; libpq: the same statement and values fetched whole by libpq alone on an "
        "open connection, in turn with the screen (goal: screen <= 1.15 × libpq); cpu: the processor time "
        "of this process during the screen's run and the bare fetch (the client's own cost, which load on "
        "the machine stretches less than wall time); psql: the same, by psql "
        "with its output to /dev/null; server: the statement's execution on the server alone; floor: the "
        "same labels "
        "with their product, filter and order, every label column, on the server alone; ×floor: "
        "server / floor; floor libpq: the floor fetched whole by libpq alone, in turn with the screen; ×: "
        "screen / floor libpq\n",
        repeat);
    jitFigures(conninfo, cases.front().name, statements.front(), repeat);
    storeTable(conninfo, cases, statements, repeat);
    cancelOnScreen(conninfo, repeat, messages, failures);
    documents(conninfo, repeat);
    scaleLine(conninfo, cases.front().name, scale);
    for (const std::string& plan : plans) {
        std::printf("\n%s\n", plan.c_str());
    }
    ui::resetErrorHandler();
    ui::MessageService::install(nullptr);
}

}  // namespace
}  // namespace qe::bench

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    return qe::bench::runSearchBench(app, "bench_labelsearch",
                                     QStringLiteral(QE_BINARY_DIR "/labelsearch-cluster"), 3,
                                     [](const QString& conninfo, const qe::bench::SearchBenchOptions& o) {
                                         qe::bench::benchmark(conninfo, o.repeat, o.explain);
                                     });
}
