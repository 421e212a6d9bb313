/*
 * Exercises the locked-documents tab of the quality screen against the database. Each case creates
 * its own lock documents through the fixture, opens the tab for a session company, and reads what
 * was listed through listed(), the keys of Qr_Bloqueio_Lote_Entrada in display order. The cases
 * cover when a search may run (company, date range, document text), which documents and labels
 * count, the code boxes' checks, the tool bar that follows the query's state, the marking totals
 * and the round trip through the details dialog. Most interactions are followed by waitForSearch()
 * before the query or labels are read.
 */
#include "DocumentTabFixture.h"

#include "quality/TF_BloqueioProducaoDetalheDocumento.h"
#include "support/ui/ModalDriver.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumberFormat.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridGroupModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

using Screen = quality::TF_BloqueioProducao;

// Empty subclass, so these cases form their own suite on the shared fixture.
class DocumentsTabTest : public DocumentTabFixture {};

// Company 0 blocks every search: activating the tab runs none without a word, and an explicit
// search warns and lists nothing.
TEST_F(DocumentsTabTest, CompanyZeroSearchesNothing) {
    lock(freeLabels(1));
    // openScreen without typing a company, unlike openDocumentsTab, leaves the company box at
    // zero.
    openScreen();

    // Given no company, when the tab becomes active, then no search runs and no box shows.
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();
    // No message at all here, unlike the explicit search below, which warns.
    EXPECT_EQ(messages_->shown().size(), 0);
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    // When the user searches anyway, the company is asked for and nothing is listed.
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
    EXPECT_EQ(control<ui::DataGrid>("Grid_DocumentosBloqueados")->displayedRowCount(), 0);
    // The marked-labels total uses a comma as the decimal mark, so zero reads 0,00.
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("0,00"));
}

// Three documents: one with a cancelled label among three, one whose only label is cancelled, and
// one already unlocked. Only the first is listed, and its totals count its two live labels.
TEST_F(DocumentsTabTest, CountsOnlyLiveLabelsOfOpenDocuments) {
    const std::vector<long long> labels = freeLabels(3);
    const long long mixed = lock(labels, {.numero = "MISTO"});
    scratch().exec("update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = " +
                   std::to_string(labels[2]));
    const std::vector<long long> gone = freeLabels(1);
    lock(gone, {.numero = "CANCELADO"});
    scratch().exec("update quila_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = " +
                   std::to_string(gone[0]));
    const long long unlocked = lock(freeLabels(1), {.numero = "LIBERADO"});
    scratch().exec(
        "update quila_pcp.bloqueio_lote_entrada set data_desbloqueio = now() "
        "where id_bloqueio_lote_entrada = " +
        std::to_string(unlocked));

    openDocumentsTab();

    // The document with no live label and the unlocked one are both left out.
    ASSERT_EQ(listed(), std::vector<qint64>{mixed});
    Query& q = *control<Query>("Qr_Bloqueio_Lote_Entrada");
    // 2, not 3, because the cancelled label drops out of the count.
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTDE_ETIQUETAS")).asInteger(), 2);
    const double weight =
        std::stod(scratch().scalar("select sum(peso) from quila_pcp.lote_entrada where id_lote_entrada in (" +
                                   list({labels[0], labels[1]}) + ")"));
    // The weight is compared with the database sum of the two live labels only, within 1e-6.
    EXPECT_NEAR(q.fieldByName(QStringLiteral("PESO_ETIQUETAS")).asFloat(), weight, 1e-6);
}

// With the return-lock parameter on, documents tied to a B.O. belong to the returns tab.
TEST_F(DocumentsTabTest, ReturnLocksHiddenWhenTheParameterIsOn) {
    // Both documents are in the test company; only the session company passed to openDocumentsTab
    // differs between this case and the next.
    const long long production = lock(freeLabels(1), {.numero = "PRODUCAO"});
    lock(freeLabels(1), {.numero = "DEVOLUCAO", .devolucao = true});
    openDocumentsTab(1);  // ativa_bloqueio_devolucao = 1
    EXPECT_EQ(listed(), std::vector<qint64>{production});
}

