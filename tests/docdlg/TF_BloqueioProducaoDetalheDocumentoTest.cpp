/*
 * Drives the unlock-details dialog end to end against the database. Each test builds a document of
 * free labels through lock() and opens it with open(), which queues the interaction on the modal
 * driver before Dialog::showDocument runs the dialog. The test then checks the dialog's widgets,
 * the warnings taken from messages_ and the rows written. The refusal and code-check cases rely on
 * fill() setting values without moving focus, so a box's exit check runs only when a case moves
 * focus or clicks the unlock. snapshot() taken before and after proves that refused or failing
 * unlocks write nothing.
 */
#include "DetailsDialogTest.h"

#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/TF_BloqueioProducaoDetalheDocumento.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "support/ui/SearchWait.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace qe::test {
namespace {

using quality::TF_BloqueioProducaoDetalheDocumento;
using Dialog = TF_BloqueioProducaoDetalheDocumento;

// The refusal texts are compared whole, accents and final punctuation included, so any change to
// the dialog's wording must be repeated here; they are listed in the order the dialog checks its
// fields.
const QString kRefuseSector =
    QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Setor Responsável\".");
const QString kRefuseReason =
    QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Motivo Desbloqueio\".");
const QString kRefuseBlank =
    QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o Parecer!.");
const QString kRefuseShort = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o Parecer com valor maior "
    "que 10 "
    "caracteres!.");

// Adds the two helpers every case here uses: opening a document through the same entry point the
// tab uses, and filling the unlock inputs in one step.
class DetalheDocumentoTest : public DetailsDialogTest {
protected:
    // Opens the document as the locked-documents tab does and runs the interaction inside it.
    int open(long long document, const std::function<void(Dialog&)>& interaction) {
        // The callback must be queued before showDocument, whose returned int is the dialog's
        // result; the driver runs it when a window with the given object name appears, so each
        // interaction has to end the dialog itself by a click, a reject or an accepted unlock.
        driver_.queue(
            [&](QWidget* w) {
                // Focus moves (and so the code boxes' exit checks) need the window active.
                QApplication::setActiveWindow(w);
                // The cast relies on the driver matching the object name, so w is the details
                // dialog.
                interaction(*static_cast<Dialog*>(w));
            },
            QStringLiteral("F_BloqueioProducaoDetalheDocumento"));
        // The key goes in as a 64-bit Variant; callers compare the returned int with
        // QDialog::Accepted or Rejected.
        const int result = Dialog::showDocument(nullptr, Variant::int64(document));
        // Fails the case when the window never appeared, since otherwise none of the expectations
        // inside the interaction would have run and the case would pass silently.
        EXPECT_TRUE(driver_.ran());
        return result;
    }

    // Sets both codes with setValue and the report directly, without moving focus, so the boxes'
    // exit checks do not run here; they run later on a focus move or inside the unlock click.
    static void fill(Dialog& d, qint64 setor, qint64 motivo, const QString& parecer) {
        d.Edt_SetorResponsavel->setValue(setor);
        d.Edt_MotivoBloqueio->setValue(motivo);
        d.DBMemo2->setPlainText(parecer);
    }
};

