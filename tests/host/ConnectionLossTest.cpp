// A lost database connection under the module as the ERP loads it (the real libcontrolequalidade.so
// through dlopen), with the screen open: the session ended from elsewhere, the server stopped and
// started again, the session ended in the middle of a lock. Controls are found by objectName.
#include "LoadedModule.h"
#include "support/ScratchDatabase.h"
#include "support/ui/SearchWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace qe::test {
namespace {

// The exact text expected as the only window when a search runs on a session that was ended
// underneath it; the tests compare whole strings.
const QString kLostDuringSearch = QStringLiteral(
    "A conexão com o servidor do banco de dados foi perdida. A consulta não foi concluída. O sistema tentará "
    "reconectar-se na sua próxima ação.");
// Expected when the server is still down at the next action: one reconnect attempt fails, and this
// text replaces the lost-connection one.
const QString kUnreachable = QStringLiteral(
    "Não foi possível reconectar ao servidor do banco de dados: ele continua fora de alcance. Nada foi "
    "gravado. Verifique a rede ou aguarde o servidor voltar; o sistema tentará de novo na sua próxima ação.");
// Expected as the third window of the lock test; the \r\n separates the title line from the
// message.
const QString kLockLost = QStringLiteral(
    "Falha ao Bloquear os Produtos da Produção!\r\nA conexão com o servidor do banco de dados foi perdida. A "
    "operação não foi concluída e nada foi gravado. O sistema tentará reconectar-se na sua próxima ação.");

// Answers the modal windows that show while an action runs, in order, one step each; windows beyond
// the steps are closed, so a test never hangs on one. Every window is recorded by its text: the
// error dialog's message, a message box's text, else the window's objectName.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    // With no steps, every window is dismissed, which is how the plain search() uses it.
    explicit ModalScript(std::vector<Step> steps = {}) : steps_(std::move(steps)) {}

    // The timer fires only while action spins an event loop, such as a modal exec or the search
    // wait. seen_ is never cleared, so a second run on the same script returns the windows of both
    // runs.
    QStringList run(const std::function<void()>& action) {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
        action();
        return seen_;
    }
    // The technical text the error dialog would copy, for the windows seen so far.
    const QStringList& copied() const { return copied_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A window that stays open is seen again on each 10 ms tick, and handled_ stops it from
        // being answered twice. Its QPointers turn null on deletion, so a new window at a reused
        // address is not skipped.
        if (!modal || !modal->isVisible() || handled_.contains(modal)) {
            return;
        }
        handled_.append(modal);
        // The error dialog is recognised by its Memo1 child. Its copy action is triggered at once,
        // and the clipboard is read before a later window can change it.
        if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
            seen_ << memo->toPlainText();
            modal->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
            copied_ << QApplication::clipboard()->text();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen_ << box->text();
        } else {
            seen_ << modal->objectName();
        }
        // Steps go to new windows in the order they appear. Once the steps run out, dialogs end
        // with result 0 and other windows are closed.
        if (next_ < steps_.size()) {
            steps_[next_++](modal);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->done(0);
        } else {
            modal->close();
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QList<QPointer<QWidget>> handled_;
    QStringList seen_;
    QStringList copied_;
};

void click(QWidget* window, const char* name) {
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // Later, so that the step returns before the click opens windows of its own.
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Answers a confirmation box with "Sim".
void answerYes(QWidget* confirm) {
    auto* box = qobject_cast<QMessageBox*>(confirm);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QLatin1String("Sim")) {
            b->click();
        }
    }
}

