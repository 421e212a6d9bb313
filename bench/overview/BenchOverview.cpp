// The holds overview on a large demo database: the real screen offscreen, timed from the command
// (the overview tab made active, which reads the figures) until its four charts have painted,
// against the server's own execution of the same statements with the same values, in the same run.
//
//   bench_overview [--cluster DIR] [--labels N] [--repeat N] [--explain]

#include "data/Database.h"
#include "data/Query.h"
#include "quality/CompanyBar.h"
#include "quality/HoldsOverviewTab.h"
#include "quality/TF_BloqueioProducao.h"
#include "quality/search/HoldsOverview.h"
#include "support/AgreeingMessages.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Offscreen.h"
#include "support/Psql.h"
#include "support/RawQuery.h"
#include "support/SearchBench.h"
#include "support/Timing.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QTabWidget>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::bench {
namespace {

// The screen and the prepared statements use this company; the header counts spell company 1 into
// their SQL.
constexpr qint64 kCompany = 1;

// Counts the chart views that painted since arm(), once the overview holds its figures.
class PaintWatch : public QObject {
public:
    // Each view paints into its viewport, so the filter sits there; total_ is how many views must
    // paint, and with no views done() is true at once.
    PaintWatch(const QList<QChartView*>& views, const quality::HoldsOverviewTab& tab) : tab_(tab) {
        for (QChartView* v : views) {
            v->viewport()->installEventFilter(this);
        }
        total_ = int(views.size());
    }
    // Clearing before each repetition means only paints after the tab switch count.
    void arm() { painted_.clear(); }
    bool done() const { return int(painted_.size()) == total_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A paint counts only once the tab has its figures, so an empty early paint is ignored,
        // and each viewport counts once; returning false lets the paint go on.
        if (event->type() == QEvent::Paint && tab_.hasFigures() && !painted_.contains(watched)) {
            painted_ << watched;
        }
        return false;
    }

private:
    const quality::HoldsOverviewTab& tab_;
    QList<QObject*> painted_;
    int total_ = 0;
};

void benchmark(const QString& conninfo, int repeat, bool explain) {
    std::printf(
        "lock documents of company %lld: %s open, %s in the last 12 weeks; labels: %s\n\n", kCompany,
        qPrintable(psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada "
                                                 "WHERE codigo_empresa = 1 AND data_desbloqueio IS NULL"))),
        qPrintable(psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada "
                                                 "WHERE codigo_empresa = 1 AND data_bloqueio >= "
                                                 "quila.sysdate() - interval '12 weeks'"))),
        qPrintable(psql(conninfo, QStringLiteral("SELECT count(*) FROM quila_pcp.lote_entrada"))));
    Connection conn(conninfo);
    // The company is set on the session before the Database adopts it, so the screen's statements
    // run with it.
    conn.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
    Database db(QStringLiteral("Data_Base"));
    db.adopt(conn.handle());
    AgreeingMessages messages;
    ui::MessageService::install(&messages);
    QStringList failures;
    // Errors are collected rather than thrown, so the wait below ends on them and they are
    // reported after it.
    ui::installErrorHandler([&](const std::exception& e) { failures << QString::fromUtf8(e.what()); });

    quality::TF_BloqueioProducao screen;
    // A fixed size gives the charts the same layout, and so the same painting work, in every
    // repetition.
    screen.resize(1366, 768);
    screen.show();
    QApplication::processEvents();
    screen.findChild<quality::CompanyBar*>()->setValue(kCompany);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("PgC_ControleQualidade"));
    auto* overview = screen.findChild<quality::HoldsOverviewTab*>(QStringLiteral("TbS_PainelBloqueios"));
    // Only chart views that exist now are watched.
    PaintWatch watch(overview->findChildren<QChartView*>(), *overview);

    std::vector<double> commands, servers, planned;
    std::vector<RawQuery> statements;
    // Each statement is prepared and opened as the overview prepares it, then kept as a RawQuery
    // so the server can run it again alone each round.
    for (int s = 0; s < quality::HoldsOverview::kStatements; ++s) {
        Query q(db);
        quality::HoldsOverview::prepare(q, s, kCompany, screen.session().ativaBloqueioDevolucao);
        q.open();
        statements.emplace_back(q);
        if (explain) {
            std::printf("== statement %d\n%s\n", s, qPrintable(statements.back().plan(conninfo)));
        }
    }
    for (int i = 0; i < repeat; ++i) {
        // Switching to tab 0 first makes the switch below a real change every round; setting the
        // current tab again does nothing.
        tabs->setCurrentIndex(0);
        QApplication::processEvents();
        watch.arm();
        QElapsedTimer t;
        t.start();
        tabs->setCurrentWidget(overview);
        // Waits up to ten minutes, ending early on the first collected failure.
        const bool painted = waitForEvents([&] { return watch.done() || !failures.isEmpty(); }, 600000);
        if (!failures.isEmpty()) {
            throw std::runtime_error("failure: " + failures.join(" | ").toStdString());
        }
        if (!painted) {
            throw std::runtime_error("the charts never painted");
        }
        commands.push_back(msSince(t));
        double server = 0;
        double plan = 0;
        // server sums the statements' execution times; plan adds their planning too, measured
        // after the screen in every round.
        for (const RawQuery& raw : statements) {
            const RawQuery::ServerTimes times = raw.serverTimes(conninfo);
            server += times.execution;
            plan += times.planning + times.execution;
        }
        servers.push_back(server);
        planned.push_back(plan);
    }
    // Medians of repeat rounds; with command 120 ms and server 40 ms the ratio prints 3.00.
    const double command = median(commands);
    const double server = median(servers);
    const double plan = median(planned);
    std::printf("%-34s %10s %10s %7s %10s %7s\n", "", "command ms", "server ms", "ratio", "+plan ms",
                "ratio");
    std::printf("%-34s %10.1f %10.1f %7.2f %10.1f %7.2f\n", "overview, company 1", command, server,
                command / server, plan, command / plan);
    std::printf(
        "\nmedians of %d runs; command: from making the overview tab active until its four charts have "
        "painted; server: both statements' execution on the server alone (EXPLAIN ANALYZE); +plan: with "
        "their planning, which every reading pays too; ratio: command / server, command / +plan\n",
        repeat);
    // Teardown: messages uninstalled, the handler that captures failures reset, the screen closed,
    // then the handle released before conn is destroyed.
    ui::MessageService::install(nullptr);
    ui::resetErrorHandler();
    screen.close();
    db.release();
}

}  // namespace
}  // namespace qe::bench

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    // The bench's name, its default cluster folder under the build directory and 5 go to the
    // shared runner, which passes the parsed repeat and explain options to benchmark.
    return qe::bench::runSearchBench(app, "bench_overview", QStringLiteral(QE_BINARY_DIR "/overview-cluster"),
                                     5, [](const QString& conninfo, const qe::bench::SearchBenchOptions& o) {
                                         qe::bench::benchmark(conninfo, o.repeat, o.explain);
                                     });
}