// Checks the state right after opening: unlock mode 'D', the header in edit, the lock's read-only
// data from the fixture document, the colours, the tool bar and the label grid.
TEST_F(DetalheDocumentoTest, ShowsTheDocumentAndItsLabelsReadyForTheUnlock) {
    const auto labels = freeLabels(3);
    // The sector and reason given here belong to the lock and show in the read-only blocking
    // fields; the unlock boxes start empty, as the empty sector label below shows.
    const long long document = lock(labels, {.numero = "RNC-77", .setor = 3, .motivo = 2});
    open(document, [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhes Bloqueio"));
        EXPECT_TRUE(d.isMaximized());
        EXPECT_EQ(d.V_TipoOperacao, QLatin1Char('D'));
        EXPECT_TRUE(d.isHeaderEditing());
        EXPECT_EQ(d.DBEdit_usuario_bloqueio->text(), QStringLiteral("MARIA.SOUZA"));
        EXPECT_EQ(d.DBEdit_data_bloqueio->text(), QStringLiteral("10/12/2026 08:00:00"));
        EXPECT_EQ(d.DBEdit_descricao_setor_bloqueador->text(),
                  QStringLiteral("30 Serviço de Inspeção Federal"));
        EXPECT_EQ(d.DBEdit_descricao_motivo_bloqueador->text(), QStringLiteral("2 Embalagem danificada"));
        EXPECT_EQ(d.Edt_NumeroDocumento->text(), QStringLiteral("RNC-77"));
        EXPECT_FALSE(d.Edt_NumeroDocumento->isEnabled());
        EXPECT_TRUE(d.DBMemo1->isReadOnly());
        EXPECT_FALSE(d.DBMemo2->isReadOnly());
        EXPECT_TRUE(d.Lbl_SetorResponsavel->text().isEmpty());

        // Read-only values read in the normal text colour on the read-only background, also while
        // disabled; the report takes input on the window colour; the unlock's part has its heading.
        const QPalette& app = QApplication::palette();
        for (QWidget* value : std::initializer_list<QWidget*>{
                 d.DBEdit_usuario_bloqueio, d.DBEdit_data_bloqueio, d.DBEdit_descricao_setor_bloqueador,
                 d.DBEdit_descricao_motivo_bloqueador, d.Edt_NumeroDocumento, d.DBMemo1}) {
            // Edt_NumeroDocumento is disabled, so its colours are read from the Disabled group
            // while the enabled values use Active; both must equal the application's Active text
            // and button colours.
            const QPalette::ColorGroup group = value->isEnabled() ? QPalette::Active : QPalette::Disabled;
            EXPECT_EQ(value->palette().color(group, QPalette::Text),
                      app.color(QPalette::Active, QPalette::Text))
                << value->objectName().toStdString();
            EXPECT_EQ(value->palette().color(group, QPalette::Base),
                      app.color(QPalette::Active, QPalette::Button))
                << value->objectName().toStdString();
        }
        // The report alone keeps the application's Base colour, unlike the read-only values above,
        // which take the Button colour as background.
        EXPECT_EQ(d.DBMemo2->palette().color(QPalette::Active, QPalette::Base),
                  app.color(QPalette::Active, QPalette::Base));
        EXPECT_EQ(d.GroupBox_Desbloqueio->title().trimmed(), QStringLiteral("Desbloqueio"));
        EXPECT_TRUE(d.GroupBox_Desbloqueio->isAncestorOf(d.Edt_SetorResponsavel));
        EXPECT_TRUE(d.GroupBox_Desbloqueio->isAncestorOf(d.DBMemo2));

        // Tool bar: the four commands in their order; only the unlock can be used.
        std::vector<QString> order;
        for (QAction* action : d.ToolBar1->actions()) {
            // widgetForAction gives no QToolButton for separators or other widgets, so only tool
            // buttons enter the order list.
            if (auto* button = qobject_cast<QToolButton*>(d.ToolBar1->widgetForAction(action))) {
                order.push_back(button->objectName());
            }
        }
        EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("B_Novo"), QStringLiteral("B_Grava"),
                                               QStringLiteral("B_Desbloqueio"), QStringLiteral("B_Sair")}));
        // Screen positions confirm that the buttons appear in the same order as the actions, not
        // only in the list.
        EXPECT_LT(d.B_Novo->x(), d.B_Grava->x());
        EXPECT_LT(d.B_Desbloqueio->x(), d.B_Sair->x());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.B_Desbloqueio->isVisible());
        EXPECT_EQ(d.B_Desbloqueio->text(), QStringLiteral("&Desbloquear"));

        // The label list: the document's three labels, locked, with the footers.
        ui::DataGrid& grid = *d.Grid_LoteEntrada;
        // The tester checks the grid's model for consistency while this scope lives; Fatal stops
        // at the first breach instead of only logging it.
        QAbstractItemModelTester tester(grid.view()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(grid.displayedRowCount(), 3);
        // Footer 1 shows the label count as text and footer 0 the weight total, which must match
        // the database sum for the same labels within 1e-9.
        EXPECT_EQ(grid.footerText(1), QStringLiteral("3"));
        const double weight = std::stod(scalar(
            "select sum(peso) from quila_pcp.lote_entrada where id_lote_entrada in (" + list(labels) + ")"));
        EXPECT_NEAR(grid.footerValue(0), weight, 1e-9);
        for (const char* field :
             {"ID_LOTE_ENTRADA", "SITUACAO_BLOQUEIO", "ID_BLOQUEIO_LOTE_ENTRADA", "OBSERVACAO_PARECER"}) {
            EXPECT_FALSE(grid.column(QString::fromLatin1(field))->isVisible()) << field;
        }
        EXPECT_EQ(grid.column(QStringLiteral("NUMERO_CAIXA"))->caption(), QStringLiteral("Etiqueta"));
        EXPECT_EQ(grid.column(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"))->caption(),
                  QStringLiteral("B.O."));
        EXPECT_TRUE(grid.column(QStringLiteral("PESO"))->isReadOnly());
        // The query is read directly, so every loaded row must be locked and carry the document
        // number.
        Query& rows = *d.Qr_Lote_Entrada;
        for (int r = 0; r < rows.recordCount(); ++r) {
            EXPECT_EQ(rows.text(r, rows.fieldIndex(QStringLiteral("STATUS"))), QStringLiteral("Bloqueada"));
            EXPECT_EQ(rows.text(r, rows.fieldIndex(QStringLiteral("NUMERO_DOCUMENTO"))),
                      QStringLiteral("RNC-77"));
        }
        // Ends the modal run through the exit button; the result is not checked in this case.
        d.B_Sair->click();
    });
}