// Returns the first field of the first row as text. A failed statement is recorded as a non-fatal
// failure and yields "", as does an empty result.
std::string scalar(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// The host with the module synchronised on its session and the quality-control screen open.
class ConnectionLossTest : public ::testing::Test {
protected:
    // The module exits and is destroyed before the host's handle is finished, since it was
    // synchronised on that handle. Each part is skipped if it was never made.
    void TearDown() override {
        if (module) {
            module->LibExit();
        }
        module.reset();
        if (conn) {
            PQfinish(conn);
        }
    }

    // Sets up the host's side: a connection with company 1 set in the session, the module
    // synchronised on that handle, and the screen opened and found by objectName.
    void openScreen(const std::string& conninfo) {
        conn = PQconnectdb(conninfo.c_str());
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        scalar(conn, "select quila.pkg_quila_set_empresa(1)");
        module = std::make_unique<LoadedModule>();
        module->DBSync(nullptr, conn, nullptr);
        module->Ex_F_BloqueioProducao(nullptr, false);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("TF_BloqueioProducao") && w->isVisible()) {
                screen = w;
            }
        }
        ASSERT_NE(screen, nullptr);
        type("edtEmpresa", "1");
        type("edtAlmoxarifado", "101");
    }

    // setText causes no focus change. The FocusOut sent here with Tab reason imitates leaving the
    // field, so code tied to leaving it runs too.
    void type(const char* name, const char* text) {
        auto* edit = screen->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QString::fromLatin1(text));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }

    // Presses "Localizar"; the windows it showed.
    QStringList search(ModalScript& script) {
        auto* button = screen->findChild<QToolButton*>(QStringLiteral("B_Localizar"));
        EXPECT_NE(button, nullptr);
        return script.run([&] {
            button->click();
            test::waitForSearches(screen);
        });
    }
    QStringList search() {
        ModalScript none;
        return search(none);
    }

    QAbstractItemModel* labels() const {
        return screen->findChild<QAbstractItemView*>(QStringLiteral("cxGridLoteEntradaDBTV"))->model();
    }

    // The server process of the host's session. A changed value proves that a reconnect made a new
    // session instead of reusing the old one.
    int backend() const { return PQbackendPID(conn); }

    PGconn* conn = nullptr;
    std::unique_ptr<LoadedModule> module;
    QWidget* screen = nullptr;
};

TEST_F(ConnectionLossTest, ASessionEndedFromElsewhereIsReportedOnceAndTheNextSearchReconnects) {
    ScratchDatabase db;
    openScreen(db.conninfo());
    ASSERT_TRUE(search().isEmpty());
    const int rows = labels()->rowCount();
    ASSERT_GT(rows, 0);
    const int before = backend();
    // The session is ended by PID from outside. conn is not told, so the module finds the loss on
    // its next statement.
    db.exec("select pg_terminate_backend(" + std::to_string(before) + ")");

    // Given the session ended, the search says so in Portuguese, with libpq's text kept
    ModalScript lost;
    EXPECT_EQ(search(lost), QStringList{kLostDuringSearch});
    ASSERT_EQ(lost.copied().size(), 1);
    // The copied text keeps libpq's own message, unlike the Portuguese one shown on screen.
    EXPECT_TRUE(lost.copied()[0].contains(QStringLiteral("terminating connection")))
        << lost.copied()[0].toStdString();

    // Then the next search mends the host's own handle and finds the labels again
    EXPECT_TRUE(search().isEmpty());
    EXPECT_EQ(labels()->rowCount(), rows);
    // conn is the pointer the host gave the module, so CONNECTION_OK together with a new PID means
    // that same handle was reconnected.
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
    EXPECT_NE(backend(), before);
    // The company is a session setting lost with the old backend; reading "1" shows the reconnect
    // set it again.
    EXPECT_EQ(scalar(conn, "select quila.pkg_quila_get_empresa()"), "1")
        << "the session's company is set again";
}

