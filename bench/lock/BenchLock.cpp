// Measures a lock from the quality-control screen, offscreen, on a private cluster of its own: the
// marked labels' keys written, the confirmation and the lock dialog answered by code, up to the
// commit; against the minimal set-based statement that writes the same rows (one document, one
// history row per label, the label flags) in the same run.

#include "data/Database.h"
#include "data/Query.h"
#include "quality/CompanyBar.h"
#include "quality/TF_BloqueioProducao.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

const QString erpdb = QStringLiteral(QE_SOURCE_DIR "/erp/db/erpdb");
constexpr int kLabels = 200000;

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        throw std::runtime_error(
            (program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + " failed").toStdString());
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Stops the cluster whatever happens after it started.
class Cluster {
public:
    explicit Cluster(const QString& dir) : dir_(dir) {
        const QString server = run(erpdb, {"start", dir_}).split(QLatin1Char('\n')).last();
        base_ = server.left(server.indexOf(QLatin1String(" dbname=")));
        run("psql", {"-X", "-q", "-d", server, "-c", "create database bench"});
        run(erpdb, {"create", conninfo()});
        run(erpdb, {"demo", conninfo(), "--labels", QString::number(kLabels)});
    }
    ~Cluster() {
        try {
            run(erpdb, {"stop", dir_});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    QString conninfo() const { return base_ + QLatin1String(" dbname=bench"); }

private:
    QString dir_;
    QString base_;
};

// Every box answered as a user who agrees; a warning means the run is not measuring a lock.
class AgreeingMessages : public qe::ui::MessageService {
public:
    void warning(const QString& text) override { throw std::runtime_error("warning: " + text.toStdString()); }
    void information(const QString&) override {}
    void error(const QString& text) override { throw std::runtime_error("error: " + text.toStdString()); }
    bool confirm(const QString&) override { return true; }
    QString saveFileName(const qe::ui::SaveFileRequest&) override { return {}; }
};

std::string scalar(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message);
    }
    std::string value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

struct ScreenTiming {
    double toCommit = 0;
    double withSearch = 0;
};

// Marks the first n produced labels of the result and locks them through the toolbar command.
ScreenTiming lockThroughScreen(qe::quality::TF_BloqueioProducao& screen, int n, const QString& documento) {
    qe::Query& q = *screen.findChild<qe::Query*>(QStringLiteral("Q_LoteEntrada"));
    const int mark = q.fieldIndex(QStringLiteral("SELECIONADO"));
    const int status = q.fieldIndex(QStringLiteral("STATUS"));
    int marked = 0;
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
        d->edtSetorResponsavel->setText(QStringLiteral("10"));
        d->edtMotivoBloqueio->setText(QStringLiteral("1"));
        d->Edt_NumeroDocumento->setText(documento);
        d->B_Bloquear->click();
        committed = msSince(t);
    };
    QTimer::singleShot(0, [&answer] { answer(0); });
    t.start();
    auto* bloquear = screen.findChild<QToolButton*>(QStringLiteral("B_Bloquear"));
    bloquear->setEnabled(true);
    bloquear->click();
    const double total = msSince(t);
    if (committed < 0) {
        throw std::runtime_error("the lock did not run (" + std::to_string(q.recordCount()) + " rows, " +
                                 std::to_string(screen.ContarSelecionados()) + " marked shown)");
    }
    return {committed, total};
}

