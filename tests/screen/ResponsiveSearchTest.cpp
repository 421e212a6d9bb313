// Searches that leave the window working: progress while the server waits, the user's cancel (button
// or Esc), a cancel racing the last rows, failures reaching the error dialog, and the screen's close.
#include "ScreenFixture.h"

#include "data/Query.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/SearchWait.h"
#include "ui/NumericEdit.h"
#include "ui/SearchProgress.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <libpq-fe.h>

#include <chrono>
#include <thread>

namespace qe::test {
namespace {

class ResponsiveSearchTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen();
        chooseWarehouse101();
    }
    void TearDown() override {
        blocker_.reset();
        ScreenFixture::TearDown();
    }

    // Another session holds the label table: a label search waits on the server until it lets go.
    void holdLabels() {
        blocker_ = std::make_unique<PgConnection>(scratch().conninfo());
        blocker_->exec("begin");
        blocker_->exec("lock table quila_pcp.lote_entrada in access exclusive mode");
    }
    void letGo() { blocker_->exec("rollback"); }

    void startSearch() {
        QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
        ASSERT_TRUE(searchRunning(screen_.get()));
    }
    bool running() const { return searchRunning(screen_.get()); }
    QWidget* panel() const { return screen_->findChild<QWidget*>(QStringLiteral("pnlPesquisando")); }
    bool panelShown() const { return panel() && panel()->isVisible(); }
    ui::DataGrid& grid() const { return *control<ui::DataGrid>("cxGridLoteEntrada"); }
    Query& labels() const { return *control<Query>("Q_LoteEntrada"); }
    bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }

    // The state of a refused search: nothing listed, no result commands, the window ready for the next.
    void expectNoResult() {
        EXPECT_FALSE(running());
        EXPECT_FALSE(labels().active());
        EXPECT_EQ(grid().displayedRowCount(), 0);
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(enabled("B_Localizar"));
        EXPECT_FALSE(enabled("B_Bloquear"));
        EXPECT_FALSE(enabled("B_ConsultaEtiqueta"));
    }

    std::unique_ptr<PgConnection> blocker_;
};

