/*
 * Tests the returns tab of the quality control screen against a scratch database. Each test builds
 * its data first: return locks come from returnLock(), and released() can mark labels of a return
 * as released. Then openScreen() opens the screen with a parameter set: set 1 shows the returns
 * tab and set 2 hides it. A test types the company and switches to TbS_Devolucoes, and the tab
 * searches as it becomes active. Results are read back from the Qr_Bloqueio_Devolucao query
 * through returns(). Expected warnings and confirmations are scripted on messages_, and modal
 * dialogs are queued on a ModalDriver by window name, both before the click that triggers them.
 */
#include "DocumentTabFixture.h"

#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "quality/TF_BloqueioProducaoDetalheDevolucao.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/grid/GridGroupModel.h"

#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

// Fixture with helpers for return locks, for marking them released and for reading the returns
// grid back as text.
class ReturnsTabTest : public DocumentTabFixture {
protected:
    // A return lock of the test company, on the first bulletin (which names a sales order).
    long long returnLock(const std::vector<long long>& labels, const char* data) {
        // Every return gets the same number, so tests tell returns apart only by their lock key.
        return lock(labels, {.numero = "DEV", .data = data, .devolucao = true});
    }
    // Another session released these labels of the return and stamped it as analysed.
    void released(long long document, const std::vector<long long>& labels) {
        // Writes one unlocking history row (bloqueado = 0) per label, tied to the lock by its key;
        // unnest turns the label list into one row per label, with a fixed sector, motive and
        // user.
        scratch().exec(
            "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
            "id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada) select l, 2, "
            "7, 0, "
            "timestamp '2026-12-12 10:00:00', 'JOAO.LIMA', " +
            std::to_string(document) + " from unnest(array[" + list(labels) + "]::bigint[]) l");
        // Stamping the unlock time and user on the lock itself is what lists it as analysed, while
        // the history rows give the released count; with 3 labels and 1 released the tab shows
        // "Liberado parcial".
        scratch().exec(
            "update quila_pcp.bloqueio_lote_entrada set data_desbloqueio = timestamp '2026-12-12 "
            "10:00:00', usuario_desbloqueio = 'JOAO.LIMA' where id_bloqueio_lote_entrada = " +
            std::to_string(document));
    }
    // Goes straight to a searched returns tab; tests assume the returns are already listed once it
    // ends.
    void openReturnsTab() {
        openScreen(1);
        // The company is typed before the tab switch, because without a company the tab neither
        // searches nor lists anything.
        type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
        control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));
        waitForSearch();
    }
    // The returns listed, by key, with their situation and result, in the order shown.
    std::vector<std::string> returns() const {
        std::vector<std::string> rows;
        Query& q = *control<Query>("Qr_Bloqueio_Devolucao");
        // The active() check ends the loop at once on a closed query, so an unsearched tab yields
        // an empty vector rather than reading a dead query.
        for (int r = 0; q.active() && r < q.recordCount(); ++r) {
            rows.push_back(
                std::to_string(
                    q.value(r, q.fieldIndex(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"))).toInt64()) +
                " " + q.text(r, q.fieldIndex(QStringLiteral("SITUACAO_DESCRICAO"))).toStdString() + " / " +
                q.text(r, q.fieldIndex(QStringLiteral("RESULTADO"))).toStdString());
        }
        return rows;
    }
    // True if either button is enabled, so EXPECT_FALSE on it checks that both are off.
    bool commandsOn(const char* a, const char* b) const {
        return control<QToolButton>(a)->isEnabled() || control<QToolButton>(b)->isEnabled();
    }
};

TEST_F(ReturnsTabTest, SearchListsReturnsBySituationWithTheirResult) {
    // Three returns, one per result: both labels released, one of three released, and none
    // released.
    const auto wholeLabels = freeLabels(2);
    const long long whole = returnLock(wholeLabels, "2026-12-09 08:00:00");
    released(whole, wholeLabels);
    const auto partialLabels = freeLabels(3);
    const long long partial = returnLock(partialLabels, "2026-12-10 08:00:00");
    released(partial, {partialLabels[0]});
    const long long pending = returnLock(freeLabels(1), "2026-12-11 08:00:00");
    // Builds the expected "key situation / result" text in the same shape as returns().
    const auto row = [](long long id, const char* text) { return std::to_string(id) + " " + text; };

    openScreen(1);
    // Focus moves need the window active.
    QApplication::setActiveWindow(screen_.get());
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));
    waitForSearch();
    // The warning is scripted before the click; a search without a company must warn and leave the
    // query closed.
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Devolucao")->active());
    // The warning also hands focus back to the missing company box.
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("edtEmpresa"));

    type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    // The default situation is the pending one, so only the return with no released label is
    // listed.
    EXPECT_EQ(returns(), (std::vector<std::string>{row(pending, "Pendente de análise / Não liberado")}));
    // A pending row enables unlock and details, while the lock and label-lookup commands stay off
    // on this tab.
    EXPECT_TRUE(control<QToolButton>("B_Desbloquear")->isEnabled());
    EXPECT_TRUE(control<QToolButton>("Spb_DetalhesDevolucaoBloqueio")->isEnabled());
    EXPECT_FALSE(commandsOn("B_Bloquear", "B_ConsultaEtiqueta"));

    // A situation searches again at once; the weight stays that of every label locked.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(1)->click();
    waitForSearch();
    // Listed in lock date order, so the wholly released return comes first and the partial one is
    // row 1.
    EXPECT_EQ(returns(), (std::vector<std::string>{row(whole, "Analisado / Liberado Integral"),
                                                   row(partial, "Analisado / Liberado parcial")}));
    Query& q = *control<Query>("Qr_Bloqueio_Devolucao");
    // Row 1 is the partial return: 3 labels locked, 1 released.
    EXPECT_EQ(q.value(1, q.fieldIndex(QStringLiteral("QTDE_ETIQUETAS"))).toInt64(), 3);
    EXPECT_EQ(q.value(1, q.fieldIndex(QStringLiteral("QTDE_ETIQUETAS_DESBLOQUEADA"))).toInt64(), 1);

    // The first return wholly released keeps the unlock and the details off for the whole list.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(2)->click();
    waitForSearch();
    // Situation 2 lists every return, all three.
    EXPECT_EQ(returns().size(), 3u);
    EXPECT_FALSE(commandsOn("B_Desbloquear", "Spb_DetalhesDevolucaoBloqueio"));
    // Row 2 is the pending return, yet the commands stay off.
    control<ui::DataGrid>("Grid_Devolucao")->setCurrentRow(2);
    EXPECT_FALSE(commandsOn("B_Desbloquear", "Spb_DetalhesDevolucaoBloqueio"));
}

