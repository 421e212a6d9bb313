// The label inquiry on a large demo database: the real screen is opened offscreen on the box with
// the longest history and timed until its history list has painted, against the server's own
// execution of the label query and the history query the screen sent, in the same run. Every
// opening runs in one session, as the host keeps one connection: the session's first opening (which
// prepares the statements and plans them) is reported on its own; later openings alternate between
// the screen as built (plans kept) and the same screen whose two queries are planned on every run.
// The plans of the history query are checked for sequential scans of the label, history and
// movement tables.
//
//   bench_inquiry [--cluster DIR] [--labels N] [--repeat N] [--box NUMBER] [--explain]

#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/alert/SoundDevice.h"
#include "labels/OperacoesModel.h"
#include "labels/TF_ConsultaEtiqueta.h"
#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Offscreen.h"
#include "support/Psql.h"
#include "support/RawQuery.h"
#include "support/Timing.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::bench {
namespace {

// No sound while measuring.
class Silent : public dialogs::SoundDevice {
public:
    void play(QSoundEffect&, const QString&) override {}
    void beep() override {}
};

// Notes the first paint of a widget after the history has rows (or at all, for an empty list).
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, const QAbstractItemModel& model, bool withRows = true)
        : model_(model), withRows_(withRows) {
        widget->installEventFilter(this);
    }
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && (!withRows_ || model_.rowCount() > 0)) {
            painted_ = true;
        }
        return false;
    }

private:
    const QAbstractItemModel& model_;
    const bool withRows_;
    bool painted_ = false;
};

// Until the watch saw its paint, failing on an error the screen reported.
double waitForPaint(const PaintWatch& watch, const QElapsedTimer& t, const QStringList& failures) {
    const bool painted = waitForEvents([&] { return watch.painted() || !failures.isEmpty(); }, 600000);
    if (!failures.isEmpty()) {
        throw std::runtime_error("failure: " + failures.join(" | ").toStdString());
    }
    if (!painted) {
        throw std::runtime_error("the history never painted");
    }
    return msSince(t);
}

struct Run {
    int operations = 0;
    double screen = 0;  // from show until the history painted
    double f9 = 0;      // F9 on the open screen, until the history painted again
    RawQuery label;
    RawQuery history;
};

// keepPlans false: the label and history queries planned for each run, for comparison.
Run runScreen(Database& db, const QString& box, bool keepPlans, QStringList& failures) {
    labels::TF_ConsultaEtiqueta screen(db);
    if (!keepPlans) {
        screen.Q_LoteEntrada->setKeepPlan(false);
        screen.Q_Operacoes->setKeepPlan(false);
    }
    screen.resize(1366, 768);
    screen.edtCodBar->setText(box);
    PaintWatch watch(screen.ctrlgrdOperacao->viewport(), *screen.operacoes);
    QElapsedTimer t;
    t.start();
    screen.show();
    const double total = waitForPaint(watch, t, failures);
    watch.arm();
    t.start();
    ui::guard([&] { screen.btnLocalizarClick(); });
    const double f9 = waitForPaint(watch, t, failures);
    Run run{screen.operacoes->rowCount(), total, f9, RawQuery(*screen.Q_LoteEntrada),
            RawQuery(*screen.Q_Operacoes)};
    screen.close();
    return run;
}

// The same window with no box to look up, until its (empty) history list painted: what the opening
// costs the workstation before any statement.
double windowAlone(Database& db, QStringList& failures) {
    labels::TF_ConsultaEtiqueta screen(db);
    screen.resize(1366, 768);
    const PaintWatch watch(screen.ctrlgrdOperacao->viewport(), *screen.operacoes, false);
    QElapsedTimer t;
    t.start();
    screen.show();
    const double shown = waitForPaint(watch, t, failures);
    screen.close();
    return shown;
}

// Tables whose rows grow with the labels: none may be read whole.
const char* const kBigTables[] = {
    "lote_entrada",
    "lote_entrada_estorno",
    "hist_bloqueio_lote_entrada",
    "pesagem_desossa",
    "quarteio",
    "inventario_canceladas",
    "historico_anomalia_quartos",
    "transformacao_produto_item",
    "item_pedido_lote",
    "item_recepcao_produto",
    "item_lote_devolucao",
    "requisicao_produto_item",
    "enderecamento_caixa",
    "bloqueio_lote_entrada",
    "item_pedido",
    "boletim_ocorrencia_dev_item",
};

QStringList sequentialScans(const QString& plan) {
    QStringList found;
    for (const char* table : kBigTables) {
        const QRegularExpression seq(QStringLiteral("Seq Scan on %1 ").arg(QLatin1String(table)));
        if (plan.contains(seq)) {
            found << QLatin1String(table);
        }
    }
    return found;
}

