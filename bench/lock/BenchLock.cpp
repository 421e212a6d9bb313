// Measures a lock from the quality-control screen, offscreen, on a private cluster of its own: the
// marked labels' keys written, the confirmation and the lock dialog answered by code, up to the
// commit; against the minimal set-based statement that writes the same rows (one document, one
// history row per label, the label flags) in the same run.
//
//   bench_lock [--labels N] [--sizes N,N...]

#include "data/Database.h"
#include "data/Query.h"
#include "quality/CompanyBar.h"
#include "quality/TF_BloqueioProducao.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "support/AgreeingMessages.h"
#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Offscreen.h"
#include "support/Timing.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qe::bench::AgreeingMessages;
using qe::bench::Connection;
using qe::bench::msSince;

// toCommit is read when the dialog's lock button click returns, still inside the dialog;
// withSearch is read when the toolbar click itself returns, which the report calls the time with
// the search again.
struct ScreenTiming {
    double toCommit = 0;
    double withSearch = 0;
};

// Marks the first n produced labels of the result and locks them through the toolbar command.
ScreenTiming lockThroughScreen(qe::quality::TF_BloqueioProducao& screen, int n, const QString& documento) {
    // The query is found by object name and dereferenced at once, so the screen must own a Query
    // named Q_LoteEntrada.
    qe::Query& q = *screen.findChild<qe::Query*>(QStringLiteral("Q_LoteEntrada"));
    const int mark = q.fieldIndex(QStringLiteral("SELECIONADO"));
    const int status = q.fieldIndex(QStringLiteral("STATUS"));
    int marked = 0;
    // Only rows whose STATUS reads "Produzida" are marked, in row order, stopping at n; with n =
    // 1000 and only 900 such rows among the results, marked ends at 900 and the throw below fires.
    for (int r = 0; r < q.recordCount() && marked < n; ++r) {
        if (q.text(r, status) == QLatin1String("Produzida")) {
            q.setValue(r, mark, qe::Variant::int32(1));
            ++marked;
        }
    }
    if (marked < n) {
        throw std::runtime_error("not enough produced labels: " + std::to_string(marked));
    }
    QElapsedTimer t;
    // -1 means the dialog was never answered; answer sets it only after the lock button's click
    // returns.
    double committed = -1;
    // Answered from inside the dialog's exec(), once it is the active modal window.
    std::function<void(int)> answer = [&](int attempt) {
        auto* d = qobject_cast<qe::quality::TF_BloqueioProducaoDetalhe*>(QApplication::activeModalWidget());
        if (d == nullptr) {
            if (attempt < 500) {
                QTimer::singleShot(10, [&answer, attempt] { answer(attempt + 1); });
            }
            return;
        }
        // Sector 10 and reason 1 are the codes the set-based statement selects (codigo_setor = 10,
        // codigo_motivo_bloqueio = 1), so both sides write the same sector and reason.
        d->edtSetorResponsavel->setText(QStringLiteral("10"));
        d->edtMotivoBloqueio->setText(QStringLiteral("1"));
        d->Edt_NumeroDocumento->setText(documento);
        d->B_Bloquear->click();
        committed = msSince(t);
    };
    // Scheduled before the click, so it first fires inside the event loop that the dialog's exec()
    // runs.
    QTimer::singleShot(0, [&answer] { answer(0); });
    t.start();
    auto* bloquear = screen.findChild<QToolButton*>(QStringLiteral("B_Bloquear"));
    // A disabled button ignores click(), so it is enabled by hand whatever state the screen left
    // it in.
    bloquear->setEnabled(true);
    bloquear->click();
    const double total = msSince(t);
    // A negative committed means the dialog never appeared or was never answered; the message adds
    // the row count and the screen's own count of marked rows to tell the cases apart.
    if (committed < 0) {
        throw std::runtime_error("the lock did not run (" + std::to_string(q.recordCount()) + " rows, " +
                                 std::to_string(screen.ContarSelecionados()) + " marked shown)");
    }
    return {committed, total};
}