TEST_F(ReturnsTabTest, OrderAndBulletinBoxesRefuseWhatDoesNotBelong) {
    // The lowest bulletin that makes a physical reception and names a sales order.
    const std::string bo = scratch().scalar(
        "select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev where "
        "gera_recepcao_fisica = 1 "
        "and sequencial_pedido is not null");
    // The lowest order that is not that bulletin's own order, so it must be refused.
    const std::string otherOrder = scratch().scalar(
        "select min(sequencial_pedido) from quila_ven.boletim_ocorrencia_dev where sequencial_pedido <> "
        "(select "
        "sequencial_pedido from quila_ven.boletim_ocorrencia_dev where id_boletim_ocorrencia_dev = " +
        bo + ")");
    openReturnsTab();
    QApplication::setActiveWindow(screen_.get());
    ui::NumericEdit* order = control<ui::NumericEdit>("Edt_Pedido");
    ui::NumericEdit* bulletin = control<ui::NumericEdit>("Edt_BO");

    type(bulletin, QString::fromStdString(bo));
    // A valid bulletin shows its order in the description.
    EXPECT_TRUE(control<QLabel>("Lbl_DescricaoBO")->text().startsWith(QStringLiteral("Pedido: ")));

    // The refusal warning names both the order and the bulletin, and it is scripted before typing.
    messages_->expectWarning(QStringLiteral("Pedido %1 não pertence ao Boletim de Ocorrência %2.")
                                 .arg(QString::fromStdString(otherOrder), QString::fromStdString(bo)));
    type(order, QString::fromStdString(otherOrder));
    // A refused order leaves no description, and focus stays in the order box.
    EXPECT_TRUE(control<QLabel>("Lbl_DescricaoPedido")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), order);
    // Leaving a box neither closes nor runs the search.
    EXPECT_TRUE(control<Query>("Qr_Bloqueio_Devolucao")->active());

    // Emptying the box and leaving it brings back the "all" text.
    order->clear();
    leave(order);
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoPedido")->text(), QStringLiteral("<Todos>"));
}