int benchmark(const QString& conninfo, QString box, int repeat, bool explain) {
    if (box.isEmpty()) {
        box =
            psql(conninfo, QStringLiteral("select l.numero_caixa from quila_pcp.hist_bloqueio_lote_entrada h "
                                          "join quila_pcp.lote_entrada l using (id_lote_entrada) "
                                          "group by l.numero_caixa order by count(*) desc, 1 limit 1"));
    }
    Silent silent;
    dialogs::SoundDevice::install(&silent);
    QStringList failures;
    ui::installErrorHandler(
        [&failures](const std::exception& e) { failures << QString::fromUtf8(e.what()); });

    Connection conn(conninfo);
    conn.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
    Database db(QStringLiteral("Data_Base"));
    db.adopt(conn.handle());
    // Alternated, so that both kinds of opening meet the same load on the machine.
    const Run first = runScreen(db, box, true, failures);
    std::vector<Run> kept, perRun;
    std::vector<double> windows;
    for (int i = 0; i < repeat; ++i) {
        kept.push_back(runScreen(db, box, true, failures));
        perRun.push_back(runScreen(db, box, false, failures));
        windows.push_back(windowAlone(db, failures));
    }
    db.release();
    dialogs::SoundDevice::install(nullptr);
    ui::resetErrorHandler();

    const RawQuery& label = first.label;
    const RawQuery& history = first.history;
    std::vector<double> servers, customs;
    for (int i = 0; i < repeat; ++i) {
        servers.push_back(label.keptPlanTimes(conninfo, true).execution +
                          history.keptPlanTimes(conninfo, true).execution);
        customs.push_back(label.serverTime(conninfo) + history.serverTime(conninfo));
    }
    const RawQuery::ServerTimes labelKept = label.keptPlanTimes(conninfo, false);
    const RawQuery::ServerTimes historyKept = history.keptPlanTimes(conninfo, false);
    const RawQuery::ServerTimes labelCustom = label.serverTimes(conninfo);
    const RawQuery::ServerTimes historyCustom = history.serverTimes(conninfo);
    const double server = median(servers);
    const auto medianOf = [](const std::vector<Run>& runs, double Run::*figure) {
        std::vector<double> values;
        for (const Run& run : runs) {
            values.push_back(run.*figure);
        }
        return median(values);
    };

    std::printf("box %s: %d operations; server %.1f ms\n\n", qPrintable(box), first.operations, server);
    std::printf("%-26s %12s %8s %12s %8s\n", "", "opening ms", "ratio", "F9 ms", "ratio");
    const auto row = [&](const char* what, double opening, double f9) {
        std::printf("%-26s %12.1f %8.2f", what, opening, opening / server);
        if (f9 > 0) {
            std::printf(" %12.1f %8.2f", f9, f9 / server);
        }
        std::printf("\n");
    };
    row("plans kept", medianOf(kept, &Run::screen), medianOf(kept, &Run::f9));
    row("plans made for each run", medianOf(perRun, &Run::screen), medianOf(perRun, &Run::f9));
    row("first opening of a session", first.screen, 0);
    row("window alone, no box", median(windows), 0);
    std::printf("\nserver alone:      %8s %12s\n", "planning", "execution");
    std::printf("  kept plan, made  %8.1f %12.1f\n", labelKept.planning + historyKept.planning,
                labelKept.execution + historyKept.execution);
    std::printf("  plan for one run %8.1f %12.1f   (median execution %.1f)\n",
                labelCustom.planning + historyCustom.planning,
                labelCustom.execution + historyCustom.execution, median(customs));
    std::printf(
        "\nmedians of %d openings of each kind on one session, alternated, after the session's first. "
        "opening: from showing the inquiry until its history list painted the operations (window, barcode "
        "layout, label and history queries, details and list); F9: the label and history queries again on "
        "the open screen until the list painted; plans kept: the screen as built; plans made for each "
        "run: its label and history queries planned by the server on every run; first opening: the "
        "session's first, which prepares the statements and makes their plans. server: the label query "
        "plus the history query executed by the server alone on the plans the screen keeps, in a "
        "session that ran them before; planning is left out, since the screen pays it only in a "
        "session's first opening. window alone: the same window shown with no box to look up, until its "
        "empty history list painted (no statement sent); its ratio is its share of the server's figure\n",
        repeat);
    bool indexed = true;
    const auto check = [&](const char* what, const QString& plan) {
        const QStringList scans = sequentialScans(plan);
        indexed = indexed && scans.isEmpty();
        std::printf("%s: %s\n", what,
                    scans.isEmpty() ? "every large table read through an index"
                                    : qPrintable(QStringLiteral("sequential scan of ") +
                                                 scans.join(QStringLiteral(", "))));
    };
    std::printf("\n");
    const QString keptPlan = history.keptPlan(conninfo);
    check("history plan kept by the screen", keptPlan);
    check("history plan for one run", history.plan(conninfo));
    if (explain) {
        std::printf("\n%s\n", qPrintable(keptPlan));
    }
    return indexed ? 0 : 1;
}

}  // namespace
}  // namespace qe::bench

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption clusterOption("cluster", "Cluster folder, kept between runs.", "DIR",
                                           QStringLiteral(QE_BINARY_DIR "/labelsearch-cluster"));
    const QCommandLineOption labelsOption("labels", "Demo labels.", "N", "1000000");
    const QCommandLineOption repeatOption("repeat", "Openings after the first (median reported).", "N", "5");
    const QCommandLineOption boxOption("box", "Box number (default: the longest lock history).", "NUMBER");
    const QCommandLineOption explainOption("explain", "Print the history query's plan.");
    parser.addOptions({clusterOption, labelsOption, repeatOption, boxOption, explainOption});
    parser.process(app);
    const int labels = parser.value(labelsOption).toInt();
    const int repeat = parser.value(repeatOption).toInt();
    if (labels <= 0 || repeat <= 0) {
        std::fprintf(stderr, "--labels and --repeat take positive whole numbers\n");
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        const qe::bench::Cluster cluster(labels, parser.value(clusterOption));
        std::printf("cluster %s with %d labels: %s in %.1f s\n", qPrintable(parser.value(clusterOption)),
                    labels, cluster.built() ? "demo built" : "demo reused", double(t.elapsed()) / 1000);
        return qe::bench::benchmark(cluster.conninfo(), parser.value(boxOption), repeat,
                                    parser.isSet(explainOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_inquiry: %s\n", e.what());
        return 1;
    }
}
