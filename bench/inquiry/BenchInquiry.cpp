// The label inquiry on a large demo database: the real screen is opened offscreen on the box with
// the longest history and timed until its history list has painted, against the server's own
// execution of the label query and the history query the screen sent, in the same run. The plan of
// the history query is checked for sequential scans of the label, history and movement tables.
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

Run runScreen(const QString& conninfo, const QString& box, QStringList& failures) {
    Connection conn(conninfo);
    conn.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
    Database db(QStringLiteral("Data_Base"));
    db.adopt(conn.handle());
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
    db.release();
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

// The server's planning time of a statement, which "execution" leaves out.
double planningMs(const QString& conninfo, const RawQuery& query) {
    const QString plan = psql(conninfo, "EXPLAIN (ANALYZE, TIMING OFF, SUMMARY ON) " + query.sql());
    const qsizetype at = plan.lastIndexOf(QLatin1String("Planning Time: "));
    if (at < 0) {
        throw std::runtime_error("no planning time in the plan");
    }
    return plan.mid(at + 15).section(QLatin1Char(' '), 0, 0).toDouble();
}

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

    std::vector<double> screens, f9s, servers, plannings;
    int operations = 0;
    QString historyPlan;
    for (int i = 0; i < repeat; ++i) {
        const Run run = runScreen(conninfo, box, failures);
        operations = run.operations;
        screens.push_back(run.screen);
        f9s.push_back(run.f9);
        plannings.push_back(planningMs(conninfo, run.label) + planningMs(conninfo, run.history));
        servers.push_back(run.label.serverTime(conninfo) + run.history.serverTime(conninfo));
        if (historyPlan.isEmpty()) {
            historyPlan = run.history.plan(conninfo);
        }
    }
    dialogs::SoundDevice::install(nullptr);
    ui::resetErrorHandler();

    const double screen = median(screens);
    const double server = median(servers);
    std::printf("box %s: %d operations\n", qPrintable(box), operations);
    const double f9 = median(f9s);
    std::printf("%12s %12s %8s %12s %8s %12s\n", "opening ms", "server ms", "ratio", "F9 ms", "ratio",
                "planning ms");
    std::printf("%12.1f %12.1f %8.2f %12.1f %8.2f %12.1f\n", screen, server, screen / server, f9, f9 / server,
                median(plannings));
    std::printf(
        "\nmedians of %d runs; screen: from showing the inquiry until its history list painted the "
        "operations (window, barcode layout, label and history queries, details and list); F9: the label and "
        "history queries again on the open screen until the list painted; server: the label "
        "query plus the history query executed on the server alone; planning: the server's planning of those "
        "two statements, which the server time leaves out and every opening pays\n",
        repeat);
    const QStringList scans = sequentialScans(historyPlan);
    std::printf("\nhistory plan: %s\n", scans.isEmpty() ? "every large table read through an index"
                                                        : qPrintable(QStringLiteral("sequential scan of ") +
                                                                     scans.join(QStringLiteral(", "))));
    if (explain) {
        std::printf("\n%s\n", qPrintable(historyPlan));
    }
    return scans.isEmpty() ? 0 : 1;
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
    const QCommandLineOption repeatOption("repeat", "Runs (median reported).", "N", "5");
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