// Unlocks a three-label document and checks the document row, the history rows and the label
// flags.
TEST_F(DetalheDocumentoTest, UnlockingFreesEveryLabelOfTheDocument) {
    const auto labels = freeLabels(3);
    const long long document = lock(labels, {.numero = "RNC-9"});
    // The history count is taken first, so the checks below count only the rows this unlock adds.
    const long long historyBefore = number("select count(*) from quila_pcp.hist_bloqueio_lote_entrada");

    const int result = open(document, [&](Dialog& d) {
        // The report carries leading and trailing blanks; the assertions below expect them stored
        // unchanged, so the dialog must not trim what it saves.
        fill(d, 20, 12, QStringLiteral("  Produto liberado pelo SIF  "));
        d.B_Desbloqueio->click();
    });

    // Accepted means the unlock saved and then closed the dialog.
    EXPECT_EQ(result, QDialog::Accepted);
    const std::string doc =
        "from quila_pcp.bloqueio_lote_entrada where id_bloqueio_lote_entrada = " + std::to_string(document);
    // One document update: the unlocking sector (code 20) and reason (code 12), the report as typed,
    // the server's user and time.
    EXPECT_EQ(scalar("select concat_ws('|', id_setor_industria, id_motivo_bloqueio, numero_documento, "
                     "parecer_desbloqueio) " +
                     doc),
              "2|7|RNC-9|  Produto liberado pelo SIF  ");
    // Compared in SQL so the stored user is checked against the server's own quila.usuario()
    // result; 't' is PostgreSQL's text for true.
    EXPECT_EQ(scalar("select usuario_desbloqueio = quila.usuario() " + doc), "t");
    // The stored time must lie within 120 seconds of the server's local time, which allows for the
    // run's length without pinning an exact instant.
    EXPECT_EQ(scalar("select abs(extract(epoch from data_desbloqueio - localtimestamp)) < 120 " + doc), "t");
    // Three unlock entries and three labels freed.
    EXPECT_EQ(number("select count(*) from quila_pcp.hist_bloqueio_lote_entrada"), historyBefore + 3);
    // Each history row must carry the unlocked flag, this document, the stored keys 2 and 7 that
    // the typed codes 20 and 12 became, the number and the untrimmed report; exactly 3 means one
    // row per label.
    EXPECT_EQ(number("select count(*) from quila_pcp.hist_bloqueio_lote_entrada where bloqueado = 0 "
                     "and id_bloqueio_lote_entrada = " +
                     std::to_string(document) +
                     " and id_setor_industria = 2 and id_motivo_bloqueio = 7 and numero_documento = 'RNC-9' "
                     "and observacao_parecer = '  Produto liberado pelo SIF  ' and id_lote_entrada in (" +
                     list(labels) + ")"),
              3);
    // The labels themselves must be freed, not only recorded in the history.
    EXPECT_EQ(
        number("select count(*) from quila_pcp.lote_entrada where bloqueado = 0 and id_lote_entrada in (" +
               list(labels) + ")"),
        3);
}

