/*
 * Drives the error dialog and the accounting inconsistency screen against a scratch PostgreSQL
 * database, answering each modal window through a ModalDriver handler queued with the window's
 * object name. ErrorDialogTest shares one ScratchDatabase across the suite and opens a fresh
 * connection per test, which a qe::Database adopts so that Query statements run on that session.
 * SetUp also registers the fixture's TF_Erro as the instance and installs a handler that passes
 * failures from qe::ui::guard to its Translate. Tests throw inside guard or call Translate
 * directly, then compare what the queued handler noted in Shown against the expected shown and raw
 * text. AccountingFlowTest adds Listed and helpers that read what the inconsistency screen lists
 * and count the rows left behind.
 */
#include "PdfText.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "dialogs/error/ReportDestination.h"
#include "dialogs/error/TF_Erro.h"
#include "dialogs/error/TF_ProcessarContabilizacaoInconsistencia.h"
#include "ui/Guard.h"
#include "ui/grid/DataGrid.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using qe::dialogs::TF_Erro;
using qe::dialogs::TF_ProcessarContabilizacaoInconsistencia;
using qe::test::ModalDriver;

// What the error dialog showed in one showing.
struct Shown {
    // The text in Memo1, which is what the user reads after translation.
    QString memo;
    // The raw message that the dialog kept in sMensagemTecnica.
    QString technical;
};

class ErrorDialogTest : public ::testing::Test {
protected:
    // The scratch database lives for the whole suite, while connections are made per test in
    // SetUp.
    static void SetUpTestSuite() { scratch = std::make_unique<qe::test::ScratchDatabase>(); }
    static void TearDownTestSuite() { scratch.reset(); }

    void SetUp() override {
        conn = std::make_unique<qe::test::PgConnection>(scratch->conninfo());
        database = std::make_unique<qe::Database>();
        // Query objects built on database run on conn's session, so database is released before
        // conn in TearDown.
        database->adopt(conn->handle());
        // With is_local false, set_config keeps the company setting for the whole session rather
        // than only the current transaction.
        exec("SELECT set_config('quila.empresa', '1', false)");
        // Clears pending rows left by an earlier test, so each accounting flow sees only the rows
        // it inserts itself.
        run("DELETE FROM quila_fis.contabilizacao_pendencia");
        // Translate is reached through TF_Erro::instance() in the handler below, so the instance
        // has to be set before any guard runs.
        TF_Erro::setInstance(&dialog);
        qe::ui::installErrorHandler(
            [](const std::exception& failure) { TF_Erro::instance()->Translate(failure); });
        // PrintsTheReportToTheConfiguredPdfFile sets this variable; unsetting it here keeps every
        // other test from writing its report to that file.
        qunsetenv(qe::dialogs::ReportDestination::environmentVariable);
    }

    void TearDown() override {
        // The handler is reset before the instance is cleared, so no failure can reach a null
        // instance.
        qe::ui::resetErrorHandler();
        TF_Erro::setInstance(nullptr);
        database.reset();
        conn.reset();
    }

    // Statements on the library's own session (where the session-private tables live).
    void run(const QString& sql) {
        qe::Query query(*database);
        query.setSqlText(sql);
        query.execSql();
    }
    QString exec(const QString& sql) {
        qe::Query query(*database);
        query.setSqlText(sql);
        query.open();
        // Returns the first column of the first row, or a null QString when the query returns no
        // rows.
        return query.isEmpty() ? QString() : query.field(0).asString();
    }

    // Inserts through the scratch connection rather than through database. The key is always 4711,
    // which the report assertions match.
    static void pending(const QString& especie, const QString& documento, const QString& descricao,
                        const QString& data = "2026-12-15") {
        const QString insert(R"(
            INSERT INTO quila_fis.contabilizacao_pendencia
                   (usuario, codigo_empresa, data, chave, especie, documento, descricao_erro)
            VALUES (quila.usuario(), 1, '%1', 4711, '%2', '%3', '%4'))");
        // The arguments fill the placeholders in this order: %1 date, %2 especie, %3 documento, %4
        // descricao.
        scratch->exec(insert.arg(data, especie, documento, descricao).toStdString());
    }