TEST_F(DocumentsTabTest, ReturnLocksListedWhenTheParameterIsOff) {
    // Dates a day apart fix the listing order, so the expected vector can be compared in order.
    const long long production = lock(freeLabels(1), {.numero = "PRODUCAO", .data = "2026-12-10 08:00:00"});
    const long long devolucao =
        lock(freeLabels(1), {.numero = "DEVOLUCAO", .data = "2026-12-11 08:00:00", .devolucao = true});
    openDocumentsTab(2);  // ativa_bloqueio_devolucao = 0
    EXPECT_EQ(listed(), (std::vector<qint64>{production, devolucao}));
}

// Documents at today's first and last second and at yesterday's last second test both ends of a
// one-day range.
TEST_F(DocumentsTabTest, DateFilterStartsAtTodayAndChecksTheRange) {
    // Today comes from the server, so it agrees with the date the screen fills in and with the
    // stored lock times.
    const std::string today = scratch().scalar("select to_char(current_date, 'YYYY-MM-DD')");
    const long long midnight = lock(freeLabels(1), {.numero = "HOJE-0", .data = today + " 00:00:00"});
    const long long evening = lock(freeLabels(1), {.numero = "HOJE-23", .data = today + " 23:59:59"});
    const std::string yesterday = scratch().scalar("select to_char(current_date - 1, 'YYYY-MM-DD')");
    lock(freeLabels(1), {.numero = "ONTEM", .data = yesterday + " 23:59:59"});
    openDocumentsTab();
    // Without the date filter all three are listed.
    ASSERT_EQ(listed().size(), 3u);

    // Checking the box fills both dates with the server's date and closes the list.
    control<QCheckBox>("CkB_DataBloqueio")->click();
    waitForSearch();
    const QDate server = QDate::fromString(QString::fromStdString(today), Qt::ISODate);
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->date(), server);
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_DataBloqueioFinal")->date(), server);
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isEnabled());
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    // Equal dates pass; the final day counts up to its last second.
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    // Today's 23:59:59 is kept and yesterday's left out, so the range starts at midnight of the
    // first day and ends at the last second of the final day.
    EXPECT_EQ(listed(), (std::vector<qint64>{midnight, evening}));

    struct Case {
        QDate start, end;
        QString warning;
    };
    // Each refusal spoils one date and keeps the other valid; QDate() stands for a cleared box.
    const Case refused[] = {
        {QDate(), server,
         QStringLiteral("ATENÇÃO! É necessário informar a Data Bloqueio Inicial. Por favor verifique.")},
        {server, QDate(),
         QStringLiteral("ATENÇÃO! É necessário informar a Data Bloqueio Final. Por favor verifique.")},
        {server.addDays(1), server,
         QStringLiteral(
             "ATENÇÃO! A Data Bloqueio Final deverá ser maior ou igual a Data Bloqueio Inicial. Por favor "
             "verifique.")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.warning.toStdString());
        // A conditional over two void calls chooses between setting the date and clearing the box.
        c.start.isValid() ? control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->setDate(c.start)
                          : control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->clear();
        c.end.isValid() ? control<ui::MaskedDateEdit>("Edt_DataBloqueioFinal")->setDate(c.end)
                        : control<ui::MaskedDateEdit>("Edt_DataBloqueioFinal")->clear();
        messages_->expectWarning(c.warning);
        control<QToolButton>("B_Localizar")->click();
        waitForSearch();
        // A refused range never opens the query.
        EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
    }

    // Unchecking clears and disables both boxes.
    QTest::mouseClick(control<QLabel>("Label4"), Qt::LeftButton);
    waitForSearch();
    // Label4 works as the check box's caption: clicking it unchecked the filter.
    EXPECT_FALSE(control<QCheckBox>("CkB_DataBloqueio")->isChecked());
    // Each of the two states is asserted on one box only: start blank, final disabled.
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_DataBloqueioFinal")->isEnabled());
}