TEST_F(ReturnsTabTest, DetailsReleasePartOfAReturnAndTheTabShowsItAnalysed) {
    const long long document = returnLock(freeLabels(2), "2026-12-10 08:00:00");
    openReturnsTab();
    ASSERT_EQ(returns().size(), 1u);

    ModalDriver driver;
    driver.queue(
        [&](QWidget* w) {
            // The dialog needs to be the active window for its inputs to take focus.
            QApplication::setActiveWindow(w);
            auto& d = *static_cast<quality::TF_BloqueioProducaoDetalheDevolucao*>(w);
            ui::GridGroupModel* model = d.Grid_LoteEntrada->groupModel();
            // Checks the first label of the return in the dialog's grid, so only one of its two
            // labels is released.
            ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
            // Sector 20 and motive 12 are filled in before the unlock runs.
            d.Edt_SetorResponsavel->setValue(20);
            d.Edt_MotivoBloqueio->setValue(12);
            d.DBMemo2->setPlainText(QStringLiteral("Uma caixa conforme."));
            d.B_Desbloqueio->click();
        },
        QStringLiteral("F_BloqueioProducaoDetalheDevolucao"));
    // The dialog's unlock asks for this confirmation; answering true lets it write.
    messages_->expectConfirm(QStringLiteral("Confirma o Desbloqueio da(s) Etiqueta(s) selecionada(s)?"),
                             true);
    // Opens the details of the current (only) row; the queued driver takes over once the dialog
    // window appears.
    control<QToolButton>("Spb_DetalhesDevolucaoBloqueio")->click();
    waitForSearch();
    ASSERT_TRUE(driver.ran());

    // Searched again: no longer pending; listed as analysed, partly released.
    EXPECT_TRUE(returns().empty());
    // Button 1 lists the analysed returns.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(1)->click();
    waitForSearch();
    EXPECT_EQ(returns(),
              (std::vector<std::string>{std::to_string(document) + " Analisado / Liberado parcial"}));
}