    // Closes the error dialog when it shows, noting what it showed.
    void expectErrorDialog(ModalDriver& driver, Shown& shown, bool copy = false) {
        // The handler captures shown by reference, so shown has to outlive the driver's run.
        driver.queue(
            [&shown, copy](QWidget* window) {
                auto* error = static_cast<TF_Erro*>(window);
                shown = {error->Memo1->toPlainText(), error->sMensagemTecnica};
                if (copy) {
                    // The copy runs before the click that closes the dialog, while the dialog
                    // still holds both texts.
                    error->Copiarinformaestcnicas1->trigger();
                }
                error->SpeedButton1->click();
            },
            "TF_Erro");
    }

    // Created in SetUpTestSuite and reset in TearDownTestSuite, so every test in the suite uses
    // the same database.
    static inline std::unique_ptr<qe::test::ScratchDatabase> scratch;
    std::unique_ptr<qe::test::PgConnection> conn;
    std::unique_ptr<qe::Database> database;
    // Scripted answers for message boxes; the print tests queue their expected confirm, save and
    // choice prompts here.
    qe::test::ScriptedMessages messages;
    // A member, so each test gets a new dialog; SetUp makes it the instance.
    TF_Erro dialog;
};

// Each case throws inside guard, so its exception reaches Translate through the installed handler.
// The memo must show the translated or laid-out text, while both the noted and the stored
// technical text stay the raw message.
TEST_F(ErrorDialogTest, ShowsTheServersTranslationAndKeepsTheRawMessage) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString raw;
        QString shown;
    };
    const QString duplicate = "duplicate key value violates unique constraint \"pk_lote\"";
    const QString unknown =
        "ERROR:  relation \"quila_pcp.antiga\" does not exist\n"
        "LINE 1: SELECT * FROM quila_pcp.antiga\n"
        "                      ^\n"
        "CONTEXT:  PL/pgSQL function quila_pcp.operacao() line 4\n"
        "\tat SQL statement\n";
    // In the first case "ERROR:  relation" loses its double space, the caret line goes, the
    // tab-led line joins the CONTEXT line, and the kept lines are separated by blank lines.
    const Case cases[] = {
        {"server text the server does not know, shown as a block",
         [&] { throw qe::DatabaseError(unknown, "42P01"); }, unknown,
         "ERROR: relation \"quila_pcp.antiga\" does not exist\n\n"
         "LINE 1: SELECT * FROM quila_pcp.antiga\n\n"
         "CONTEXT: PL/pgSQL function quila_pcp.operacao() line 4 at SQL statement"},
        {"server error", [&] { throw qe::DatabaseError(duplicate, "23505"); }, duplicate,
         "Registro duplicado: já existe um registro com esta chave (pk_lote)."},
        {"screen's own message, unknown to the server", [] { throw qe::Error("Etiqueta já bloqueada."); },
         "Etiqueta já bloqueada.", "Etiqueta já bloqueada."},
        {"other exception", [] { throw std::runtime_error("division by zero"); }, "division by zero",
         "Divisão por zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver for each case, so a handler queued for one case cannot answer another
        // case's dialog.
        ModalDriver driver;
        Shown shown;
        expectErrorDialog(driver, shown);
        qe::ui::guard(c.raise);
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(shown.memo, c.shown);
        EXPECT_EQ(shown.technical, c.raw);
        // Checked on the dialog itself too, so the raw message is still there after the dialog
        // closed.
        EXPECT_EQ(dialog.sMensagemTecnica, c.raw);
    }
}