// Checking the document filter selects 'Contendo'; a blank text is refused with the operator
// named, and each operator matches NF-100 and OS-1001 differently.
TEST_F(DocumentsTabTest, DocumentFilterNeedsATextAndMatchesByOperator) {
    const long long first = lock(freeLabels(1), {.numero = "NF-100", .data = "2026-12-10 08:00:00"});
    const long long second = lock(freeLabels(1), {.numero = "OS-1001", .data = "2026-12-11 08:00:00"});
    openDocumentsTab();

    control<QCheckBox>("CkB_Documentos")->click();
    waitForSearch();
    EXPECT_EQ(control<QComboBox>("ComboOperador")->currentText(), QStringLiteral("Contendo"));
    EXPECT_TRUE(control<QLineEdit>("Edt_Documento")->isEnabled());

    // Blank or only spaces: the operator's name in the message, nothing listed.
    control<QLineEdit>("Edt_Documento")->setText(QStringLiteral("   "));
    messages_->expectWarning(
        QStringLiteral("Atenção! Favor informar o documento para a opção \"Contendo\"."));
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    struct Case {
        const char* operador;
        const char* text;
        std::vector<qint64> expected;
    };
    // 'Contendo' finds 100 inside both numbers, 'Iniciado' only the prefix OS, 'Finalizado' only
    // NF-100 because OS-1001 ends in 001, and '=' needs the whole number, so NF-10 matches none.
    const Case cases[] = {
        {"Contendo", "100", {first, second}},
        {"Iniciado", "OS", {second}},
        {"Finalizado", "100", {first}},
        {"=", "NF-10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operador);
        // setCurrentText picks the operator by the text it shows.
        control<QComboBox>("ComboOperador")->setCurrentText(QString::fromLatin1(c.operador));
        // Leaving the box with text searches at once.
        type(control<QLineEdit>("Edt_Documento"), QString::fromLatin1(c.text));
        EXPECT_TRUE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
        EXPECT_EQ(listed(), c.expected);
    }

    // Unchecking empties and disables the document inputs and closes the list.
    QTest::mouseClick(control<QLabel>("Label13"), Qt::LeftButton);
    waitForSearch();
    // Label13 toggles the document check box; unchecking leaves the combo with no item (index -1),
    // not back at 'Contendo'.
    EXPECT_EQ(control<QComboBox>("ComboOperador")->currentIndex(), -1);
    EXPECT_FALSE(control<QComboBox>("ComboOperador")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("Edt_Documento")->text().isEmpty());
    EXPECT_FALSE(control<QLineEdit>("Edt_Documento")->isEnabled());
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
}

TEST_F(DocumentsTabTest, SectorAndReasonBoxesCheckTheirCodes) {
    openScreen();
    struct Case {
        const char* box;
        const char* code;
        QString warning;  // empty: accepted
        QString caption;
    };
    // Reason 11 is refused here as not of the lock type, the reverse of the details dialog, where
    // a lock-type reason is refused.
    const Case cases[] = {
        {"edtSetorResponsavel", "20", {}, QStringLiteral("Produção")},
        {"edtSetorResponsavel", "0", {}, QStringLiteral("<Todos>")},
        {"edtSetorResponsavel", "99", QStringLiteral("Setor Responsável inválido ou não cadastrado."), {}},
        {"edtSetorResponsavel",
         "60",
         QStringLiteral("Setor Responsável Controle de Pragas (desativado) inativo no sistema."),
         {}},
        {"edtMotivoBloqueio", "2", {}, QStringLiteral("Embalagem danificada")},
        {"edtMotivoBloqueio", "", {}, QStringLiteral("<Todos>")},
        {"edtMotivoBloqueio", "99", QStringLiteral("Motivo Bloqueio inválido ou não cadastrado."), {}},
        {"edtMotivoBloqueio",
         "5",
         QStringLiteral("Motivo Bloqueio Rotulagem incorreta (desativado) inativo no sistema."),
         {}},
        {"edtMotivoBloqueio",
         "11",
         QStringLiteral("Motivo Bloqueio Produto conforme após análise não é do tipo de Bloqueio."),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.code);
        const bool sector = QString::fromLatin1(c.box) == QStringLiteral("edtSetorResponsavel");
        QLabel* caption =
            sector ? control<QLabel>("Lbl_SetorResponsavel") : control<QLabel>("Lbl_MotivoBloqueio");
        // Seeding 'anterior' shows whether the check rewrote the caption; refused codes are
        // expected to leave it empty.
        caption->setText(QStringLiteral("anterior"));
        if (!c.warning.isEmpty()) {
            messages_->expectWarning(c.warning);
        }
        // type() enters the code and leaves the box, and that exit runs the check this loop
        // inspects.
        type(sector ? static_cast<QWidget*>(control<ui::NumericEdit>("edtSetorResponsavel"))
                    : control<ui::NumericEdit>("edtMotivoBloqueio"),
             QString::fromLatin1(c.code));
        // Zero pending means the queued warning was shown.
        EXPECT_EQ(messages_->pending(), 0);
        EXPECT_EQ(caption->text(), c.caption);
    }
}

// Tool bar buttons follow the query: an open query with rows enables unlock and details, closing
// it disables them, and an open but empty result keeps them disabled.
TEST_F(DocumentsTabTest, ToolBarFollowsTheQuery) {
    lock(freeLabels(1));
    openDocumentsTab();
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_TRUE(control<QToolButton>("B_Desbloquear")->isEnabled());
    // Lock and label lookup stay disabled on this tab even with a row listed.
    EXPECT_FALSE(control<QToolButton>("B_Bloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_ConsultaEtiqueta")->isEnabled());
    EXPECT_TRUE(control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->isEnabled());

    // Closing (here by the document check box) disables everything again.
    control<QCheckBox>("CkB_Documentos")->click();
    waitForSearch();
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_Bloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->isEnabled());

    // An empty result leaves both commands disabled.
    control<QComboBox>("ComboOperador")->setCurrentText(QStringLiteral("="));
    // '=' with a number no document has opens the query with no rows.
    type(control<QLineEdit>("Edt_Documento"), QStringLiteral("NENHUM"));
    ASSERT_TRUE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->isEnabled());
}

