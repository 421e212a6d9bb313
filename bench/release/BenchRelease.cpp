// Measures a release pass of a return lock from its details dialog, offscreen, on a private cluster of
// its own: every listed label checked, the release data typed, from the click on "Desbloquear"
// (key list 10 written, the confirmation answered, the server's release) until the dialog closes;
// against the minimal set-based statement that writes the same rows (the document's stamp, one unlock
// entry per label, the flags through the history's trigger) for a twin return, in the same run.
// Each repetition locks a fresh pair of returns on the same labels; the figures are the medians.
//
//   bench_release [--labels N] [--size N] [--repeat N] [--cluster DIR]

#include "data/Database.h"
#include "quality/TF_BloqueioProducaoDetalheDevolucao.h"
#include "support/AgreeingMessages.h"
#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/Offscreen.h"
#include "support/Timing.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qe::bench::AgreeingMessages;
using qe::bench::Connection;
using qe::bench::median;
using qe::bench::msSince;

// Removes the returns of earlier runs (a kept cluster) with their history, so every run starts
// from the demo's own state; the history's trigger restores the labels' flags.
void removeBenchReturns(const Connection& conn) {
    conn.scalar(QStringLiteral(R"(
        WITH docs AS (SELECT id_bloqueio_lote_entrada FROM quila_pcp.bloqueio_lote_entrada
                       WHERE usuario_bloqueio = 'BENCH'),
        hist AS (DELETE FROM quila_pcp.hist_bloqueio_lote_entrada
                  WHERE id_bloqueio_lote_entrada IN (SELECT id_bloqueio_lote_entrada FROM docs))
        SELECT 1)"));
    conn.scalar(
        QStringLiteral("DELETE FROM quila_pcp.bloqueio_lote_entrada WHERE usuario_bloqueio = 'BENCH'"));
}

// A return lock of company 1 on its first bulletin holding `n` of its unlocked labels that no
// earlier pass used, locked an hour ago (later than any entry of the demo); returns its key.
long long makeReturn(const Connection& conn, int n, const QString& numero) {
    const QString made = conn.scalar(QStringLiteral(R"(
        WITH alvo AS (
            SELECT le.id_lote_entrada FROM quila_pcp.lote_entrada le
              JOIN quila_mat.almoxarifado a USING (codigo_almoxarifado)
             WHERE a.codigo_empresa = 1 AND coalesce(le.bloqueado, 0) = 0 AND le.cancelado = 0
               AND NOT EXISTS (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h
                                 JOIN quila_pcp.bloqueio_lote_entrada b USING (id_bloqueio_lote_entrada)
                                WHERE h.id_lote_entrada = le.id_lote_entrada AND b.usuario_bloqueio = 'BENCH')
             ORDER BY le.id_lote_entrada LIMIT %1),
        doc AS (
            INSERT INTO quila_pcp.bloqueio_lote_entrada (id_bloqueio_lote_entrada, codigo_empresa,
                   id_setor_industria, id_motivo_bloqueio, id_boletim_ocorrencia_dev, numero_documento,
                   usuario_bloqueio, data_bloqueio)
            SELECT nextval('quila_pcp.sq_bloqueio_lote_entrada'), 1, 1, 1,
                   (SELECT min(id_boletim_ocorrencia_dev) FROM quila_ven.boletim_ocorrencia_dev
                     WHERE codigo_empresa = 1), '%3', 'BENCH', localtimestamp(0) - interval '1 hour'
            RETURNING id_bloqueio_lote_entrada),
        hist AS (
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_hist_bloqueio_lote_entrada,
                   id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado, data_operacao,
                   usuario, id_bloqueio_lote_entrada, numero_documento)
            SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), a.id_lote_entrada, 1, 1, 1,
                   localtimestamp(0) - interval '1 hour', 'BENCH', d.id_bloqueio_lote_entrada, '%3'
              FROM alvo a, doc d
            RETURNING 1)
        SELECT (SELECT id_bloqueio_lote_entrada FROM doc) || ':' || (SELECT count(*) FROM hist))")
                                         .arg(n)
                                         .arg(numero));
    if (made.section(QLatin1Char(':'), 1).toInt() != n) {
        throw std::runtime_error("not enough unused unlocked labels for a return of " + std::to_string(n) +
                                 " (each pass takes fresh ones: fewer passes or more labels)");
    }
    return made.section(QLatin1Char(':'), 0, 0).toLongLong();
}

// Opens the return's details, checks every label and releases them; the time from the click to
// the dialog's close.
double releaseThroughDialog(long long document) {
    QElapsedTimer t;
    double released = -1;
    std::function<void(int)> answer = [&](int attempt) {
        auto* d = qobject_cast<qe::quality::TF_BloqueioProducaoDetalheDevolucao*>(
            QApplication::activeModalWidget());
        if (d == nullptr) {
            if (attempt < 500) {
                QTimer::singleShot(10, [&answer, attempt] { answer(attempt + 1); });
            }
            return;
        }
        d->SpeedButton7->click();
        d->Edt_SetorResponsavel->setValue(20);
        d->Edt_MotivoBloqueio->setValue(12);
        d->DBMemo2->setPlainText(QStringLiteral("Devolução analisada e conforme."));
        t.start();
        d->B_Desbloqueio->click();
        released = msSince(t);
    };
    QTimer::singleShot(0, [&answer] { answer(0); });
    const int result =
        qe::quality::TF_BloqueioProducaoDetalheDevolucao::showReturn(nullptr, qe::Variant::int64(document));
    if (released < 0 || result != QDialog::Accepted) {
        throw std::runtime_error("the release did not run");
    }
    return released;
}