TEST_F(ConnectionLossTest, ASessionEndedDuringALockWritesNothingAndSaysSo) {
    ScratchDatabase db;
    openScreen(db.conninfo());
    ASSERT_TRUE(search().isEmpty());
    // Counts of the lock table, its history and the locked labels, joined by '/', such as
    // "0/0/12". An unchanged string means the failed lock wrote nothing.
    const std::string footprint =
        "select (select count(*) from quila_pcp.bloqueio_lote_entrada) || '/' || "
        "(select count(*) from quila_pcp.hist_bloqueio_lote_entrada) || '/' || "
        "(select count(*) from quila_pcp.lote_entrada where bloqueado = 1)";
    const std::string before = db.scalar(footprint);

    // The first label is marked
    QAbstractItemModel* model = labels();
    ASSERT_GT(model->rowCount(), 0);
    int check = -1;
    // Finds the first column of row 0 that can be ticked. A non-checkable column resets check to
    // -1, and the loop ends at the first one found, so plain columns 0 and 1 with a checkable
    // column 2 give 2.
    for (int c = 0; c < model->columnCount() && check < 0; ++c) {
        check = model->flags(model->index(0, c)) & Qt::ItemIsUserCheckable ? c : -1;
    }
    ASSERT_GE(check, 0);
    ASSERT_TRUE(model->setData(model->index(0, check), Qt::Checked, Qt::CheckStateRole));

    // Another session holds the labels, so the lock waits, and is ended while it waits
    PGconn* holder = db.connect();
    // holder row-locks every label of warehouse 101 inside an open transaction, so the module's
    // lock statement has to wait.
    PQclear(PQexec(holder, "begin"));
    PQclear(
        PQexec(holder, "select 1 from quila_pcp.lote_entrada where codigo_almoxarifado = 101 for update"));
    const std::string pid = std::to_string(backend());
    std::atomic<bool> ended{false};
    // Polls every 20 ms, up to 1500 times (about 30 s), for the host's backend waiting on a Lock.
    // The count is "1" only when that row existed and was terminated, so ended means the kill came
    // during the wait.
    std::thread killer([&] {
        for (int i = 0; i < 1500 && !ended; ++i) {
            ended =
                db.scalar("select count(pg_terminate_backend(pid)) from pg_stat_activity where pid = " + pid +
                          " and wait_event_type = 'Lock'") == "1";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // The confirmation gets "Sim", the detail dialog is filled and its B_Bloquear clicked, and the
    // error that follows is closed by the default rule.
    ModalScript lock({
        answerYes,
        [](QWidget* dialog) {
            ASSERT_EQ(dialog->objectName(), QStringLiteral("TF_BloqueioProducaoDetalhe"));
            const std::pair<const char*, const char*> entries[] = {{"edtSetorResponsavel", "10"},
                                                                   {"edtMotivoBloqueio", "1"},
                                                                   {"Edt_NumeroDocumento", "DOC-PERDA"}};
            for (const auto& [name, text] : entries) {
                dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
            }
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Observacao"))
                ->setPlainText(QStringLiteral("x"));
            click(dialog, "B_Bloquear");
        },
    });
    auto* lockButton = screen->findChild<QToolButton*>(QStringLiteral("B_Bloquear"));
    ASSERT_NE(lockButton, nullptr);
    const QStringList seen = lock.run([&] { lockButton->click(); });
    // The holder rolls back only after the killer is done, so the rows stay locked for as long as
    // the kill may be needed.
    killer.join();
    PQclear(PQexec(holder, "rollback"));
    PQfinish(holder);
    ASSERT_TRUE(ended) << "the lock never waited";

    ASSERT_EQ(seen.size(), 3) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[2], kLockLost);
    EXPECT_EQ(db.scalar(footprint), before);
    // And the next search works on a mended session
    EXPECT_TRUE(search().isEmpty());
    EXPECT_GT(labels()->rowCount(), 0);
}

TEST_F(ConnectionLossTest, AnUnlockAfterTheSessionWasMendedFreesNothingAndSaysSo) {
    ScratchDatabase db;
    // A label of the warehouse held without a document number, as the label tab may free it
    const std::string label = db.scalar(
        "select min(id_lote_entrada) from quila_pcp.lote_entrada where codigo_almoxarifado = 101 "
        "and bloqueado = 0 and cancelado = 0");
    // Puts the label's id under key 1 of clausula_in and locks it with the database function,
    // before the screen is opened.
    db.exec("insert into quila.clausula_in (chave, numero) values (1, " + label +
            "); select quila_pcp.bloqueio_executa_bloqueio_desbloqueio('B', 1, 1, '', 'x', 1, 0)");
    const std::string box =
        db.scalar("select numero_caixa from quila_pcp.lote_entrada where id_lote_entrada = " + label);
    openScreen(db.conninfo());
    screen->findChild<QAbstractButton*>(QStringLiteral("RdG_Situacao1"))->click();
    ASSERT_TRUE(search().isEmpty());

    // Its row is marked
    QAbstractItemModel* model = labels();
    int check = -1;
    for (int c = 0; c < model->columnCount() && check < 0; ++c) {
        check = model->flags(model->index(0, c)) & Qt::ItemIsUserCheckable ? c : -1;
    }
    ASSERT_GE(check, 0);
    int row = -1;
    // Scans every cell of each row for the box number and stops at the first row that holds it.
    for (int r = 0; r < model->rowCount() && row < 0; ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->index(r, c).data().toString() == QString::fromStdString(box)) {
                row = r;
            }
        }
    }
    ASSERT_GE(row, 0) << "box " << box << " not listed";
    ASSERT_TRUE(model->setData(model->index(row, check), Qt::Checked, Qt::CheckStateRole));

    // The session ends while the unlock dialog is open: the first try finds it lost, the second
    // one runs on a mended session, which no longer holds the keys the screen wrote
    QPointer<QWidget> unlockDialog;
    // Handles the first try's error: it is closed, and the still open unlock dialog's B_Bloquear
    // is clicked again, so the second try runs on the mended session.
    const auto nextTry = [&](QWidget* shown) {
        if (auto* dialog = qobject_cast<QDialog*>(shown)) {
            dialog->done(0);
        }
        click(unlockDialog, "B_Bloquear");
    };
    ModalScript unlock({
        answerYes,
        [&](QWidget* dialog) {
            ASSERT_EQ(dialog->objectName(), QStringLiteral("TF_BloqueioProducaoDetalhe"));
            unlockDialog = dialog;
            // With a 5000 ms timeout, pg_terminate_backend waits for the backend to exit and
            // returns true only then, so the session is gone before the first try.
            EXPECT_EQ(db.scalar("select pg_terminate_backend(" + std::to_string(backend()) + ", 5000)"), "t");
            dialog->findChild<QLineEdit*>(QStringLiteral("edtSetorResponsavel"))
                ->setText(QStringLiteral("20"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtMotivoBloqueio"))->setText(QStringLiteral("11"));
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Observacao"))
                ->setPlainText(QStringLiteral("Parecer: produto liberado"));
            click(dialog, "B_Bloquear");
        },
        nextTry,
    });
    auto* unlockButton = screen->findChild<QToolButton*>(QStringLiteral("B_Desbloquear"));
    ASSERT_NE(unlockButton, nullptr);
    const QStringList seen = unlock.run([&] {
        unlockButton->click();
        test::waitForSearches(screen);
    });

    EXPECT_EQ(db.scalar("select bloqueado from quila_pcp.lote_entrada where id_lote_entrada = " + label),
              "1");
    // The windows are the confirmation, the unlock dialog, the first try's error, and then the
    // second try's refusal checked below.
    ASSERT_EQ(seen.size(), 4) << seen.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(seen[3], QStringLiteral("Falha ao Desbloquear os Produtos da Produção!\r\nNenhuma etiqueta "
                                      "informada para o desbloqueio. Nada foi gravado: pesquise novamente e "
                                      "refaça a seleção."));
}

// A cluster of this test's own, so that it can be stopped and started.
class OwnCluster {
public:
    OwnCluster() : dir_(qEnvironmentVariable("QE_BINARY_DIR") + QStringLiteral("/test-cluster-restart")) {
        QDir(dir_).removeRecursively();
        // The last line that erpdb start prints is a connection string, and base_ keeps what comes
        // before " dbname=". For example, "host=/tmp port=5433 dbname=postgres" gives "host=/tmp
        // port=5433".
        const QString info = erpdb({QStringLiteral("start"), dir_}).trimmed().split(u'\n').last();
        base_ = info.left(info.indexOf(QStringLiteral(" dbname="))).toStdString();
        PGconn* c = PQconnectdb((base_ + " dbname=postgres").c_str());
        PQclear(PQexec(c, "create database erp"));
        PQfinish(c);
        erpdb({QStringLiteral("create"), QString::fromStdString(conninfo())});
        erpdb({QStringLiteral("demo"), QString::fromStdString(conninfo()), QStringLiteral("--labels"),
               QStringLiteral("300")});
    }
    ~OwnCluster() {
        stop();
        QDir(dir_).removeRecursively();
    }
    std::string conninfo() const { return base_ + " dbname=erp"; }
    void stop() { erpdb({QStringLiteral("stop"), dir_}); }
    void start() { erpdb({QStringLiteral("start"), dir_}); }

private:
    // Runs the erpdb script from the source tree and waits up to 300000 ms (5 min). A timeout or a
    // non-zero exit is recorded as a non-fatal failure, and stdout is returned either way.
    static QString erpdb(const QStringList& arguments) {
        QProcess p;
        p.start(qEnvironmentVariable("QE_SOURCE_DIR") + QStringLiteral("/erp/db/erpdb"), arguments);
        EXPECT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    QString dir_;
    std::string base_;
};

TEST_F(ConnectionLossTest, AServerStoppedAndStartedBetweenTwoSearches) {
    OwnCluster cluster;
    openScreen(cluster.conninfo());
    ASSERT_TRUE(search().isEmpty());
    const int rows = labels()->rowCount();
    ASSERT_GT(rows, 0);

    // With the server down, the first search loses the session and the second makes one reconnect
    // attempt that fails. Once the server is up again, the third search finds the same rows on the
    // same handle.
    cluster.stop();
    EXPECT_EQ(search(), QStringList{kLostDuringSearch});
    EXPECT_EQ(search(), QStringList{kUnreachable}) << "still down: one attempt, and said so";
    cluster.start();
    EXPECT_TRUE(search().isEmpty());
    EXPECT_EQ(labels()->rowCount(), rows);
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK);
}

}  // namespace
}  // namespace qe::test