// readableBlock is static, so no fixture or database is needed here.
TEST(ErrorMessageBlockTest, LinesThatOnlyMadeSenseUnwrappedAreLaidOutAgain) {
    struct Case {
        const char* name;
        QString raw;
        QString block;
    };
    // In the libpq case the tab-led lines join the previous one with a single space, and the
    // trailing newline goes.
    const Case cases[] = {
        {"a one-line message stays as it is", "Etiqueta já bloqueada.", "Etiqueta já bloqueada."},
        {"libpq's indented lines continue their sentence",
         "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n"
         "\tbefore or while processing the request.\n",
         "server closed the connection unexpectedly This probably means the server terminated abnormally "
         "before "
         "or while processing the request."},
        {"Windows line ends, blank lines and trailing blanks go",
         "Falha ao bloquear.\r\n\r\nERRO:  sem acesso  \r\n", "Falha ao bloquear.\n\nERRO: sem acesso"},
        {"a value's own spaces inside a line are kept", "Valor numérico inválido: \"1  2\"",
         "Valor numérico inválido: \"1  2\""},
        {"a position marker under a query line is dropped", "LINE 1: SELECT x\n         ^",
         "LINE 1: SELECT x"},
    };
    for (const Case& c : cases) {
        // Each mismatch is reported with the name of its case.
        EXPECT_EQ(TF_Erro::readableBlock(c.raw), c.block) << c.name;
    }
}

// Translate is called directly without guard; copy=true triggers the copy action before closing.
TEST_F(ErrorDialogTest, CopyGivesShownAndTechnicalMessageUnderTheirHeadings) {
    ModalDriver driver;
    Shown shown;
    expectErrorDialog(driver, shown, true);
    dialog.Translate(std::runtime_error("division by zero"));
    ASSERT_TRUE(driver.ran());
    // The shown text and the raw text each follow their own heading line, with a blank line
    // between the two parts and a final newline.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\n"
              "Divisão por zero.\n"
              "\n"
              "****** Mensagem Técnica ******\n"
              "division by zero\n");
}

TEST_F(ErrorDialogTest, WindowAndItsWaysToClose) {
    EXPECT_EQ(dialog.objectName(), "TF_Erro");
    EXPECT_EQ(dialog.windowTitle(), "Mensagem");
    // The fixed size of the window.
    EXPECT_EQ(dialog.size(), QSize(479, 208));
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    EXPECT_EQ(dialog.Copiarinformaestcnicas1->text(), "Copiar informações técnicas");
    EXPECT_EQ(dialog.Fechar1->text(), "Fechar");

    // The menu names the key as Brazilian keyboards do, never Qt's English "Return"
    EXPECT_EQ(dialog.Fechar1->shortcut().toString(QKeySequence::NativeText), "Enter");

    // "Fechar" with either Enter key closes it, as "&OK" does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Each key press gets its own driver and showing, so closing with Return cannot hide a
        // failure of Enter.
        ModalDriver driver;
        driver.queue([key](QWidget* window) { QTest::keyClick(window, key); }, "TF_Erro");
        dialog.Translate(qe::Error("Falha"));
        EXPECT_TRUE(driver.ran()) << key;
        // The dialog no longer being visible proves that the key closed it rather than leaving it
        // open.
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
}

// qe::Abort is a silent failure: Translate must not show the dialog at all.
TEST_F(ErrorDialogTest, SilentAbortShowsNothing) {
    ModalDriver watchdog;
    Shown shown;
    expectErrorDialog(watchdog, shown);
    dialog.Translate(qe::Abort());
    // Gives a show posted for later a chance to run, so a deferred display would still trip the
    // watchdog.
    QCoreApplication::processEvents();
    EXPECT_FALSE(watchdog.ran());
}

// Two ways translation can go wrong. In both, the raw text must stay available.
TEST_F(ErrorDialogTest, TranslationTroublesNeverLoseTheRawMessage) {
    // Given a translation that comes back empty: an empty text, the raw message kept for the copy.
    scratch->exec(
        "INSERT INTO quila.mensagem_erro (ordem, padrao, mensagem) VALUES (1, '^sem tradução$', '')");
    {
        ModalDriver driver;
        Shown shown;
        expectErrorDialog(driver, shown, true);
        // The rule at ordem 1 matches this exact text and maps it to an empty message.
        dialog.Translate(qe::Error("sem tradução"));
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(shown.memo, "");
        EXPECT_TRUE(
            QGuiApplication::clipboard()->text().endsWith("****** Mensagem Técnica ******\nsem tradução\n"));
    }
    // Given a translation that fails (here the session is inside a failed transaction): the raw
    // message itself is shown.
    database->startTransaction();
    // The division fails inside the open transaction and leaves it aborted, so the translation
    // query that follows fails as well.
    EXPECT_THROW(exec("SELECT 1/0"), qe::DatabaseError);
    {
        ModalDriver driver;
        Shown shown;
        expectErrorDialog(driver, shown);
        dialog.Translate(qe::Error("division by zero"));
        ASSERT_TRUE(driver.ran());
        // Untranslated here, whereas the same text shows as "Divisão por zero." when translation
        // works.
        EXPECT_EQ(shown.memo, "division by zero");
        EXPECT_EQ(shown.technical, "division by zero");
    }
    // Ends the aborted transaction, so TearDown releases a usable session.
    database->rollback();
}