// The same rows for the twin return in one statement, on a connection of its own.
double releaseSetBased(const Connection& conn, long long document) {
    static const QString sql(R"(
        WITH doc AS (
            UPDATE quila_pcp.bloqueio_lote_entrada
               SET id_setor_industria = 2, id_motivo_bloqueio = 7,
                   parecer_desbloqueio = 'Devolução analisada e conforme.',
                   usuario_desbloqueio = quila.usuario(), data_desbloqueio = quila.sysdate()
             WHERE id_bloqueio_lote_entrada = %1
            RETURNING id_bloqueio_lote_entrada, numero_documento, data_desbloqueio),
        hist AS (
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_hist_bloqueio_lote_entrada,
                   id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado, data_operacao,
                   usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)
            SELECT nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), h.id_lote_entrada, 2, 7, 0,
                   d.data_desbloqueio, quila.usuario(), d.id_bloqueio_lote_entrada, d.numero_documento,
                   'Devolução analisada e conforme.'
              FROM doc d
              JOIN quila_pcp.hist_bloqueio_lote_entrada h ON h.id_bloqueio_lote_entrada = d.id_bloqueio_lote_entrada
              JOIN quila_pcp.lote_entrada le ON le.id_hist_bloqueio_atual = h.id_hist_bloqueio_lote_entrada
             WHERE h.bloqueado = 1
            RETURNING 1)
        SELECT count(*) FROM hist)");
    QElapsedTimer t;
    t.start();
    conn.scalar(sql.arg(document));
    return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption labelsOption("labels", "Demo labels.", "N", "200000");
    const QCommandLineOption sizeOption("size", "Labels released in one pass.", "N", "5000");
    const QCommandLineOption repeatOption("repeat", "Passes of each kind; medians are reported.", "N", "5");
    const QCommandLineOption clusterOption("cluster", "Cluster folder, kept between runs.", "DIR");
    parser.addOptions({labelsOption, sizeOption, repeatOption, clusterOption});
    parser.process(app);
    const int labels = parser.value(labelsOption).toInt();
    const int size = parser.value(sizeOption).toInt();
    const int repeat = parser.value(repeatOption).toInt();
    if (labels <= 0 || size <= 0 || repeat <= 0) {
        std::fprintf(stderr, "--labels, --size and --repeat take positive whole numbers\n");
        return 2;
    }
    try {
        const qe::bench::Cluster cluster(labels, parser.value(clusterOption));
        const Connection conn(cluster.conninfo());
        const Connection plain(cluster.conninfo());
        // The returns are made and counted on a session of their own: the two measured sessions run
        // the history's trigger equally often, so they plan it alike (custom plans, then generic).
        const Connection setup(cluster.conninfo());
        conn.scalar(QStringLiteral("select quila.pkg_quila_set_empresa(1)"));
        removeBenchReturns(setup);

        qe::Database db(QStringLiteral("Data_Base"));
        db.adopt(conn.handle());
        AgreeingMessages messages;
        qe::ui::MessageService::install(&messages);
        qe::ui::installErrorHandler([](const std::exception& e) { throw std::runtime_error(e.what()); });
        const auto freed = [&](long long document) {
            return setup.scalar(QStringLiteral("SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada h "
                                               "JOIN quila_pcp.lote_entrada le USING (id_lote_entrada) "
                                               "WHERE h.id_bloqueio_lote_entrada = %1 AND h.bloqueado = 0 "
                                               "AND le.bloqueado = 0")
                                    .arg(document));
        };
        std::vector<double> dialogTimes;
        std::vector<double> setBasedTimes;
        for (int pass = 1; pass <= repeat; ++pass) {
            // Both returns exist before either is released, so each release meets the same tables.
            const long long screenReturn = makeReturn(setup, size, QStringLiteral("BENCH-TELA"));
            const long long sqlReturn = makeReturn(setup, size, QStringLiteral("BENCH-SQL"));
            // Turn about, so neither kind always meets what the other left (dead rows, a busy
            // background writer).
            if (pass % 2 == 1) {
                dialogTimes.push_back(releaseThroughDialog(screenReturn));
                setBasedTimes.push_back(releaseSetBased(plain, sqlReturn));
            } else {
                setBasedTimes.push_back(releaseSetBased(plain, sqlReturn));
                dialogTimes.push_back(releaseThroughDialog(screenReturn));
            }
            std::printf(
                "pass %d: dialog %9.1f ms (%s freed); set-based SQL %8.1f ms (%s freed); ratio %.2f\n", pass,
                dialogTimes.back(), qPrintable(freed(screenReturn)), setBasedTimes.back(),
                qPrintable(freed(sqlReturn)), dialogTimes.back() / setBasedTimes.back());
            std::fflush(stdout);
        }
        const double dialog = median(dialogTimes);
        const double setBased = median(setBasedTimes);
        std::printf(
            "labels %d; release of %d checked labels, median of %d: dialog %9.1f ms; set-based SQL %8.1f ms; "
            "ratio %.2f\n",
            labels, size, repeat, dialog, setBased, dialog / setBased);
        qe::ui::MessageService::install(nullptr);
        db.release();
        removeBenchReturns(setup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_release: %s\n", e.what());
        return 1;
    }
    return 0;
}