// Feeds the dialog one fault at a time: sector, reason, blank report, short report. Each must
// warn, keep the dialog open, put focus on the faulty field and leave the database as snapshot()
// saw it.
TEST_F(DetalheDocumentoTest, RefusalsComeInOrderAndWriteNothing) {
    const long long document = lock(freeLabels(2));
    const std::string before = snapshot(document);
    struct Step {
        qint64 setor, motivo;
        const char* parecer;
        QString warning;
        const char* focus;
    };
    // Each step clears only the previous fault, so the case passes only if the dialog checks
    // fields in this order; with sector and reason both 0, the sector must be named first.
    const std::vector<Step> steps = {
        {0, 0, "", kRefuseSector, "Edt_SetorResponsavel"},
        {10, 0, "", kRefuseReason, "Edt_MotivoBloqueio"},
        {10, 11, "  \n  ", kRefuseBlank, "DBMemo2"},
        {10, 11, "  123456789  ", kRefuseShort, "DBMemo2"},  // nine characters once trimmed
    };
    const int result = open(document, [&](Dialog& d) {
        for (const Step& s : steps) {
            // Names the step's field in any failure message.
            SCOPED_TRACE(s.focus);
            fill(d, s.setor, s.motivo, QString::fromUtf8(s.parecer));
            // The warning is queued before the click; pending() at 0 afterwards shows the expected
            // warning was consumed.
            messages_.expectWarning(s.warning);
            d.B_Desbloqueio->click();
            EXPECT_EQ(messages_.pending(), 0);
            EXPECT_TRUE(d.isVisible());
            // focusWidget() may be null, hence the empty-name fallback, which matches no step's
            // field name.
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                      QString::fromLatin1(s.focus));
            EXPECT_EQ(snapshot(document), before);
        }
        // Ten characters once trimmed are enough; the blanks around them are stored.
        fill(d, 10, 11, QStringLiteral(" 1234567890 "));
        d.B_Desbloqueio->click();
    });
    // With all four faults cleared, the unlock saves and closes the dialog.
    EXPECT_EQ(result, QDialog::Accepted);
    // Only the document row is read back; the history rows are covered by the unlock case.
    EXPECT_EQ(scalar("select parecer_desbloqueio from quila_pcp.bloqueio_lote_entrada where "
                     "id_bloqueio_lote_entrada = " +
                     std::to_string(document)),
              " 1234567890 ");
}

// Codes set without leaving their box are refused by the unlock click itself, with the same
// warnings the exit check gives, and focus stays in the box that holds the bad code.
TEST_F(DetalheDocumentoTest, CodesTypedWithoutLeavingTheirBoxAreCheckedBeforeTheUnlock) {
    const long long document = lock(freeLabels(2));
    const std::string before = snapshot(document);
    struct Step {
        qint64 setor, motivo;
        QString warning;
        const char* focus;
    };
    // The tool bar's button takes no focus: a code typed and never left reaches the click unchecked.
    const std::vector<Step> steps = {
        {60, 12, QStringLiteral("Setor Responsável Controle de Pragas (desativado) inativo no sistema."),
         "Edt_SetorResponsavel"},
        {99, 12, QStringLiteral("Setor Responsável inválido ou não cadastrado."), "Edt_SetorResponsavel"},
        {20, 14, QStringLiteral("Motivo Desbloqueio Liberação antiga (desativado) inativo no sistema."),
         "Edt_MotivoBloqueio"},
        {20, 1, QStringLiteral("Motivo Bloqueio Temperatura fora do padrão não é do tipo de Desbloqueio."),
         "Edt_MotivoBloqueio"},
    };
    const int result = open(document, [&](Dialog& d) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.warning.toStdString());
            // Every step uses a report long enough to pass, so only the code under test can cause
            // the refusal; sector 20 and reason 12 are the codes accepted in the unlock case.
            fill(d, s.setor, s.motivo, QStringLiteral("Parecer de teste suficiente."));
            QWidget* box = QString::fromLatin1(s.focus) == QLatin1String("Edt_SetorResponsavel")
                               ? static_cast<QWidget*>(d.Edt_SetorResponsavel)
                               : d.Edt_MotivoBloqueio;
            // Focus sits in the faulty box before the click, so no exit check has run and the
            // click must do the check.
            box->setFocus();
            messages_.expectWarning(s.warning);
            d.B_Desbloqueio->click();
            EXPECT_EQ(messages_.pending(), 0);
            EXPECT_TRUE(d.isVisible());
            // After the warning, focus must be in that same box.
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(snapshot(document), before);
        }
        // No step unlocks, so the dialog is closed by reject and must report Rejected.
        d.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