TEST_F(ErrorDialogTest, FailureArrivingWhileTheDialogShowsWaitsForItToClose) {
    // Given the dialog showing a first failure, a second one reaches the handler (a slot run from
    // inside the dialog's event loop): it neither nests nor goes lost, but shows once the first closed.
    ModalDriver first, second;
    Shown firstShown, secondShown;
    // Starts at -1, so the check below fails if the handler never ran.
    int waitingWhileFirstShows = -1;
    first.queue(
        [&](QWidget* window) {
            auto* error = static_cast<TF_Erro*>(window);
            firstShown = {error->Memo1->toPlainText(), error->sMensagemTecnica};
            // Thrown while the first dialog is modal; the failure has to be queued rather than
            // shown inside the first one.
            qe::ui::guard([] { throw qe::Error("division by zero"); });
            waitingWhileFirstShows = error->pendingCount();
            // The second expectation is queued before the click, so it is ready when the queued
            // failure shows after the first dialog closes.
            expectErrorDialog(second, secondShown);
            error->SpeedButton1->click();
        },
        "TF_Erro");
    qe::ui::guard([] { throw qe::Error("Primeira falha."); });

    ASSERT_TRUE(first.ran());
    ASSERT_TRUE(second.ran());
    EXPECT_EQ(waitingWhileFirstShows, 1);
    EXPECT_EQ(firstShown.memo, "Primeira falha.");
    EXPECT_EQ(secondShown.memo, "Divisão por zero.");
    EXPECT_EQ(secondShown.technical, "division by zero");
    // The queue is empty once the second dialog has closed.
    EXPECT_EQ(dialog.pendingCount(), 0);
}

TEST_F(ErrorDialogTest, ALostConnectionShowsItsOwnTextOnceWithLibpqsTextKept) {
    // Given the dialog showing a lost connection, the same loss met again by a slot run meanwhile is
    // not shown a second time; another failure still waits its turn.
    const qe::ConnectionLost lost(qe::ConnectionLost::Outcome::ReadInterrupted,
                                  "server closed the connection unexpectedly");
    ModalDriver first, second;
    Shown firstShown, secondShown;
    int waiting = -1;
    first.queue(
        [&](QWidget* window) {
            auto* error = static_cast<TF_Erro*>(window);
            firstShown = {error->Memo1->toPlainText(), error->sMensagemTecnica};
            // The repeated loss is dropped, while the division error after it is queued, which
            // gives a count of 1.
            qe::ui::guard([&] { throw lost; });
            qe::ui::guard([] { throw qe::Error("division by zero"); });
            waiting = error->pendingCount();
            expectErrorDialog(second, secondShown);
            error->SpeedButton1->click();
        },
        "TF_Erro");
    qe::ui::guard([&] { throw lost; });

    ASSERT_TRUE(first.ran());
    ASSERT_TRUE(second.ran());
    // The memo shows the exception's own message(), and the libpq text is kept only as the
    // technical part.
    EXPECT_EQ(firstShown.memo, lost.message());
    EXPECT_EQ(firstShown.technical, "server closed the connection unexpectedly");
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(secondShown.memo, "Divisão por zero.");
}

// The accounting inconsistency flow, run for a message marked "CTB_ONLINE".
class AccountingFlowTest : public ErrorDialogTest {
protected:
    // When a DatabaseError carries this message, Translate runs the inconsistency screen instead
    // of showing the error dialog.
    static constexpr const char* signal = "ERRO: CTB_ONLINE - inconsistências na contabilização";