TEST_F(ReturnsTabTest, UnlockReleasesEveryLabelOfTheCheckedReturns) {
    const long long checked = returnLock(freeLabels(2), "2026-12-10 08:00:00");
    const long long other = returnLock(freeLabels(1), "2026-12-11 08:00:00");
    openReturnsTab();
    ui::GridGroupModel* model = control<ui::DataGrid>("Grid_Devolucao")->groupModel();
    // Checks the first row, the two-label return; the count label then shows its labels with two
    // decimals and a comma.
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDevolucaoSelecionado")->text(), QStringLiteral("2,00"));

    ModalDriver driver;
    driver.queue(
        [](QWidget* w) {
            // qobject_cast gives null on a window of another type; the ASSERT then leaves only the
            // lambda, and driver.ran() is still checked afterwards.
            auto* d = qobject_cast<quality::TF_BloqueioProducaoDetalhe*>(w);
            ASSERT_NE(d, nullptr);
            d->edtSetorResponsavel->setText(QStringLiteral("20"));
            d->edtMotivoBloqueio->setText(QStringLiteral("12"));
            d->Memo_Observacao->setPlainText(QStringLiteral("Devolução conforme."));
            // In this dialog the confirming button is B_Bloquear, even though the confirmation
            // text speaks of unlocking.
            d->B_Bloquear->click();
        },
        QStringLiteral("TF_BloqueioProducaoDetalhe"));
    messages_->expectConfirm(QStringLiteral("Confirma o Desbloqueio do(s) Documento(s) selecionado(s)?"),
                             true);
    control<QToolButton>("B_Desbloquear")->click();
    waitForSearch();
    ASSERT_TRUE(driver.ran());

    // Counts the checked return's labels that are still locked; scalar() returns text, hence the
    // string "0".
    EXPECT_EQ(scratch().scalar(
                  "select count(*) from quila_pcp.lote_entrada le join "
                  "quila_pcp.hist_bloqueio_lote_entrada h using (id_lote_entrada) where le.bloqueado = 1 "
                  "and h.id_bloqueio_lote_entrada = " +
                  std::to_string(checked)),
              "0");
    // Searched again: only the other return is still pending.
    EXPECT_EQ(returns(),
              (std::vector<std::string>{std::to_string(other) + " Pendente de análise / Não liberado"}));
}

TEST_F(ReturnsTabTest, ShownOnlyWhenReturnLocksAreActive) {
    openScreen(2);  // ativa_bloqueio_devolucao = 0
    EXPECT_FALSE(
        control<QTabWidget>("PgC_ControleQualidade")
            ->isTabVisible(
                control<QTabWidget>("PgC_ControleQualidade")->indexOf(control<QWidget>("TbS_Devolucoes"))));
}

