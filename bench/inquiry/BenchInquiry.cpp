// The label inquiry on a large demo database: the real screen is opened offscreen on the box with
// the longest history and timed until its history list has painted, against the server's own
// execution of the label query and the history query the screen sent, in the same run. Every
// opening runs in one session, as the host keeps one connection: the first opening of a session is
// reported on its own (it prepares and plans the statements), the later ones by their median. The
// plans of the history query are checked for sequential scans of the label, history and movement
// tables.
//
//   bench_inquiry [--cluster DIR] [--labels N] [--repeat N] [--box NUMBER] [--explain]

#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/alert/SoundDevice.h"
#include "labels/OperacoesModel.h"
#include "labels/TF_ConsultaEtiqueta.h"
#include "support/Cluster.h"
#include "support/Connection.h"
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

// Notes the first paint of a widget after the history has rows.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, const QAbstractItemModel& model) : model_(model) {
        widget->installEventFilter(this);
    }
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && model_.rowCount() > 0) {
            painted_ = true;
        }
        return false;
    }

private:
    const QAbstractItemModel& model_;
    bool painted_ = false;
};

struct Run {
    int operations = 0;
    double screen = 0;  // from show until the history painted
    double f9 = 0;      // F9 on the open screen, until the history painted again
    RawQuery label;
    RawQuery history;
};

Run runScreen(Database& db, const QString& box, QStringList& failures) {
    labels::TF_ConsultaEtiqueta screen(db);
    screen.resize(1366, 768);
    screen.edtCodBar->setText(box);
    PaintWatch watch(screen.ctrlgrdOperacao->viewport(), *screen.operacoes);
    QElapsedTimer t;
    const auto waitForPaint = [&] {
        while (!watch.painted()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!failures.isEmpty()) {
                throw std::runtime_error("failure: " + failures.join(" | ").toStdString());
            }
            if (t.elapsed() > 600000) {
                throw std::runtime_error("the history never painted");
            }
        }
        return msSince(t);
    };
    t.start();
    screen.show();
    const double total = waitForPaint();
    watch.arm();
    t.start();
    ui::guard([&] { screen.btnLocalizarClick(); });
    const double f9 = waitForPaint();
    Run run{screen.operacoes->rowCount(), total, f9, RawQuery(*screen.Q_LoteEntrada),
            RawQuery(*screen.Q_Operacoes)};
    screen.close();
    return run;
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
    std::vector<Run> runs;
    for (int i = 0; i <= repeat; ++i) {
        runs.push_back(runScreen(db, box, failures));
    }
    db.release();
    dialogs::SoundDevice::install(nullptr);
    ui::resetErrorHandler();

    const RawQuery& label = runs.front().label;
    const RawQuery& history = runs.front().history;
    std::vector<double> screens, f9s, servers, customs;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        screens.push_back(runs[i].screen);
        f9s.push_back(runs[i].f9);
        servers.push_back(label.keptPlanTimes(conninfo, true).execution +
                          history.keptPlanTimes(conninfo, true).execution);
        customs.push_back(label.serverTime(conninfo) + history.serverTime(conninfo));
    }
    const RawQuery::ServerTimes labelKept = label.keptPlanTimes(conninfo, false);
    const RawQuery::ServerTimes historyKept = history.keptPlanTimes(conninfo, false);
    const RawQuery::ServerTimes labelCustom = label.serverTimes(conninfo);
    const RawQuery::ServerTimes historyCustom = history.serverTimes(conninfo);

    const double server = median(servers);
    const double screen = median(screens);
    const double f9 = median(f9s);
    const double first = runs.front().screen;
    std::printf("box %s: %d operations\n", qPrintable(box), runs.front().operations);
    std::printf("%12s %12s %8s %12s %8s %14s %8s\n", "opening ms", "server ms", "ratio", "F9 ms", "ratio",
                "first open ms", "ratio");
    std::printf("%12.1f %12.1f %8.2f %12.1f %8.2f %14.1f %8.2f\n", screen, server, screen / server, f9,
                f9 / server, first, first / server);
    std::printf("\nserver, each plan: %8s %12s\n", "planning", "execution");
    std::printf("  kept, first run  %8.1f %12.1f\n", labelKept.planning + historyKept.planning,
                labelKept.execution + historyKept.execution);
    std::printf("  per-run (custom) %8.1f %12.1f   (median execution %.1f)\n",
                labelCustom.planning + historyCustom.planning,
                labelCustom.execution + historyCustom.execution, median(customs));
    std::printf(
        "\nopening: median of %d openings of the inquiry on one session after its first, from showing the "
        "screen until its history list painted the operations (window, barcode layout, label and history "
        "queries, details and list); F9: the label and history queries again on the open screen until the "
        "list painted; first open: the session's first opening, which prepares the statements and plans "
        "them once; server: the label query plus the history query executed on the server alone on the "
        "plans the screen keeps (planning left out: the screen pays it only in a session's first "
        "opening); per-run: the same statements with their values written in, planned for each run\n",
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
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