    // rows starts at -1, so a screen that never ran cannot pass as an empty list.
    struct Listed {
        QString title;
        int rows = -1;
        QString footer;
        QStringList captions;
        QStringList documents;
        QString empresa;
        QString periodo;
    };

    // Notes what the inconsistency screen lists, runs extra (e.g. a print) and closes it by "&Sair".
    void expectScreen(ModalDriver& driver, Listed& listed,
                      std::function<void(TF_ProcessarContabilizacaoInconsistencia*)> extra = {}) {
        // The handler copies what it needs before extra runs and before "&Sair" closes the screen,
        // because listed is captured by reference.
        driver.queue(
            [&listed, extra](QWidget* window) {
                auto* screen = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(window);
                listed.title = screen->windowTitle();
                listed.rows = screen->cxGrid1->displayedRowCount();
                listed.footer = screen->cxGrid1->footerText(0);
                for (const qe::ui::GridColumn* column : screen->cxGrid1->columns()) {
                    listed.captions << column->caption();
                    // Every column header must be centred; the check runs inside the handler while
                    // the grid still exists.
                    EXPECT_EQ(column->headerAlignment(), Qt::AlignCenter);
                }
                // Goes through the rows in displayed order, so documents shows the screen's sort
                // order.
                for (int row : screen->cxGrid1->displayedRows()) {
                    listed.documents << screen->Q_Inconsistencia->text(
                        row, screen->Q_Inconsistencia->fieldIndex("DOCUMENTO"));
                }
                listed.empresa = screen->sEmpresaContabil;
                listed.periodo = screen->sPeriodoContabil;
                if (extra) {
                    extra(screen);
                }
                screen->B_Sair->click();
            },
            "TF_ProcessarContabilizacaoInconsistencia");
    }

    // Counted on the library's session, where the per-session inconsistency table lives.
    QString sessionRows() { return exec("SELECT count(*) FROM quila_fis.inconsistencia_contabilizacao"); }
    // Counted through the scratch connection, independent of the library's session.
    static QString pendingRows() {
        return QString::fromStdString(
            scratch->scalar("SELECT count(*) FROM quila_fis.contabilizacao_pendencia"));
    }
    // Uses the server's date, so the period is compared against the server clock and not the
    // client's.
    QString today() { return exec("SELECT to_char(quila.sysdate(), 'DD/MM/YYYY')"); }
};