TEST_F(ReturnsTabTest, StartsEmptyWithItsInputsDisabled) {
    openScreen(1);
    // Parameter set 1 turns return locks on, so the tab is visible.
    EXPECT_TRUE(
        control<QTabWidget>("PgC_ControleQualidade")
            ->isTabVisible(
                control<QTabWidget>("PgC_ControleQualidade")->indexOf(control<QWidget>("TbS_Devolucoes"))));
    // Id 0 is the pending situation and is checked from the start.
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->checkedId(), 0);
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->button(0)->text(),
              QStringLiteral("Pendente de Análise"));
    // Each of these inputs stays off until its checkbox is ticked or a row is listed.
    for (QWidget* box : {static_cast<QWidget*>(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")),
                         static_cast<QWidget*>(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")),
                         static_cast<QWidget*>(control<QComboBox>("ComboOperadorDevolucao")),
                         static_cast<QWidget*>(control<QLineEdit>("Edt_DocumentoDevolucao")),
                         static_cast<QWidget*>(control<QToolButton>("Spb_DetalhesDevolucaoBloqueio"))}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->isEnabled());
    }
    // No operator is chosen until the document filter is ticked.
    EXPECT_EQ(control<QComboBox>("ComboOperadorDevolucao")->currentIndex(), -1);
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoPedido")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoBO")->text(), QStringLiteral("<Todos>"));
    // The label count is shown with two decimals and the weight with three.
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDevolucaoSelecionado")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(control<QLabel>("Lbl_PesoDevolucaoSelecionado")->text(), QStringLiteral("0,000"));

    const ui::DataGrid& grid = *control<ui::DataGrid>("Grid_Devolucao");
    QStringList shown;
    for (const ui::GridColumn* c : grid.columns()) {
        if (c->isVisible()) {
            shown << c->caption();
        }
    }
    // The first visible column has no caption.
    EXPECT_EQ(shown, (QStringList{QString(),
                                  "Setor",
                                  "Descrição Setor",
                                  "Motivo",
                                  "Descrição Motivo",
                                  "Boletim Ocorrência",
                                  "Documento",
                                  "Situação",
                                  "Resultado",
                                  "Cliente",
                                  "Razão Social",
                                  "Quantidade Etiquetas",
                                  "Peso Etiquetas",
                                  "Data",
                                  "Usuário",
                                  "Observação",
                                  "Nota Devolução",
                                  "Espécie",
                                  "Série",
                                  "Pedido"}));
    // The key column cannot be customised, and the note column opens a memo popup of this size.
    EXPECT_FALSE(grid.column(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"))->isCustomizable());
    EXPECT_EQ(grid.column(QStringLiteral("OBSERVACAO"))->memoPopupSize(), QSize(325, 225));
}

TEST_F(ReturnsTabTest, FiltersSwitchTheirInputs) {
    openScreen(1);
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));
    waitForSearch();

    // Clicking the caption label ticks the period filter just as the checkbox would.
    QTest::mouseClick(control<QLabel>("Label10"), Qt::LeftButton);
    waitForSearch();
    // Today is taken from the database clock, the same clock the tab uses to fill the dates.
    const QDate today =
        QDate::fromString(QString::fromStdString(scratch().scalar("select current_date::text")), Qt::ISODate);
    EXPECT_TRUE(control<QCheckBox>("CkB_Periodo")->isChecked());
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->date(), today);
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")->date(), today);
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")->isEnabled());

    control<QCheckBox>("CkB_DocumentoDevolucao")->click();
    waitForSearch();
    // Ticking the document filter picks "Contendo" as its operator.
    EXPECT_EQ(control<QComboBox>("ComboOperadorDevolucao")->currentText(), QStringLiteral("Contendo"));
    ASSERT_TRUE(control<QLineEdit>("Edt_DocumentoDevolucao")->isEnabled());
    // What is typed turns into upper case as it is typed.
    QTest::keyClicks(control<QLineEdit>("Edt_DocumentoDevolucao"), QStringLiteral("nf-12a"));
    EXPECT_EQ(control<QLineEdit>("Edt_DocumentoDevolucao")->text(), QStringLiteral("NF-12A"));

    // With no company a situation only closes the query: no warning, no search.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(2)->click();
    waitForSearch();
    // Nothing was shown, so the situation click raised no warning.
    EXPECT_EQ(messages_->shown().size(), 0);

    // Clicking this label unticks the document filter, which clears the text and turns the
    // operator off.
    QTest::mouseClick(control<QLabel>("Label16"), Qt::LeftButton);
    waitForSearch();
    EXPECT_TRUE(control<QLineEdit>("Edt_DocumentoDevolucao")->text().isEmpty());
    EXPECT_FALSE(control<QComboBox>("ComboOperadorDevolucao")->isEnabled());
    control<QCheckBox>("CkB_Periodo")->click();
    waitForSearch();
    // Unticking the period blanks the dates as well as disabling them.
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isEnabled());
}