// Marks documents through the grid and the three mark buttons; the totals count labels, not
// documents, so marking the first document, which has two labels, reads 2,00.
TEST_F(DocumentsTabTest, MarkedDocumentsAddUpTheirLabels) {
    lock(freeLabels(2), {.numero = "A", .data = "2026-12-10 08:00:00"});
    lock(freeLabels(1), {.numero = "B", .data = "2026-12-11 08:00:00"});
    lock(freeLabels(1), {.numero = "C", .data = "2026-12-12 08:00:00"});
    openDocumentsTab();
    ASSERT_EQ(listed().size(), 3u);
    // Sums the label weights of company 90's documents, joining through the history rows that tie
    // each label to its document.
    const double weight = std::stod(scratch().scalar(
        "select sum(le.peso) from quila_pcp.lote_entrada le join quila_pcp.hist_bloqueio_lote_entrada h "
        "using (id_lote_entrada) join quila_pcp.bloqueio_lote_entrada b using (id_bloqueio_lote_entrada) "
        "where b.codigo_empresa = 90"));

    // One mark clicked in the grid updates both totals at once.
    ui::GridGroupModel* model = control<ui::DataGrid>("Grid_DocumentosBloqueados")->groupModel();
    // setData on the group model, as a click on the check cell would do, must succeed and update
    // the totals with no search.
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("2,00"));

    // SpeedButton3 marks every row: 2+1+1 labels give 4,00, and the weight matches the database
    // sum in the screen's number format.
    control<QToolButton>("SpeedButton3")->click();
    waitForSearch();
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("4,00"));
    EXPECT_EQ(control<QLabel>("Lbl_PesoDocumentoSelecionado")->text(),
              ui::formatNumber(weight, QStringLiteral("###,###,##0.000")));

    control<QToolButton>("SpeedButton1")->click();  // invert: none left
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("0,00"));
    control<QToolButton>("SpeedButton1")->click();  // invert: all three back
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("4,00"));
    // SpeedButton2 clears every mark and resets both totals.
    control<QToolButton>("SpeedButton2")->click();
    waitForSearch();
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(control<QLabel>("Lbl_PesoDocumentoSelecionado")->text(), QStringLiteral("0,000"));
}

// With one label each, three marked documents count three labels, and a fresh search drops every
// mark.
TEST_F(DocumentsTabTest, ThreeMarkedSingleLabelDocumentsCountThree) {
    for (const char* numero : {"A", "B", "C"}) {
        lock(freeLabels(1), {.numero = numero});
    }
    openDocumentsTab();
    control<QToolButton>("SpeedButton3")->click();
    waitForSearch();
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("3,00"));
    // A new search starts unmarked.
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDocumentoSelecionado")->text(), QStringLiteral("0,00"));
}

