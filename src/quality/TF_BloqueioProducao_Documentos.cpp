/*
 * Documents tab of the production-lock screen, plus the period and document switches it shares
 * with the returns tab. connectDocumentTabs installs the query hooks, the caption and box
 * handlers, the selection helper and the details button, then wires the returns tab. Before
 * Qr_Bloqueio_Lote_Entrada opens, its hook collects the filter boxes into a DocumentFilter and
 * lets DocumentSearch prepare the query. When a filter is incomplete, the hook warns, focuses the
 * box at fault and throws Abort. After the query opens, the hook enables commands from the first
 * row; after it closes, the hook disables them and zeroes the totals. The sector and reason code
 * boxes are checked on exit against their lookups, and code 0 means every sector or reason.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/BoxEvents.h"
#include "quality/CaptionClick.h"
#include "quality/GridSelection.h"
#include "quality/TF_BloqueioProducaoDetalheDocumento.h"
#include "quality/search/DocumentSearch.h"
#include "quality/search/SectorReasonLookup.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace qe::quality {

namespace {

// The text a code box's description shows when its code is 0, meaning no filter.
const QString kTodos = QStringLiteral("<Todos>");

// Moves focus only when the box is visible and enabled. A box on a hidden tab or a switched-off
// filter is left alone.
void focusWhenPossible(QWidget* box) {
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
    }
}

}  // namespace

void TF_BloqueioProducao::connectDocumentTabs() {
    // The hooks receive the query, but the handlers ignore it because they read the screen's own
    // members.
    Qr_Bloqueio_Lote_Entrada->beforeOpen = [this](Query&) { Qr_Bloqueio_Lote_EntradaBeforeOpen(); };
    Qr_Bloqueio_Lote_Entrada->afterOpen = [this](Query&) { Qr_Bloqueio_Lote_EntradaAfterOpen(); };
    Qr_Bloqueio_Lote_Entrada->afterClose = [this](Query&) { Qr_Bloqueio_Lote_EntradaAfterClose(); };
    Qr_Bloqueio_Devolucao->afterClose = [this](Query&) { Qr_Bloqueio_DevolucaoAfterClose(); };
    // Both document grids share one popup menu.
    Grid_DocumentosBloqueados->setContextMenu(PopupMenuGrid);
    Grid_Devolucao->setContextMenu(PopupMenuGrid);

    ui::connectGuarded(CkB_DataBloqueio, &QCheckBox::clicked, this, [this] { CkB_DataBloqueioClick(); });
    new CaptionClick(Label4, [this] { Label4Click(); });
    ui::connectGuarded(CkB_Documentos, &QCheckBox::clicked, this, [this] { CkB_DocumentosClick(); });
    new CaptionClick(Label13, [this] { Label13Click(); });
    new BoxEvents(Edt_Documento, [this] { Edt_DocumentoExit(); });
    ui::connectGuarded(btnSetorResponsavel, &QToolButton::clicked, this,
                       [this] { btnSetorResponsavelClick(); });
    // Each code box gets an exit handler and a key-down handler. Key-down clicks the search
    // button, so the search runs through the button's own connection.
    new BoxEvents(
        edtSetorResponsavel, [this] { edtSetorResponsavelExit(); }, [this] { edtSetorResponsavelKeyDown(); });
    ui::connectGuarded(btnMotivoBloqueio, &QToolButton::clicked, this, [this] { btnMotivoBloqueioClick(); });
    new BoxEvents(
        edtMotivoBloqueio, [this] { edtMotivoBloqueioExit(); }, [this] { edtMotivoBloqueioKeyDown(); });

    // Works like the returns helper: checked rows are keyed by ID_BLOQUEIO_LOTE_ENTRADA, and label
    // count and weight are summed into the two selection labels.
    selecaoDocumentos_ = std::make_unique<GridSelection>(
        *Grid_DocumentosBloqueados, *Qr_Bloqueio_Lote_Entrada, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"),
        QStringLiteral("QTDE_ETIQUETAS"), QStringLiteral("PESO_ETIQUETAS"), *Lbl_QtdeDocumentoSelecionado,
        *Lbl_PesoDocumentoSelecionado);
    ui::connectGuarded(Grid_DocumentosBloqueados->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { View_DocumentosBloqueadosSELECIONADOPropertiesEditValueChanged(); });
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    ui::connectGuarded(Spb_DetalhesDocumentosBloqueio, &QToolButton::clicked, this,
                       [this] { Spb_DetalhesDocumentosBloqueioClick(); });

    // The returns tab is wired here, so a single call sets up both tabs.
    connectReturnsTab();
}

void TF_BloqueioProducao::showDocumentTabs() {
    for (QWidget* box :
         {static_cast<QWidget*>(Edt_DataBloqueioInicio), static_cast<QWidget*>(Edt_DataBloqueioFinal),
          static_cast<QWidget*>(ComboOperador), static_cast<QWidget*>(Edt_Documento),
          static_cast<QWidget*>(Edt_PeriodoInicio), static_cast<QWidget*>(Edt_PeriodoFinal),
          static_cast<QWidget*>(ComboOperadorDevolucao), static_cast<QWidget*>(Edt_DocumentoDevolucao)}) {
        // Repaints each filter box according to its current state.
        paintByState(box);
    }
    // Details is offered only while the documents query is open and has rows. The returns details
    // button starts disabled.
    Spb_DetalhesDocumentosBloqueio->setEnabled(Qr_Bloqueio_Lote_Entrada->active() &&
                                               !Qr_Bloqueio_Lote_Entrada->isEmpty());
    Spb_DetalhesDevolucaoBloqueio->setEnabled(false);
}

void TF_BloqueioProducao::limparFiltrosDocumentos() {
    // Unchecking through setChecked emits no clicked, so the handlers are called to clear the
    // boxes and close the query.
    if (CkB_DataBloqueio->isChecked()) {
        CkB_DataBloqueio->setChecked(false);
        CkB_DataBloqueioClick();
    }
    if (CkB_Documentos->isChecked()) {
        CkB_Documentos->setChecked(false);
        CkB_DocumentosClick();
    }
    edtSetorResponsavel->clear();
    edtSetorResponsavelExit();
    edtMotivoBloqueio->clear();
    edtMotivoBloqueioExit();
}

// Checking fills both dates with the server's current date and enables them, then focuses the
// start date. Unchecking clears and disables both. Either way both boxes are repainted for their
// new state.
void TF_BloqueioProducao::switchPeriod(QCheckBox* check, ui::MaskedDateEdit* start, ui::MaskedDateEdit* end) {
    if (check->isChecked()) {
        const QDate today = DataHoraServidor().date();
        for (ui::MaskedDateEdit* box : {start, end}) {
            box->setDate(today);
            box->setEnabled(true);
        }
        focusWhenPossible(start);
    } else {
        for (ui::MaskedDateEdit* box : {start, end}) {
            box->clear();
            box->setEnabled(false);
        }
    }
    paintByState(start);
    paintByState(end);
}

// The order matters: the number is cleared first, the operator follows the check box, and the
// number box follows the operator. The operator's index becomes 0 when checked and -1 (no item)
// when unchecked.
void TF_BloqueioProducao::switchDocument(QCheckBox* check, QComboBox* operador, QLineEdit* documento) {
    documento->clear();
    operador->setEnabled(check->isChecked());
    documento->setEnabled(operador->isEnabled());
    operador->setCurrentIndex(check->isChecked() ? 0 : -1);
    paintByState(operador);
    paintByState(documento);
}

void TF_BloqueioProducao::CkB_DataBloqueioClick() {
    switchPeriod(CkB_DataBloqueio, Edt_DataBloqueioInicio, Edt_DataBloqueioFinal);
    Qr_Bloqueio_Lote_Entrada->close();
}

void TF_BloqueioProducao::Label4Click() {
    CkB_DataBloqueio->setChecked(!CkB_DataBloqueio->isChecked());
    CkB_DataBloqueioClick();
}

void TF_BloqueioProducao::CkB_DocumentosClick() {
    switchDocument(CkB_Documentos, ComboOperador, Edt_Documento);
    Qr_Bloqueio_Lote_Entrada->close();
}

void TF_BloqueioProducao::Label13Click() {
    CkB_Documentos->setChecked(!CkB_Documentos->isChecked());
    CkB_DocumentosClick();
}

void TF_BloqueioProducao::Edt_DocumentoExit() {
    if (!Edt_Documento->text().trimmed().isEmpty()) {
        B_LocalizarClick();
    }
}

// Clears the description, warns and focuses the code box. It then throws Abort, so the caller's
// line that would set a description is never reached.
void TF_BloqueioProducao::refuseFilterCode(QWidget* box, QLabel* description, const QString& text) {
    description->clear();
    ui::warning(text);
    focusWhenPossible(box);
    throw Abort();
}

void TF_BloqueioProducao::edtSetorResponsavelExit() {
    const qint64 code = edtSetorResponsavel->value();
    if (code == 0) {
        Lbl_SetorResponsavel->setText(kTodos);
        return;
    }
    // The code is refused when the sector is not found or is inactive; the description is set only
    // when both checks pass.
    const SectorReasonRow sector = lookUpSector(code);
    if (!sector.found) {
        refuseFilterCode(edtSetorResponsavel, Lbl_SetorResponsavel,
                         QStringLiteral("Setor Responsável inválido ou não cadastrado."));
    }
    if (!sector.active) {
        refuseFilterCode(edtSetorResponsavel, Lbl_SetorResponsavel,
                         QStringLiteral("Setor Responsável %1 inativo no sistema.").arg(sector.description));
    }
    Lbl_SetorResponsavel->setText(sector.description);
}

void TF_BloqueioProducao::edtMotivoBloqueioExit() {
    const qint64 code = edtMotivoBloqueio->value();
    if (code == 0) {
        Lbl_MotivoBloqueio->setText(kTodos);
        return;
    }
    const SectorReasonRow reason = lookUpReason(code);
    if (!reason.found) {
        refuseFilterCode(edtMotivoBloqueio, Lbl_MotivoBloqueio,
                         QStringLiteral("Motivo Bloqueio inválido ou não cadastrado."));
    }
    if (!reason.active) {
        refuseFilterCode(edtMotivoBloqueio, Lbl_MotivoBloqueio,
                         QStringLiteral("Motivo Bloqueio %1 inativo no sistema.").arg(reason.description));
    }
    // Only reasons of type "B" may filter locked documents. For example, an active reason of any
    // other type is refused here with its description in the message.
    if (reason.tipo != QLatin1String("B")) {
        refuseFilterCode(
            edtMotivoBloqueio, Lbl_MotivoBloqueio,
            QStringLiteral("Motivo Bloqueio %1 não é do tipo de Bloqueio.").arg(reason.description));
    }
    Lbl_MotivoBloqueio->setText(reason.description);
}

void TF_BloqueioProducao::edtSetorResponsavelKeyDown() {
    // Key-down on the code box runs the same search as the button.
    btnSetorResponsavel->click();
}

void TF_BloqueioProducao::edtMotivoBloqueioKeyDown() {
    btnMotivoBloqueio->click();
}

void TF_BloqueioProducao::btnSetorResponsavelClick() {
    // Focus goes to the code box first, so it is the box focused when the search returns.
    edtSetorResponsavel->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        SqlText(QStringLiteral("PesquisaSetorResponsavel")).text(), 1, 2, 3, pgWordSearch, QString());
    // An empty or null result, as from a search closed without a choice, leaves the code box as it
    // was.
    if (!chosen.isEmptyOrNull()) {
        edtSetorResponsavel->setValue(chosen.toInt64());
        edtSetorResponsavelExit();
    }
}

void TF_BloqueioProducao::btnMotivoBloqueioClick() {
    edtMotivoBloqueio->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        SqlText(QStringLiteral("PesquisaMotivoBloqueio"))
            .operationKind(QStringLiteral("TIPO_OPERACAO"), QLatin1Char('B'))
            .text(),
        1, 2, 3, pgWordSearch, QString());
    if (!chosen.isEmptyOrNull()) {
        edtMotivoBloqueio->setValue(chosen.toInt64());
        edtMotivoBloqueioExit();
    }
}

void TF_BloqueioProducao::Qr_Bloqueio_Lote_EntradaBeforeOpen() {
    DocumentFilter filter;
    // Code 0 in the company, sector or reason box is passed on unchanged; DocumentSearch decides
    // what it means.
    filter.empresa = edtEmpresa->value();
    filter.setor = edtSetorResponsavel->value();
    filter.motivo = edtMotivoBloqueio->value();
    // Dates are taken at the start of their day, with the check box's state passed alongside them.
    filter.dataBloqueio =
        DateRange{CkB_DataBloqueio->isChecked(), Edt_DataBloqueioInicio->date().startOfDay(),
                  Edt_DataBloqueioFinal->date().startOfDay()};
    filter.documento = CkB_Documentos->isChecked();
    filter.operador = ComboOperador->currentText();
    filter.numeroDocumento = Edt_Documento->text();
    filter.ativaBloqueioDevolucao = V_AtivaBloqueioDevolucao;

    // On None the query goes on to open with what prepare set up. Any other value stops here.
    const DocumentSearch::Problem problem = DocumentSearch::prepare(*Qr_Bloqueio_Lote_Entrada, filter);
    if (problem == DocumentSearch::Problem::None) {
        return;
    }
    ui::warning(DocumentSearch::warning(problem, filter));
    // Company missing focuses the company box; a missing start date focuses the start; a missing
    // end date or an end before the start focuses the end. Other problems only warn.
    switch (problem) {
        case DocumentSearch::Problem::CompanyMissing:
            edtEmpresa->setFocus();
            break;
        case DocumentSearch::Problem::StartMissing:
            focusWhenPossible(Edt_DataBloqueioInicio);
            break;
        case DocumentSearch::Problem::EndMissing:
        case DocumentSearch::Problem::EndBeforeStart:
            focusWhenPossible(Edt_DataBloqueioFinal);
            break;
        default:
            break;
    }
    // Abort unwinds out of the hook, so the steps after it are not reached.
    throw Abort();
}

// Runs after every open; an empty result leaves every command disabled except the label query,
// which is always disabled here.
void TF_BloqueioProducao::Qr_Bloqueio_Lote_EntradaAfterOpen() {
    Query& q = *Qr_Bloqueio_Lote_Entrada;
    const bool rows = !q.isEmpty();
    B_ConsultaEtiqueta->setEnabled(false);
    // Judged on the first row (the cursor's place after opening), as the list is ordered by lock date.
    B_Bloquear->setEnabled(rows && !q.fieldByName(QStringLiteral("DATA_DESBLOQUEIO")).isNull());
    B_Desbloquear->setEnabled(rows && !q.fieldByName(QStringLiteral("DATA_BLOQUEIO")).isNull());
    Spb_DetalhesDocumentosBloqueio->setEnabled(rows);
}

void TF_BloqueioProducao::Qr_Bloqueio_Lote_EntradaAfterClose() {
    B_ConsultaEtiqueta->setEnabled(false);
    B_Bloquear->setEnabled(false);
    B_Desbloquear->setEnabled(false);
    Spb_DetalhesDocumentosBloqueio->setEnabled(false);
    selecaoDocumentos_->ZerarTotais();
}

// 1 is the documents grid and 2 is the returns grid. Any other value falls back to the overload
// without a parameter.
void TF_BloqueioProducao::AtualizarTotaisSelecao(int grade) {
    switch (grade) {
        case 1:
            selecaoDocumentos_->AtualizarTotaisSelecao();
            break;
        case 2:
            selecaoDevolucoes_->AtualizarTotaisSelecao();
            break;
        default:
            AtualizarTotaisSelecao();
            break;
    }
}

void TF_BloqueioProducao::View_DocumentosBloqueadosSELECIONADOPropertiesEditValueChanged() {
    AtualizarTotaisSelecao(1);
}

// Converts the int to GridSelection::Modo and passes it through unchanged.
void TF_BloqueioProducao::MarcarDocumentos(int modo) {
    selecaoDocumentos_->Marcar(GridSelection::Modo(modo));
}

// On this tab buttons 1, 2 and 3 invert, unmark all and select all.
void TF_BloqueioProducao::SpeedButton1Click() {
    MarcarDocumentos(GridSelection::Inverter);
}

void TF_BloqueioProducao::SpeedButton2Click() {
    MarcarDocumentos(GridSelection::DesmarcarTodos);
}

void TF_BloqueioProducao::SpeedButton3Click() {
    MarcarDocumentos(GridSelection::SelecionarTodos);
}

void TF_BloqueioProducao::SpeedButton4Click() {
    selecaoDocumentos_->Exportar();
}

// Returns without action when the query is closed or empty, since there is no row to show.
void TF_BloqueioProducao::Spb_DetalhesDocumentosBloqueioClick() {
    Query& q = *Qr_Bloqueio_Lote_Entrada;
    if (!q.active() || q.isEmpty()) {
        return;
    }
    // The focused row, not the checked ones.
    const Variant id = q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).value();
    // The default empty bloquearEmEstoque is passed. An accepted dialog means the document was
    // unlocked, so the search runs again.
    if (TF_BloqueioProducaoDetalheDocumento::showDocument(this, id) == QDialog::Accepted) {
        B_LocalizarClick();
    }
}

}  // namespace qe::quality