// Leaving a code box runs its check. A valid code fills the label beside it; a refused code warns,
// empties the label and keeps focus in the box; 0 passes with no warning and an empty label.
TEST_F(DetalheDocumentoTest, CodeBoxesCheckTheirCodeWhenLeft) {
    struct Case {
        const char* box;
        qint64 code;
        QString warning;  // empty: accepted
        QString label;
    };
    // Reason 1 is a valid code of the lock type, refused here because this box takes unlock
    // reasons only.
    const std::vector<Case> cases = {
        {"Edt_SetorResponsavel", 20, {}, QStringLiteral("Produção")},
        {"Edt_SetorResponsavel", 99, QStringLiteral("Setor Responsável inválido ou não cadastrado."), {}},
        {"Edt_SetorResponsavel",
         60,
         QStringLiteral("Setor Responsável Controle de Pragas (desativado) inativo no sistema."),
         {}},
        {"Edt_SetorResponsavel", 0, {}, {}},
        {"Edt_MotivoBloqueio", 12, {}, QStringLiteral("Liberado pelo SIF")},
        {"Edt_MotivoBloqueio", 99, QStringLiteral("Motivo Desbloqueio inválido ou não cadastrado."), {}},
        {"Edt_MotivoBloqueio",
         14,
         QStringLiteral("Motivo Desbloqueio Liberação antiga (desativado) inativo no sistema."),
         {}},
        {"Edt_MotivoBloqueio",
         1,
         QStringLiteral("Motivo Bloqueio Temperatura fora do padrão não é do tipo de Desbloqueio."),
         {}},
    };
    open(lock(freeLabels(1)), [&](Dialog& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.code));
            const bool sector = QString::fromLatin1(c.box) == QStringLiteral("Edt_SetorResponsavel");
            ui::NumericEdit* box = sector ? d.Edt_SetorResponsavel : d.Edt_MotivoBloqueio;
            QLabel* label = sector ? d.Lbl_SetorResponsavel : d.Lbl_MotivoBloqueio;
            // Seeding 'anterior' shows whether the check rewrote the label: every case expects a
            // description or an empty text in its place.
            label->setText(QStringLiteral("anterior"));
            // The box gets focus before its value changes, so the later focus move to the report
            // is a real exit from the box.
            box->setFocus();
            box->setValue(c.code);
            if (!c.warning.isEmpty()) {
                messages_.expectWarning(c.warning);
            }
            // Leaving the box for the report runs its check.
            d.DBMemo2->setFocus();
            EXPECT_EQ(messages_.pending(), 0);
            EXPECT_EQ(label->text(), c.label);
            EXPECT_EQ(QApplication::focusWidget(),
                      c.warning.isEmpty() ? static_cast<QWidget*>(d.DBMemo2) : box);
        }
        d.reject();
    });
}