TEST_F(AccountingFlowTest, ListsTheInconsistenciesThenClearsThemWithoutAnErrorDialog) {
    // Inserted out of date order: the later date first, so the check on document order shows
    // sorting.
    pending("NFE", "000200", "Conta contábil não informada", "2026-12-15");
    pending("CTE", "000100", "Centro de custo inativo", "2026-12-14");
    ModalDriver screen, watchdog;
    Listed listed;
    Shown unexpected;
    expectScreen(screen, listed);
    expectErrorDialog(watchdog, unexpected);

    // The signal arrives through guard, like any other failure, but must lead to the screen and
    // not to the error dialog.
    qe::ui::guard([] { throw qe::DatabaseError(signal, "P0001"); });

    ASSERT_TRUE(screen.ran());
    EXPECT_FALSE(watchdog.ran());
    EXPECT_EQ(listed.title, "Inconsistências Contábeis");
    EXPECT_EQ(listed.rows, 2);
    // The grid's first footer cell counts the rows listed.
    EXPECT_EQ(listed.footer, "Total:2");
    EXPECT_EQ(listed.captions,
              QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(listed.documents, QStringList({"000100", "000200"}));  // by date
    EXPECT_EQ(listed.empresa,
              exec("SELECT upper(razao_social) FROM quila_fis.empresa WHERE codigo_empresa = 1"));
    // The period runs from today to today.
    EXPECT_EQ(listed.periodo, today() + " a " + today());
    // After the screen closes, both the session list and the pending rows have been cleared.
    EXPECT_EQ(sessionRows(), "0");
    EXPECT_EQ(pendingRows(), "0");
    // Empty because the error dialog never received this failure.
    EXPECT_TRUE(dialog.sMensagemTecnica.isEmpty());
}

TEST_F(AccountingFlowTest, WithoutInconsistenciesNothingShowsAndTheCleanUpStillRuns) {
    // Replaces the clean-up function with one that also logs each call, so the count below shows
    // it ran even though nothing was listed.
    scratch->exec(R"(
        CREATE TABLE IF NOT EXISTS public.chamadas_zera (momento timestamptz DEFAULT clock_timestamp());
        GRANT ALL ON public.chamadas_zera TO PUBLIC;
        CREATE OR REPLACE FUNCTION quila_fis.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
            LANGUAGE sql AS $$
            DELETE FROM quila_fis.contabilizacao_pendencia WHERE usuario = quila.usuario();
            INSERT INTO public.chamadas_zera DEFAULT VALUES; $$;)");
    ModalDriver screen, watchdog;
    Listed listed;
    Shown unexpected;
    expectScreen(screen, listed);
    expectErrorDialog(watchdog, unexpected);

    // There are no pending rows, so the screen must not open and no error may show.
    dialog.Translate(qe::DatabaseError(signal, "P0001"));
    QCoreApplication::processEvents();

    EXPECT_FALSE(screen.ran());
    EXPECT_FALSE(watchdog.ran());
    // Exactly one call to the clean-up function.
    EXPECT_EQ(scratch->scalar("SELECT count(*) FROM public.chamadas_zera"), "1");
}

TEST_F(AccountingFlowTest, PrintsTheReportToTheConfiguredPdfFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    // The variable names the PDF file, so printing writes the file without asking for a printer.
    qputenv(qe::dialogs::ReportDestination::environmentVariable, pdf.toUtf8());
    QStringList words;
    for (int i = 1; i <= 45; ++i) {
        words << QStringLiteral("termo%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    // Each word "termoNN" has six characters: 45 words and 44 spaces make 314 characters.
    const QString longText = words.join(' ');  // longer than the 250 characters the grid shows
    pending("NFE", "000123", "Conta contábil não informada", "2026-12-15");
    pending("CTE", "000456", longText, "2026-12-16");
    ModalDriver screen;
    Listed listed;
    expectScreen(screen, listed, [](TF_ProcessarContabilizacaoInconsistencia* s) { s->B_Imprime->click(); });
    // The notice naming the file is answered without opening the folder.
    messages.expectChoice(QStringLiteral("Relatório gravado em %1.").arg(pdf), QStringLiteral("Abrir pasta"),
                          false);

    dialog.Translate(qe::DatabaseError(signal, "P0001"));
    // Unset right after the flow, so the file destination affects no other step of this test.
    qunsetenv(qe::dialogs::ReportDestination::environmentVariable);

    ASSERT_TRUE(screen.ran());
    const QString text = qe::test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no readable report in " << pdf.toStdString();
    EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(
        text.contains(QRegularExpression("Empresa:\\s+" + QRegularExpression::escape(listed.empresa))));
    EXPECT_TRUE(
        text.contains(QRegularExpression("Período:\\s+" + QRegularExpression::escape(listed.periodo))));
    EXPECT_TRUE(
        text.contains(QRegularExpression("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição")));
    EXPECT_TRUE(text.contains(
        QRegularExpression("1\\s+15/12/2026\\s+4711\\s+NFE\\s+000123\\s+Conta contábil não informada")));
    EXPECT_TRUE(text.contains(QRegularExpression("1\\s+16/12/2026\\s+4711\\s+CTE\\s+000456\\s+termo01")));
    EXPECT_TRUE(text.contains("termo45")) << "the report prints the description in full";
    // "." does not match a newline, so no match means the first and last words are on different
    // lines.
    EXPECT_FALSE(text.contains(QRegularExpression("termo01.*termo45"))) << "wrapped over several lines";
    EXPECT_TRUE(text.contains(QRegularExpression("Emissão:\\s+\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")));
    EXPECT_TRUE(text.contains(QRegularExpression("Pag\\.:\\s+1")));
}

// Two failures of the flow, each with a real object renamed on the server and then restored.
TEST_F(AccountingFlowTest, FailuresOfTheFlowAreShownAndNeverSkipTheCleanUp) {
    // Given the inconsistencies cannot be recorded: the server's signal is shown as an error, its
    // technical information adding why the list could not be made.
    scratch->exec(
        "ALTER FUNCTION quila_fis.pkg_inconsistencia_contabil_grava_inconsistencia() RENAME TO grava_fora");
    {
        ModalDriver errorDialog;
        Shown shown;
        expectErrorDialog(errorDialog, shown);
        dialog.Translate(qe::DatabaseError(signal, "P0001"));
        ASSERT_TRUE(errorDialog.ran());
        EXPECT_EQ(shown.memo, signal);
        // The technical text is the signal, then a newline, then the cause.
        EXPECT_TRUE(shown.technical.startsWith(QString(signal) + "\n"));
        EXPECT_TRUE(shown.technical.contains("pkg_inconsistencia_contabil_grava_inconsistencia"));
    }
    scratch->exec(
        "ALTER FUNCTION quila_fis.grava_fora() RENAME TO pkg_inconsistencia_contabil_grava_inconsistencia");

    // Given the screen cannot be filled (its company name fails): the clean-up runs, then the failure shows.
    pending("NFE", "000123", "Conta contábil não informada");
    // Filling the screen reads the company name from this table, so renaming it makes filling the
    // screen fail after the rows were recorded.
    scratch->exec("ALTER TABLE quila_fis.empresa RENAME TO empresa_fora");
    {
        ModalDriver errorDialog, screen;
        Shown shown;
        Listed listed;
        expectScreen(screen, listed);
        expectErrorDialog(errorDialog, shown);
        dialog.Translate(qe::DatabaseError(signal, "P0001"));
        // The screen never shows; the failure goes to the error dialog instead.
        EXPECT_FALSE(screen.ran());
        ASSERT_TRUE(errorDialog.ran());
        EXPECT_TRUE(shown.technical.contains("empresa")) << shown.technical.toStdString();
    }
    // Restored before the counts below, which are the proof that the clean-up ran despite the
    // failure.
    scratch->exec("ALTER TABLE quila_fis.empresa_fora RENAME TO empresa");
    EXPECT_EQ(sessionRows(), "0");
    EXPECT_EQ(pendingRows(), "0");
}

TEST_F(AccountingFlowTest, WithoutAPrinterTheReportIsSavedAsAPdfTheUserChooses) {
    // The test needs a machine without a default printer, where printing falls back to a PDF file.
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        GTEST_SKIP() << "this machine has a default printer";
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    pending("NFE", "000123", "Conta contábil não informada", "2026-12-15");
    // The scripted answers: yes to saving a PDF, the temporary path in the save dialog, and no to
    // opening the folder.
    messages
        .expectConfirm(QStringLiteral("Não há impressora padrão instalada. Deseja gravar o relatório em um "
                                      "arquivo PDF?"),
                       true)
        .expectSaveFile(QStringLiteral("Gravar relatório em PDF"), pdf)
        .expectChoice(QStringLiteral("Relatório gravado em %1.").arg(pdf), QStringLiteral("Abrir pasta"),
                      false);
    ModalDriver screen, watchdog;
    Listed listed;
    Shown unexpected;
    // The watchdog is queued only when printing starts, so it counts only error dialogs raised by
    // printing.
    expectScreen(screen, listed, [&](TF_ProcessarContabilizacaoInconsistencia* s) {
        expectErrorDialog(watchdog, unexpected);
        s->B_Imprime->click();
    });

    dialog.Translate(qe::DatabaseError(signal, "P0001"));

    ASSERT_TRUE(screen.ran());
    EXPECT_FALSE(watchdog.ran()) << unexpected.memo.toStdString();
    // Checks the scripted message exchange as a whole.
    messages.verify();
    EXPECT_TRUE(qe::test::pdfText(pdf).contains(
        QRegularExpression("1\\s+15/12/2026\\s+4711\\s+NFE\\s+000123\\s+Conta contábil não informada")));
    EXPECT_EQ(sessionRows(), "0");
}

}  // namespace