// The same rows written by one set-based statement, on a connection of its own (the history
// trigger sets the labels' flags, as it does for the product).
double lockSetBased(const Connection& conn, int n, int almoxarifado, const QString& documento) {
    // alvo takes the first n unlocked labels of the warehouse by key; doc inserts one document per
    // sector and reason pair that matches; hist adds one history row per label and document; the
    // count of hist rows is the result. %3 is the document number, used in both places.
    static const QString sql(R"(
        WITH alvo AS (
            SELECT id_lote_entrada FROM quila_pcp.lote_entrada
             WHERE codigo_almoxarifado = %1 AND coalesce(bloqueado, 0) = 0
             ORDER BY id_lote_entrada LIMIT %2),
        doc AS (
            INSERT INTO quila_pcp.bloqueio_lote_entrada (id_bloqueio_lote_entrada, codigo_empresa,
                   id_setor_industria, id_motivo_bloqueio, numero_documento, observacao, usuario_bloqueio,
                   data_bloqueio)
            SELECT nextval('quila_pcp.sq_bloqueio_lote_entrada'), 1, s.id_setor_industria,
                   m.id_motivo_bloqueio, '%3', null, quila.usuario(), quila.sysdate()
              FROM quila_pcp.setor_industria s, quila_pcp.motivo_bloqueio m
             WHERE s.codigo_setor = 10 AND m.codigo_motivo_bloqueio = 1 AND m.tipo = 'B'
            RETURNING id_bloqueio_lote_entrada, id_setor_industria, id_motivo_bloqueio, data_bloqueio),
        hist AS (
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_hist_bloqueio_lote_entrada,
                   id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado, data_operacao,
                   usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
            SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), a.id_lote_entrada,
                   d.id_setor_industria, d.id_motivo_bloqueio, 1, d.data_bloqueio, quila.usuario(),
                   d.id_bloqueio_lote_entrada, '%3', null
              FROM alvo a, doc d
            RETURNING 1)
        SELECT count(*) FROM hist)");
    QElapsedTimer t;
    t.start();
    // The arg chain fills %1 with the warehouse, %2 with n and both %3 with the document; the time
    // covers the round trip and the single value coming back.
    conn.scalar(sql.arg(almoxarifado).arg(n).arg(documento));
    return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    // Defaults: 200000 demo labels, one lock of 1000 and one of 10000.
    const QCommandLineOption labelsOption("labels", "Demo labels.", "N", "200000");
    const QCommandLineOption sizesOption("sizes", "Labels locked at once, one lock per size.", "N,N...",
                                         "1000,10000");
    parser.addOptions({labelsOption, sizesOption});
    parser.process(app);
    const int labels = parser.value(labelsOption).toInt();
    std::vector<int> sizes;
    // A part that is not a number becomes 0, so "--sizes 1000,abc" gives {1000, 0} and is refused
    // below with exit code 2.
    for (const QString& size : parser.value(sizesOption).split(QLatin1Char(','))) {
        sizes.push_back(size.toInt());
    }
    if (labels <= 0 ||
        std::find_if(sizes.begin(), sizes.end(), [](int n) { return n <= 0; }) != sizes.end()) {
        std::fprintf(stderr, "--labels and --sizes take positive whole numbers\n");
        return 2;
    }
    try {
        const qe::bench::Cluster cluster(labels);
        // Two sessions: conn is handed to the screen's Database and gets the company set; plain
        // runs the set-based statement and the check query apart from the screen's session.
        const Connection conn(cluster.conninfo());
        const Connection plain(cluster.conninfo());
        conn.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
        // The warehouse of company 1 with the most unlocked labels.
        const int almoxarifado = conn.scalar(QStringLiteral(R"(
            SELECT le.codigo_almoxarifado
              FROM quila_pcp.lote_entrada le JOIN quila_mat.almoxarifado a USING (codigo_almoxarifado)
             WHERE a.codigo_empresa = 1 AND coalesce(le.bloqueado, 0) = 0
             GROUP BY 1 ORDER BY count(*) DESC LIMIT 1)"))
                                     .toInt();

        qe::Database db(QStringLiteral("Data_Base"));
        // The Database uses conn's handle until release() below, which runs before conn is
        // destroyed at the end of the try block.
        db.adopt(conn.handle());
        AgreeingMessages messages;
        qe::ui::MessageService::install(&messages);
        // Any error the screen reports is rethrown, so it ends the run through the catch below
        // with exit code 1.
        qe::ui::installErrorHandler([](const std::exception& e) { throw std::runtime_error(e.what()); });
        {
            // Scoped so the screen is destroyed before the message service is uninstalled and the
            // handle released.
            qe::quality::TF_BloqueioProducao screen;
            screen.show();
            auto* empresa = screen.findChild<qe::quality::CompanyBar*>(QStringLiteral("pnlEmpresa"));
            empresa->setValue(1);
            // The company field's exit handler is called directly, the way leaving the field would
            // call it.
            empresa->edtEmpresaExit();
            auto* almoxarifadoBox = screen.findChild<qe::ui::NumericEdit*>(QStringLiteral("edtAlmoxarifado"));
            almoxarifadoBox->setValue(almoxarifado);
            // A synthetic focus-out on the warehouse box runs whatever the screen does when the
            // user tabs away from it.
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(almoxarifadoBox, &leave);
            std::printf("labels %d, warehouse %d\n", labels, almoxarifado);
            for (int n : sizes) {
                // Every size starts with a fresh search, waiting up to ten minutes for it to end,
                // so each lock sees the labels as they are after the previous size.
                screen.B_LocalizarClick();
                if (!qe::bench::waitForEvents([&] { return !screen.searching(); }, 600000)) {
                    throw std::runtime_error("the label search never ended");
                }
                const ScreenTiming screenTime =
                    lockThroughScreen(screen, n, QStringLiteral("BENCH-TELA-%1").arg(n));
                const double setBased =
                    lockSetBased(plain, n, almoxarifado, QStringLiteral("BENCH-SQL-%1").arg(n));
                // The history rows joined to the screen's document for this size, printed as
                // "rows", show how many labels the screen actually locked.
                const QString written = plain.scalar(QStringLiteral(R"(
                    SELECT count(*)
                      FROM quila_pcp.hist_bloqueio_lote_entrada h
                      JOIN quila_pcp.bloqueio_lote_entrada b USING (id_bloqueio_lote_entrada)
                     WHERE b.numero_documento = 'BENCH-TELA-%1')")
                                                         .arg(n));
                std::printf(
                    "%6d labels: screen to commit %9.1f ms (with the search again %9.1f ms, %s rows);"
                    " set-based SQL %8.1f ms\n",
                    n, screenTime.toCommit, screenTime.withSearch, qPrintable(written), setBased);
            }
        }
        qe::ui::MessageService::install(nullptr);
        db.release();
    } catch (const std::exception& e) {
        // Exit code 1 for any failure during the run, 2 for bad arguments, 0 on success.
        std::fprintf(stderr, "bench_lock: %s\n", e.what());
        return 1;
    }
    return 0;
}