TEST_F(ReturnsTabTest, ClearingFiltersResetsBothTabs) {
    // One document lock, so the documents tab has a row to search and clear.
    lock(freeLabels(1));
    openDocumentsTab(1);
    ASSERT_EQ(listed().size(), 1u);
    control<QCheckBox>("CkB_DataBloqueio")->click();
    waitForSearch();
    control<QCheckBox>("CkB_Documentos")->click();
    waitForSearch();
    control<QLineEdit>("Edt_Documento")->setText(QStringLiteral("DOC"));
    type(control<ui::NumericEdit>("edtSetorResponsavel"), QStringLiteral("10"));
    type(control<ui::NumericEdit>("edtMotivoBloqueio"), QStringLiteral("1"));
    // setChecked does not emit clicked, so this choice is made without running a returns search.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(1)->setChecked(true);
    control<QCheckBox>("CkB_Periodo")->click();
    waitForSearch();
    control<QCheckBox>("CkB_DocumentoDevolucao")->click();
    waitForSearch();
    control<ui::NumericEdit>("Edt_Pedido")->setValue(5);
    control<ui::NumericEdit>("Edt_BO")->setValue(7);
    // The documents tab is current here, so this search opens Qr_Bloqueio_Lote_Entrada.
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    ASSERT_TRUE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    // A single clear resets the filters of both tabs and closes the search.
    control<QToolButton>("B_LimparFiltro")->click();
    waitForSearch();

    EXPECT_FALSE(control<QCheckBox>("CkB_DataBloqueio")->isChecked());
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("CkB_Documentos")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("Edt_Documento")->text().isEmpty());
    EXPECT_FALSE(control<QComboBox>("ComboOperador")->isEnabled());
    EXPECT_EQ(control<ui::NumericEdit>("edtSetorResponsavel")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_SetorResponsavel")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<ui::NumericEdit>("edtMotivoBloqueio")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_MotivoBloqueio")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->checkedId(), 0);
    EXPECT_FALSE(control<QCheckBox>("CkB_Periodo")->isChecked());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("CkB_DocumentoDevolucao")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("Edt_DocumentoDevolucao")->isEnabled());
    EXPECT_EQ(control<ui::NumericEdit>("Edt_Pedido")->value(), 0);
    EXPECT_EQ(control<ui::NumericEdit>("Edt_BO")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoPedido")->text(), QStringLiteral("<Todos>"));
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    // The company stays.
    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(), kCompany);
}

// Not a check: saves the two tabs and the return details as PNG files when QE_DOCTAB_SCREENSHOTS
// names a folder.
TEST_F(ReturnsTabTest, Screenshots) {
    // Images are written only when the variable names a folder; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("QE_DOCTAB_SCREENSHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP();
    }
    // Two document locks for the documents image, plus a return with 2 of 5 labels released and a
    // pending return of 4.
    lock(freeLabels(3), {.numero = "NF-100"});
    lock(freeLabels(2), {.numero = "OS-2001", .data = "2026-12-11 09:30:00"});
    const auto labels = freeLabels(5);
    const long long first = returnLock(labels, "2026-12-09 08:00:00");
    released(first, {labels[0], labels[1]});
    returnLock(freeLabels(4), "2026-12-10 08:00:00");
    openScreen(1);
    // A fixed, non-maximised size keeps every image the same size.
    screen_->setWindowState(Qt::WindowNoState);
    screen_->resize(1366, 768);
    type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();
    control<QToolButton>("SpeedButton3")->click();
    waitForSearch();
    // A short wait lets the widgets repaint before the grab.
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/documentos.png")));
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));
    waitForSearch();
    // Situation 2 lists both returns.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(2)->click();
    waitForSearch();
    control<QToolButton>("SpeedButton7")->click();
    waitForSearch();
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/devolucoes.png")));

    ModalDriver driver;
    driver.queue(
        [&](QWidget* w) {
            // The dialog is resized, grabbed and then rejected, so it closes and nothing is
            // written.
            auto& d = *static_cast<quality::TF_BloqueioProducaoDetalheDevolucao*>(w);
            d.setWindowState(Qt::WindowNoState);
            d.resize(1366, 768);
            d.SpeedButton9->click();
            QTest::qWait(50);
            EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/detalhe-devolucao.png")));
            d.reject();
        },
        QStringLiteral("F_BloqueioProducaoDetalheDevolucao"));
    control<ui::DataGrid>("Grid_Devolucao")->setCurrentRow(1);
    // The details button is turned on by hand so the click opens the dialog whatever state the
    // list left the button in.
    control<QToolButton>("Spb_DetalhesDevolucaoBloqueio")->setEnabled(true);
    control<QToolButton>("Spb_DetalhesDevolucaoBloqueio")->click();
    waitForSearch();
    EXPECT_TRUE(driver.ran());
}

}  // namespace
}  // namespace qe::test