// The same rows written by one set-based statement, on a connection of its own.
double lockSetBased(PGconn* conn, int n, int almoxarifado, const std::string& documento) {
    QElapsedTimer t;
    t.start();
    scalar(
        conn,
        "with alvo as (select id_lote_entrada from quila_pcp.lote_entrada where codigo_almoxarifado = " +
            std::to_string(almoxarifado) + " and coalesce(bloqueado, 0) = 0 order by id_lote_entrada limit " +
            std::to_string(n) +
            "), doc as (insert into quila_pcp.bloqueio_lote_entrada (id_bloqueio_lote_entrada, "
            "codigo_empresa,"
            " id_setor_industria, id_motivo_bloqueio, numero_documento, observacao, usuario_bloqueio,"
            " data_bloqueio) select nextval('quila_pcp.sq_bloqueio_lote_entrada'), 1, s.id_setor_industria,"
            " m.id_motivo_bloqueio, '" +
            documento +
            "', null, quila.usuario(), quila.sysdate() from quila_pcp.setor_industria s,"
            " quila_pcp.motivo_bloqueio m where s.codigo_setor = 10 and m.codigo_motivo_bloqueio = 1"
            " and m.tipo = 'B' returning id_bloqueio_lote_entrada, id_setor_industria, id_motivo_bloqueio,"
            " data_bloqueio), hist as (insert into quila_pcp.hist_bloqueio_lote_entrada"
            " (id_hist_bloqueio_lote_entrada, id_lote_entrada, id_setor_industria, id_motivo_bloqueio, "
            "bloqueado,"
            " data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento, observacao_parecer)"
            " select nextval('quila_pcp.sq_hist_bloqueio_lote_entrada'), a.id_lote_entrada, "
            "d.id_setor_industria,"
            " d.id_motivo_bloqueio, 1, d.data_bloqueio, quila.usuario(), d.id_bloqueio_lote_entrada, '" +
            documento +
            "', null from alvo a, doc d) update quila_pcp.lote_entrada set bloqueado = 1 where "
            "id_lote_entrada in"
            " (select id_lote_entrada from alvo)");
    return msSince(t);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        QTemporaryDir dir;
        Cluster cluster(dir.path());
        PGconn* conn = PQconnectdb(cluster.conninfo().toUtf8().constData());
        PGconn* plain = PQconnectdb(cluster.conninfo().toUtf8().constData());
        if (PQstatus(conn) != CONNECTION_OK || PQstatus(plain) != CONNECTION_OK) {
            throw std::runtime_error(PQerrorMessage(conn));
        }
        scalar(conn, "select quila.pkg_quila_set_empresa(1)");
        // The warehouse of company 1 with the most unlocked labels.
        const int almoxarifado = std::stoi(scalar(
            conn,
            "select le.codigo_almoxarifado from quila_pcp.lote_entrada le join quila_mat.almoxarifado a using"
            " (codigo_almoxarifado) where a.codigo_empresa = 1 and coalesce(le.bloqueado, 0) = 0"
            " group by 1 order by count(*) desc limit 1"));

        qe::Database db(QStringLiteral("Data_Base"));
        db.adopt(conn);
        AgreeingMessages messages;
        qe::ui::MessageService::install(&messages);
        qe::ui::installErrorHandler([](const std::exception& e) { throw std::runtime_error(e.what()); });
        {
            qe::quality::TF_BloqueioProducao screen;
            screen.show();
            auto* empresa = screen.findChild<qe::quality::CompanyBar*>(QStringLiteral("pnlEmpresa"));
            empresa->setValue(1);
            empresa->edtEmpresaExit();
            auto* almoxarifadoBox = screen.findChild<qe::ui::NumericEdit*>(QStringLiteral("edtAlmoxarifado"));
            almoxarifadoBox->setValue(almoxarifado);
            QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(almoxarifadoBox, &leave);
            std::printf("labels %d, warehouse %d\n", kLabels, almoxarifado);
            for (int n : {1000, 10000}) {
                screen.B_LocalizarClick();
                const ScreenTiming screenTime =
                    lockThroughScreen(screen, n, QStringLiteral("BENCH-TELA-%1").arg(n));
                const double setBased =
                    lockSetBased(plain, n, almoxarifado, "BENCH-SQL-" + std::to_string(n));
                const std::string written =
                    scalar(plain,
                           "select count(*) from quila_pcp.hist_bloqueio_lote_entrada h join"
                           " quila_pcp.bloqueio_lote_entrada b using (id_bloqueio_lote_entrada) where"
                           " b.numero_documento = 'BENCH-TELA-" +
                               std::to_string(n) + "'");
                std::printf(
                    "%6d labels: screen to commit %9.1f ms (with the search again %9.1f ms, %s rows);"
                    " set-based SQL %8.1f ms\n",
                    n, screenTime.toCommit, screenTime.withSearch, written.c_str(), setBased);
            }
        }
        qe::ui::MessageService::install(nullptr);
        db.release();
        PQfinish(conn);
        PQfinish(plain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lock: %s\n", e.what());
        return 1;
    }
    return 0;
}