// The reason search lists unlock reasons only, and the code it returns goes through the same check
// as a typed code.
TEST_F(DetalheDocumentoTest, ReasonSearchOffersUnlockReasonsOnly) {
    open(lock(freeLabels(1)), [&](Dialog& d) {
        // A second driver is needed for the search window that opens modally from inside the
        // dialog's own interaction.
        ModalDriver searchDriver;
        std::set<int> offered;
        searchDriver.queue(
            [&](QWidget* w) {
                // Rows are read only after waitForSearches, so the grid is read once the search's
                // results are in.
                waitForSearches(w);
                auto& search = *static_cast<TF_PesquisaGlobal5*>(w);
                const QAbstractItemModel* model = search.DBGrid1->model();
                for (int row = 0; row < model->rowCount(); ++row) {
                    // Column 0 holds the code; EditRole gives the raw value rather than the
                    // displayed text.
                    offered.insert(model->index(row, 0).data(Qt::EditRole).toInt());
                }
                // Confirms without choosing a row; the check below expects code 11, the lowest
                // code offered.
                search.B_OK->click();
            },
            QStringLiteral("TF_PesquisaGlobal5"));
        d.btnMotivoBloqueio->click();
        EXPECT_TRUE(searchDriver.ran());
        // The offered set must be exactly these three codes, so reason 1 (lock type) and 14
        // (inactive) from the other cases are absent.
        EXPECT_EQ(offered, (std::set<int>{11, 12, 13}));
        // The chosen code goes into the box and is checked.
        EXPECT_EQ(d.Edt_MotivoBloqueio->value(), 11);
        EXPECT_EQ(d.Lbl_MotivoBloqueio->text(), QStringLiteral("Produto conforme após análise"));
        d.reject();
    });
}

// A document unlocked by someone else between listing and opening: the dialog opens without data,
// and an unlock click closes it as Accepted without writing.
TEST_F(DetalheDocumentoTest, DocumentUnlockedMeanwhileOpensEmptyAndChangesNothing) {
    const auto labels = freeLabels(2);
    const long long document = lock(labels);
    // Someone else unlocks it after the tab listed it.
    exec(
        "select quila_pcp.bloqueio_executa_desbloqueio_documento('D', 1, 6, 'OUTRO', 'Liberado por outro "
        "usuário.', "
        "null, " +
        std::to_string(document) + ")");
    // The snapshot is taken after the other unlock, so the comparison covers only what this dialog
    // writes.
    const std::string before = snapshot(document);

    const int result = open(document, [&](Dialog& d) {
        EXPECT_TRUE(d.DBEdit_usuario_bloqueio->text().isEmpty());
        EXPECT_TRUE(d.Edt_NumeroDocumento->text().isEmpty());
        // No labels load, so the unlock has nothing to free.
        EXPECT_EQ(d.Grid_LoteEntrada->displayedRowCount(), 0);
        fill(d, 20, 12, QStringLiteral("Parecer de teste suficiente."));
        d.B_Desbloqueio->click();
    });

    // The result alone does not show whether anything was written; only the snapshot comparison
    // does.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(snapshot(document), before);
}

// A server error during the unlock is shown as an error carrying the server's text, and every
// write of that unlock must be rolled back.
TEST_F(DetalheDocumentoTest, ServerFailureIsShownAndLeavesTheDatabaseUnchanged) {
    const long long document = lock(freeLabels(3));
    // The label flags are written last: failing there proves the document update is undone too.
    exec(
        "create function pg_temp_falha() returns trigger language plpgsql as $$ begin "
        "raise exception 'falha simulada'; end $$");
    // BEFORE ... FOR EACH STATEMENT raises before any label row changes, on the first update of
    // the flag.
    exec(
        "create trigger tg_falha before update of bloqueado on quila_pcp.lote_entrada "
        "for each statement execute function pg_temp_falha()");
    const std::string before = snapshot(document);

    // Queued before open because the failing click happens inside the interaction; the message
    // joins a fixed heading and the server's exception text with a newline.
    messages_.expectError(QStringLiteral("Falha ao gravar dados do Bloqueio!\nfalha simulada"));
    const int result = open(document, [&](Dialog& d) {
        fill(d, 20, 12, QStringLiteral("Parecer de teste suficiente."));
        d.B_Desbloqueio->click();
    });

    // The interaction never closes the dialog, so Rejected means the failure closed it; the
    // snapshot shows the document row was restored as well.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(snapshot(document), before);
}

}  // namespace
}  // namespace qe::test