TEST_F(ResponsiveSearchTest, WhileTheServerWaitsTheWindowPaintsShowsProgressAndTheResultCommandsWait) {
    // Given a quick search: it never shows the panel
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    ASSERT_GT(grid().displayedRowCount(), 0);
    EXPECT_FALSE(panelShown());

    // When a search waits on the server
    holdLabels();
    startSearch();
    PaintCounter paints(grid().view()->viewport());
    QTimer::singleShot(50, grid().view()->viewport(), qOverload<>(&QWidget::update));
    QTest::qWait(ui::SearchProgress::kShowDelayMs + 200);

    // Then the window paints, says it is searching, and what acts on a result waits
    EXPECT_TRUE(running());
    EXPECT_GT(paints.count, 0);
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(
        screen_->findChild<QLabel*>(QStringLiteral("lblPesquisando"))->text().startsWith("Pesquisando..."));
    EXPECT_TRUE(screen_->findChild<QPushButton*>(QStringLiteral("btnCancelarPesquisa"))->isEnabled());
    for (const char* name :
         {"B_Localizar", "B_Bloquear", "B_Desbloquear", "B_ConsultaEtiqueta", "B_Rastreabilidade",
          "b_SelecionarTodos", "Spb_ExportaExcel", "Spb_DetalhesBloqueio"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    EXPECT_TRUE(enabled("edtAlmoxarifado"));
    // A picture of it for a person to look at, when QE_SEARCH_SCREENSHOT names a file.
    if (const QString file = qEnvironmentVariable("QE_SEARCH_SCREENSHOT"); !file.isEmpty()) {
        EXPECT_TRUE(screen_->grab().save(file));
    }

    // And once the rows are in, the commands are as the result makes them
    letGo();
    waitForSearch();
    EXPECT_FALSE(panelShown());
    ASSERT_GT(grid().displayedRowCount(), 0);
    const bool locked = labels().fieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).asInteger() == 1;
    for (const char* name : {"B_Localizar", "B_Rastreabilidade", "B_ConsultaEtiqueta", "b_SelecionarTodos",
                             "Spb_ExportaExcel"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    EXPECT_EQ(enabled("B_Bloquear"), !locked);
    EXPECT_EQ(enabled("B_Desbloquear"), locked);
    EXPECT_EQ(enabled("Spb_DetalhesBloqueio"), locked);
}

TEST_F(ResponsiveSearchTest, CancelarOrEscStopsTheServerAtOnceLeavesNothingAndKeepsTheWindow) {
    const qint64 lockedBefore = number("select count(*) from quila_pcp.lote_entrada where bloqueado = 1");
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        holdLabels();
        startSearch();
        QTest::qWait(ui::SearchProgress::kShowDelayMs + 100);
        ASSERT_TRUE(panelShown());

        QElapsedTimer clock;
        clock.start();
        if (esc) {
            QTest::keyClick(control<QWidget>("edtAlmoxarifado"), Qt::Key_Escape);
        } else {
            QTest::mouseClick(screen_->findChild<QPushButton*>(QStringLiteral("btnCancelarPesquisa")),
                              Qt::LeftButton);
        }
        EXPECT_LT(clock.elapsed(), 2000);  // the server did not run on to the lock's end
        expectNoResult();
        EXPECT_TRUE(screen_->isVisible());  // Esc belonged to the search, not to the window
        letGo();
    }
    EXPECT_EQ(number("select count(*) from quila_pcp.lote_entrada where bloqueado = 1"), lockedBefore);

    // The next search runs whole at once
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    EXPECT_GT(grid().displayedRowCount(), 0);
}

// An Esc meant for a search that ended a moment before it arrived keeps the screen and every
// filter typed; a second later Esc closes the screen as ever.
TEST_F(ResponsiveSearchTest, AnEscJustAfterTheSearchEndedKeepsTheScreen) {
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    auto* almoxarifado = control<QWidget>("edtAlmoxarifado");
    almoxarifado->setFocus(Qt::MouseFocusReason);
    holdLabels();
    startSearch();
    QTest::qWait(ui::SearchProgress::kShowDelayMs + 100);
    ASSERT_TRUE(panelShown());
    letGo();
    waitForSearch();
    ASSERT_TRUE(labels().active());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(screen_->isVisible());
    EXPECT_TRUE(labels().active());

    QTest::qWait(ui::SearchProgress::kEscGraceMs + 100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen_->isVisible());
}

TEST_F(ResponsiveSearchTest, ACancelRacingTheLastRowsLeavesTheWholeResultOrNone) {
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    const int rows = labels().recordCount();
    ASSERT_GT(rows, 0);

    // The cancel reaches the server before, while or after the statement ends, read or not
    for (const int delayMs : {0, 1, 5, 20, 60}) {
        SCOPED_TRACE(delayMs);
        QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        QCoreApplication::processEvents();
        labelTab().search().cancel();
        EXPECT_FALSE(running());
        EXPECT_TRUE(enabled("B_Localizar"));
        if (labels().active()) {
            EXPECT_EQ(labels().recordCount(), rows);
            EXPECT_EQ(grid().displayedRowCount(), rows);
        } else {
            expectNoResult();
        }
    }
}

TEST_F(ResponsiveSearchTest, AFailureWhileTheRowsAreAwaitedReachesTheErrorDialog) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString shown;  // a part of the text the error dialog receives
    };
    const Case cases[] = {
        {"the server's error", [this] { conn_->exec("set statement_timeout = 300"); }, QString()},
        {"a lost connection",
         [this] {
             QTimer::singleShot(100, [this] {
                 PgConnection other(scratch().conninfo());
                 other.exec("select pg_terminate_backend($1)", {std::to_string(conn_->backendPid())});
             });
         },
         QStringLiteral("A consulta não foi concluída.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdLabels();
        c.fail();
        startSearch();
        waitForSearch();
        letGo();
        ASSERT_EQ(failures_.size(), 1);
        EXPECT_TRUE(failures_.front().contains(c.shown)) << failures_.front().toStdString();
        failures_.clear();
        expectNoResult();
        if (PQstatus(conn_->handle()) == CONNECTION_OK) {
            conn_->exec("reset statement_timeout");
        }
    }
}

TEST_F(ResponsiveSearchTest, LookupsWhileTheRowsAreAwaitedNeverWaitForThem) {
    // A lookup that waited for the held rows would end with this timeout and fail, not hang
    conn_->exec("set statement_timeout = 5000");
    auto* camara = control<ui::NumericEdit>("edtCamara");
    const std::string code = scratch().scalar("select min(codigo_camara) from quila_mat.camara");
    const auto leaveAtOnce = [camara] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(camara, &out);
    };
    QElapsedTimer clock;

    // Leaving a code box unchanged checks nothing and the search runs on
    holdLabels();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(camara, &in);
    startSearch();
    clock.start();
    leaveAtOnce();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(running());

    // Leaving it changed stops the search, which had the former code, and checks the new one
    QApplication::sendEvent(camara, &in);
    camara->setText(QString::fromStdString(code));
    clock.restart();
    leaveAtOnce();
    EXPECT_LT(clock.elapsed(), 2000);
    expectNoResult();
    EXPECT_FALSE(control<QLabel>("txtCamara")->text().isEmpty());
    letGo();

    // F3 in a box opens the search dialog, which lists at once over the stopped search
    holdLabels();
    startSearch();
    clock.restart();
    ModalDriver driver;
    int listed = -1;
    driver.queue(
        [&listed](QWidget* dialog) {
            waitForSearches(dialog, 3000);
            listed = dialog->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
            static_cast<QDialog*>(dialog)->reject();
        },
        QStringLiteral("TF_PesquisaGlobal5"));
    pressF3(camara);
    EXPECT_TRUE(driver.ran());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_GT(listed, 0);
    expectNoResult();
    letGo();
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString();
}

TEST_F(ResponsiveSearchTest, ClosingTheScreenCancelsItsSearch) {
    holdLabels();
    startSearch();
    screen_->close();
    EXPECT_FALSE(running());
    EXPECT_FALSE(labels().active());
    letGo();
    Query next(*db_);
    next.setSqlText(QStringLiteral("select 1 n"));
    next.open();
    EXPECT_EQ(next.fieldByName(QStringLiteral("n")).asInteger(), 1);
}

}  // namespace
}  // namespace qe::test