// Details follow the focused row, not the checked one, and an accepted unlock triggers a new
// search.
TEST_F(DocumentsTabTest, DetailsOpenTheFocusedRowAndSearchAgainAfterAnUnlock) {
    const long long first = lock(freeLabels(1), {.numero = "A", .data = "2026-12-10 08:00:00"});
    const long long second = lock(freeLabels(2), {.numero = "B", .data = "2026-12-11 08:00:00"});
    openDocumentsTab();
    ASSERT_EQ(listed(), (std::vector<qint64>{first, second}));
    // The first row checked, the second focused: the focused one is shown.
    control<Query>("Qr_Bloqueio_Lote_Entrada")
        ->setValue(0, control<Query>("Qr_Bloqueio_Lote_Entrada")->fieldIndex(QStringLiteral("SELECIONADO")),
                   Variant::int32(1));
    control<ui::DataGrid>("Grid_DocumentosBloqueados")->setCurrentRow(1);

    ModalDriver driver;
    qint64 shown = 0;
    driver.queue(
        [&](QWidget* w) {
            QApplication::setActiveWindow(w);
            auto& d = *static_cast<quality::TF_BloqueioProducaoDetalheDocumento*>(w);
            // The key shown is read from the parameter the dialog's history query was opened with.
            shown = d.Qr_HistBloqueioLoteEntrada->paramByName(QStringLiteral("id_bloqueio_lote_entrada"))
                        .value()
                        .toInt64();
            // Codes 10 and 11 and a report over ten characters pass every check, so the click
            // unlocks and closes the dialog.
            d.Edt_SetorResponsavel->setValue(10);
            d.Edt_MotivoBloqueio->setValue(11);
            d.DBMemo2->setPlainText(QStringLiteral("Produto reanalisado e conforme."));
            d.B_Desbloqueio->click();
        },
        QStringLiteral("F_BloqueioProducaoDetalheDocumento"));
    control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->click();
    // Waits for the search that follows the accepted unlock before the list is read.
    waitForSearch();
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(shown, second);
    // The search ran again: the unlocked document is gone.
    EXPECT_EQ(listed(), std::vector<qint64>{first});
}

// A rejected details dialog triggers no search, so the list and its marks stay as they were.
TEST_F(DocumentsTabTest, ClosingTheDetailsWithoutUnlockKeepsTheList) {
    const long long only = lock(freeLabels(1));
    openDocumentsTab();
    control<Query>("Qr_Bloqueio_Lote_Entrada")
        ->setValue(0, control<Query>("Qr_Bloqueio_Lote_Entrada")->fieldIndex(QStringLiteral("SELECIONADO")),
                   Variant::int32(1));
    ModalDriver driver;
    // The dialog is rejected at once, untouched.
    driver.queue([](QWidget* w) { static_cast<QDialog*>(w)->reject(); },
                 QStringLiteral("F_BloqueioProducaoDetalheDocumento"));
    control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->click();
    waitForSearch();
    ASSERT_TRUE(driver.ran());
    // No new search: the mark survives.
    EXPECT_EQ(listed(), std::vector<qint64>{only});
    // The mark still on the row shows the query was not reopened, since a new search starts
    // unmarked, as the three-document case shows.
    EXPECT_EQ(
        control<Query>("Qr_Bloqueio_Lote_Entrada")->fieldByName(QStringLiteral("SELECIONADO")).asInteger(),
        1);
}

// Checks the visible captions in order, the hidden key column, the observation column's popup
// size, the check column and the footer.
TEST_F(DocumentsTabTest, GridShowsTheDocumentColumns) {
    openScreen();
    const ui::DataGrid& grid = *control<ui::DataGrid>("Grid_DocumentosBloqueados");
    QStringList shown;
    // Only visible columns are collected, in the grid's column order.
    for (const ui::GridColumn* c : grid.columns()) {
        if (c->isVisible()) {
            shown << c->caption();
        }
    }
    EXPECT_EQ(shown,
              (QStringList{QString(), "Setor", "Descrição Setor", "Motivo", "Descrição Motivo", "Documento",
                           "Quantidade Etiquetas", "Peso Etiquetas", "Data", "Usuário", "Observação"}));
    const ui::GridColumn* key = grid.column(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    EXPECT_FALSE(key->isVisible());
    // The key column is kept out of customisation as well as hidden.
    EXPECT_FALSE(key->isCustomizable());
    EXPECT_EQ(grid.column(QStringLiteral("OBSERVACAO"))->memoPopupSize(), QSize(300, 190));
    EXPECT_TRUE(grid.column(QStringLiteral("SELECIONADO"))->isCheckColumn());
    EXPECT_TRUE(grid.isFooterVisible());
}

}  // namespace
}  // namespace qe::test
