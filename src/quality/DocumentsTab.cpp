/*
 * Builds and runs the tab that lists locked documents. The filters (lock period, responsible
 * sector, lock reason, document number) reach Qr_Bloqueio_Lote_Entrada through its beforeOpen
 * hook, which gathers them with the host's company into a DocumentFilter. afterOpen and afterClose
 * switch the host's commands and the details button, and a GridSelection keeps the totals of the
 * checked rows. Toggling the period or document filter closes the query, so the grid drops rows
 * found with the former filters. FiltrarDocumentos presets the filters and a caption shown with
 * the next search's results.
 */
#include "quality/DocumentsTab.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CaptionClick.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CodeLookup.h"
#include "quality/CompanyBar.h"
#include "quality/FormBuilders.h"
#include "quality/GridSelection.h"
#include "quality/TF_BloqueioProducaoDetalheDocumento.h"
#include "quality/search/DocumentSearch.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/SearchProgress.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace qe::quality {

using build::named;

namespace {

// The caption a sector or reason box shows when it holds no code.
const QString kTodos = QStringLiteral("<Todos>");

}  // namespace

DocumentsTab::DocumentsTab(TabHost& host, QWidget* parent)
    : LockDocumentTab(QStringLiteral("TbS_DocumentosBloqueados"), host, parent) {
    Qr_Bloqueio_Lote_Entrada = new Query(dataBase(), this);
    Qr_Bloqueio_Lote_Entrada->setObjectName(QStringLiteral("Qr_Bloqueio_Lote_Entrada"));
    // The statement text comes from DocumentSearch; its parameters are set in the beforeOpen hook
    // through DocumentSearch::prepare.
    Qr_Bloqueio_Lote_Entrada->setSql(DocumentSearch::queryText());

    auto* layout = new QVBoxLayout(this);
    // Creates Pnl_DadosDocumento, so it must run before the panel is added to the layout.
    buildFilters();
    layout->addWidget(Pnl_DadosDocumento);
    // Stays hidden until a search started by FiltrarDocumentos carries a caption.
    lblOrigemPainel = named(new QLabel, QStringLiteral("lblOrigemPainel"));
    lblOrigemPainel->setWordWrap(true);
    lblOrigemPainel->setVisible(false);
    layout->addWidget(lblOrigemPainel);

    // The first column, the lock id, has no caption; it is the key column handed to GridSelection
    // in connectHandlers.
    Grid_DocumentosBloqueados =
        documentGrid(QStringLiteral("Grid_DocumentosBloqueados"), QStringLiteral("View_DocumentosBloqueados"),
                     Qr_Bloqueio_Lote_Entrada,
                     {
                         {"ID_BLOQUEIO_LOTE_ENTRADA", ""},
                         {"CODIGO_SETOR", "Setor"},
                         {"DESCRICAO_SETOR", "Descrição Setor"},
                         {"CODIGO_MOTIVO_BLOQUEIO", "Motivo"},
                         {"DESCRICAO_MOTIVO", "Descrição Motivo"},
                         {"NUMERO_DOCUMENTO", "Documento"},
                         {"QTDE_ETIQUETAS", "Quantidade Etiquetas"},
                         {"PESO_ETIQUETAS", "Peso Etiquetas"},
                         {"DATA_BLOQUEIO", "Data"},
                         {"USUARIO_BLOQUEIO", "Usuário"},
                         {"OBSERVACAO", "Observação"},
                     },
                     QSize(300, 190));
    Grid_DocumentosBloqueados->setColumnsAutoWidth(true);
    Spb_DetalhesDocumentosBloqueio = build::detailsButton(QStringLiteral("Spb_DetalhesDocumentosBloqueio"));
    // gridArea fills bar with the selection buttons and totals labels it builds from the listed
    // names; they are copied into the members below.
    build::SelectionBar bar;
    QWidget* area = build::gridArea(
        Grid_DocumentosBloqueados, Spb_DetalhesDocumentosBloqueio,
        {QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton1"),
         QStringLiteral("SpeedButton4"), QStringLiteral("Quantidade Etiquetas Selecionadas"),
         QStringLiteral("Lbl_QtdeDocumentoSelecionado"), QStringLiteral("Lbl_PesoDocumentoSelecionado")},
        bar);
    layout->addWidget(area, 1);
    watchSearch(area);
    SpeedButton3 = bar.all;
    SpeedButton2 = bar.none;
    SpeedButton1 = bar.invert;
    SpeedButton4 = bar.exporter;
    Lbl_QtdeDocumentoSelecionado = bar.quantity;
    Lbl_PesoDocumentoSelecionado = bar.weight;

    // This runs last because the handlers use the bar's buttons and labels taken just above.
    connectHandlers();
}

DocumentsTab::~DocumentsTab() {
    // The hooks are cleared before the rest of the tab is torn down, so nothing the query does
    // afterwards can reach this tab's handlers.
    Qr_Bloqueio_Lote_Entrada->beforeOpen = nullptr;
    Qr_Bloqueio_Lote_Entrada->afterOpen = nullptr;
    Qr_Bloqueio_Lote_Entrada->afterClose = nullptr;
    CodeBoxEvents::removeFrom(this);
}

void DocumentsTab::buildFilters() {
    Pnl_DadosDocumento =
        named(new QGroupBox(QStringLiteral("Filtros")), QStringLiteral("Pnl_DadosDocumento"));
    auto* filters = new QGridLayout(Pnl_DadosDocumento);
    CkB_DataBloqueio = named(new QCheckBox, QStringLiteral("CkB_DataBloqueio"));
    Label4 = build::checkCaption(QStringLiteral("Label4"), QStringLiteral("Data Bloqueio"));
    Edt_DataBloqueioInicio = build::dateBox(QStringLiteral("Edt_DataBloqueioInicio"));
    Edt_DataBloqueioFinal = build::dateBox(QStringLiteral("Edt_DataBloqueioFinal"));
    filters->addLayout(periodRow(CkB_DataBloqueio, Label4, Edt_DataBloqueioInicio, Edt_DataBloqueioFinal), 0,
                       0, 1, 4);

    edtSetorResponsavel = build::codeBox(QStringLiteral("edtSetorResponsavel"));
    btnSetorResponsavel = build::searchButton(QStringLiteral("btnSetorResponsavel"));
    Lbl_SetorResponsavel = build::description(QStringLiteral("Lbl_SetorResponsavel"), kTodos, 200);
    build::addCodeRow(filters, 1, 0, QStringLiteral("Setor Responsável"), edtSetorResponsavel,
                      btnSetorResponsavel, Lbl_SetorResponsavel);
    edtMotivoBloqueio = build::codeBox(QStringLiteral("edtMotivoBloqueio"));
    btnMotivoBloqueio = build::searchButton(QStringLiteral("btnMotivoBloqueio"));
    Lbl_MotivoBloqueio = build::description(QStringLiteral("Lbl_MotivoBloqueio"), kTodos, 200);
    build::addCodeRow(filters, 2, 0, QStringLiteral("Motivo Bloqueio"), edtMotivoBloqueio, btnMotivoBloqueio,
                      Lbl_MotivoBloqueio);

    CkB_Documentos = named(new QCheckBox, QStringLiteral("CkB_Documentos"));
    Label13 = build::checkCaption(QStringLiteral("Label13"), QStringLiteral("Número Documento"));
    ComboOperador = build::operatorBox(QStringLiteral("ComboOperador"));
    Edt_Documento = named(new QLineEdit, QStringLiteral("Edt_Documento"));
    Edt_Documento->setMaxLength(100);
    // Starts disabled, matching an unchecked CkB_Documentos; switchDocument is handed it on every
    // click of that box.
    Edt_Documento->setEnabled(false);
    filters->addLayout(documentRow(CkB_Documentos, Label13, ComboOperador, Edt_Documento), 3, 0, 1, 4);
    // Column 4 takes the spare width, so the four filter rows stay packed to the left.
    filters->setColumnStretch(4, 1);
}

void DocumentsTab::connectHandlers() {
    Qr_Bloqueio_Lote_Entrada->beforeOpen = [this](Query&) { Qr_Bloqueio_Lote_EntradaBeforeOpen(); };
    Qr_Bloqueio_Lote_Entrada->afterOpen = [this](Query&) { Qr_Bloqueio_Lote_EntradaAfterOpen(); };
    Qr_Bloqueio_Lote_Entrada->afterClose = [this](Query&) { Qr_Bloqueio_Lote_EntradaAfterClose(); };

    ui::connectGuarded(CkB_DataBloqueio, &QCheckBox::clicked, this, [this] { CkB_DataBloqueioClick(); });
    new CaptionClick(Label4, [this] { Label4Click(); });
    ui::connectGuarded(CkB_Documentos, &QCheckBox::clicked, this, [this] { CkB_DocumentosClick(); });
    new CaptionClick(Label13, [this] { Label13Click(); });
    // There is no F3 handler: leaving the number box only starts a search, through
    // Edt_DocumentoExit.
    new CodeBoxEvents(Edt_Documento, [this] { Edt_DocumentoExit(); });
    ui::connectGuarded(btnSetorResponsavel, &QToolButton::clicked, this,
                       [this] { btnSetorResponsavelClick(); });
    // F3 in a code box clicks its search button, so keyboard and mouse run the same search.
    new CodeBoxEvents(
        edtSetorResponsavel, [this] { edtSetorResponsavelExit(); }, [this] { edtSetorResponsavelKeyDown(); });
    ui::connectGuarded(btnMotivoBloqueio, &QToolButton::clicked, this, [this] { btnMotivoBloqueioClick(); });
    new CodeBoxEvents(
        edtMotivoBloqueio, [this] { edtMotivoBloqueioExit(); }, [this] { edtMotivoBloqueioKeyDown(); });

    // Keyed by the lock id, it sums QTDE_ETIQUETAS and PESO_ETIQUETAS of the checked rows into the
    // two labels.
    selecaoDocumentos_ = std::make_unique<GridSelection>(
        *Grid_DocumentosBloqueados, *Qr_Bloqueio_Lote_Entrada, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"),
        QStringLiteral("QTDE_ETIQUETAS"), QStringLiteral("PESO_ETIQUETAS"), *Lbl_QtdeDocumentoSelecionado,
        *Lbl_PesoDocumentoSelecionado);
    // Every edit of the check column refreshes the totals.
    ui::connectGuarded(Grid_DocumentosBloqueados->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { View_DocumentosBloqueadosSELECIONADOPropertiesEditValueChanged(); });
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    ui::connectGuarded(Spb_DetalhesDocumentosBloqueio, &QToolButton::clicked, this,
                       [this] { Spb_DetalhesDocumentosBloqueioClick(); });
}

void DocumentsTab::setGridMenu(QMenu* menu) {
    Grid_DocumentosBloqueados->setContextMenu(menu);
}

void DocumentsTab::FormShow() {
    for (QWidget* box :
         {static_cast<QWidget*>(Edt_DataBloqueioInicio), static_cast<QWidget*>(Edt_DataBloqueioFinal),
          static_cast<QWidget*>(ComboOperador), static_cast<QWidget*>(Edt_Documento)}) {
        // Each filter box is painted to match its current state when the tab is shown.
        paintByState(box);
    }
    // Enabled only for an open query with rows, the same rule the afterOpen hook applies.
    Spb_DetalhesDocumentosBloqueio->setEnabled(Qr_Bloqueio_Lote_Entrada->active() &&
                                               !Qr_Bloqueio_Lote_Entrada->isEmpty());
}

void DocumentsTab::Localizar() {
    search_->run(*Qr_Bloqueio_Lote_Entrada);
}

void DocumentsTab::LimparFiltros() {
    // setChecked does not emit clicked, so the click handler is called by hand to switch the boxes
    // and close the query.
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

void DocumentsTab::FiltrarDocumentos(const DocumentsRequest& request) {
    LimparFiltros();
    // The next beforeOpen consumes this caption: it shows it once and empties it.
    painelPendente_ = request.painel;
    // Sector and reason are written with the request's descriptions and are not checked again; a
    // zero leaves the box as LimparFiltros emptied it.
    if (request.setor != 0) {
        edtSetorResponsavel->setValue(request.setor);
        Lbl_SetorResponsavel->setText(request.descricaoSetor);
    }
    if (request.motivo != 0) {
        edtMotivoBloqueio->setValue(request.motivo);
        Lbl_MotivoBloqueio->setText(request.descricaoMotivo);
    }
    // The period is used only when the request's start is valid; the box is checked and its
    // handler run before the dates are set.
    if (request.inicio.isValid()) {
        CkB_DataBloqueio->setChecked(true);
        CkB_DataBloqueioClick();
        Edt_DataBloqueioInicio->setDate(request.inicio);
        Edt_DataBloqueioFinal->setDate(request.fim);
    }
    // Closing the query leaves the grid empty until the next search, which reads the new filters.
    Qr_Bloqueio_Lote_Entrada->close();
}

void DocumentsTab::CkB_DataBloqueioClick() {
    switchPeriod(CkB_DataBloqueio, Edt_DataBloqueioInicio, Edt_DataBloqueioFinal);
    // Rows found with the former filters are dropped; afterClose disables the commands and zeroes
    // the totals.
    Qr_Bloqueio_Lote_Entrada->close();
}

void DocumentsTab::Label4Click() {
    // A click on the caption toggles the box and runs the same handler as a click on the box
    // itself.
    CkB_DataBloqueio->setChecked(!CkB_DataBloqueio->isChecked());
    CkB_DataBloqueioClick();
}

void DocumentsTab::CkB_DocumentosClick() {
    switchDocument(CkB_Documentos, ComboOperador, Edt_Documento);
    Qr_Bloqueio_Lote_Entrada->close();
}

void DocumentsTab::Label13Click() {
    CkB_Documentos->setChecked(!CkB_Documentos->isChecked());
    CkB_DocumentosClick();
}

void DocumentsTab::Edt_DocumentoExit() {
    // Leaving the number box with text in it searches at once; leaving it blank does nothing.
    if (!Edt_Documento->text().trimmed().isEmpty()) {
        host_.B_LocalizarClick();
    }
}

void DocumentsTab::edtSetorResponsavelExit() {
    checkSectorCode(edtSetorResponsavel, Lbl_SetorResponsavel, kTodos);
}

void DocumentsTab::edtMotivoBloqueioExit() {
    // 'B' means only reasons of the lock kind are accepted.
    checkReasonCode(edtMotivoBloqueio, Lbl_MotivoBloqueio, kTodos, QStringLiteral("Motivo Bloqueio"), u'B');
}

void DocumentsTab::edtSetorResponsavelKeyDown() {
    btnSetorResponsavel->click();
}

void DocumentsTab::edtMotivoBloqueioKeyDown() {
    btnMotivoBloqueio->click();
}

void DocumentsTab::btnSetorResponsavelClick() {
    // The box takes the focus first, so the search dialog taking the focus leaves the check to the
    // direct call below.
    edtSetorResponsavel->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(
        SqlText(QStringLiteral("PesquisaSetorResponsavel")).text(), 1, 2, 3, pgWordSearch, QString());
    // A cancelled search changes nothing; a choice is written and checked at once, since the focus
    // stays in the box and no exit follows.
    if (!chosen.isEmptyOrNull()) {
        edtSetorResponsavel->setValue(chosen.toInt64());
        edtSetorResponsavelExit();
    }
}

void DocumentsTab::btnMotivoBloqueioClick() {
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

void DocumentsTab::Qr_Bloqueio_Lote_EntradaBeforeOpen() {
    // The overview's word holds for the search it asked for, not for the next one.
    lblOrigemPainel->setText(std::exchange(painelPendente_, QString()));
    lblOrigemPainel->setVisible(!lblOrigemPainel->text().isEmpty());
    // The filter is gathered at every open, so each search uses what the boxes hold at that
    // moment, including the company on the host's bar.
    DocumentFilter filter;
    filter.empresa = host_.company().value();
    filter.setor = edtSetorResponsavel->value();
    filter.motivo = edtMotivoBloqueio->value();
    // Both dates are taken at the start of their day; the range also carries whether the period
    // box is checked.
    filter.dataBloqueio =
        DateRange{CkB_DataBloqueio->isChecked(), Edt_DataBloqueioInicio->date().startOfDay(),
                  Edt_DataBloqueioFinal->date().startOfDay()};
    filter.documento = CkB_Documentos->isChecked();
    filter.operador = ComboOperador->currentText();
    filter.numeroDocumento = Edt_Documento->text();
    filter.ativaBloqueioDevolucao = host_.session().ativaBloqueioDevolucao;

    // prepare applies the filter to the query, or instead reports a problem when the filters
    // cannot be used.
    const DocumentSearch::Problem problem = DocumentSearch::prepare(*Qr_Bloqueio_Lote_Entrada, filter);
    if (problem == DocumentSearch::Problem::None) {
        return;
    }
    // A problem becomes its warning and is refused; the date boxes are passed along with it.
    refuseSearch(problem, DocumentSearch::warning(problem, filter), Edt_DataBloqueioInicio,
                 Edt_DataBloqueioFinal);
}

void DocumentsTab::Qr_Bloqueio_Lote_EntradaAfterOpen() {
    Query& q = *Qr_Bloqueio_Lote_Entrada;
    const bool rows = !q.isEmpty();
    // The label inquiry stays off for this tab, whether rows came back or not.
    enableLabelInquiry(false);
    // Judged on the first row (the cursor's place after opening), as the list is ordered by lock date.
    enableLockCommands(rows && !q.fieldByName(QStringLiteral("DATA_DESBLOQUEIO")).isNull(),
                       rows && !q.fieldByName(QStringLiteral("DATA_BLOQUEIO")).isNull());
    Spb_DetalhesDocumentosBloqueio->setEnabled(rows);
}

void DocumentsTab::Qr_Bloqueio_Lote_EntradaAfterClose() {
    enableLabelInquiry(false);
    enableLockCommands(false, false);
    Spb_DetalhesDocumentosBloqueio->setEnabled(false);
    // The totals go back to zero, since no rows remain to be checked.
    selecaoDocumentos_->ZerarTotais();
}

void DocumentsTab::View_DocumentosBloqueadosSELECIONADOPropertiesEditValueChanged() {
    selecaoDocumentos_->AtualizarTotaisSelecao();
}

void DocumentsTab::MarcarDocumentos(int modo) {
    // modo is one of GridSelection's modes, passed as an int by the buttons below.
    selecaoDocumentos_->Marcar(GridSelection::Modo(modo));
}

void DocumentsTab::SpeedButton1Click() {
    MarcarDocumentos(GridSelection::Inverter);
}

void DocumentsTab::SpeedButton2Click() {
    MarcarDocumentos(GridSelection::DesmarcarTodos);
}

void DocumentsTab::SpeedButton3Click() {
    MarcarDocumentos(GridSelection::SelecionarTodos);
}

void DocumentsTab::SpeedButton4Click() {
    selecaoDocumentos_->Exportar();
}

void DocumentsTab::Spb_DetalhesDocumentosBloqueioClick() {
    Query& q = *Qr_Bloqueio_Lote_Entrada;
    // Without an open query with rows there is no focused lock to show.
    if (!q.active() || q.isEmpty()) {
        return;
    }
    // The focused row, not the checked ones.
    const Variant id = q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).value();
    // The dialog receives the host's stock lock as a callback for the label numbers it hands over.
    const auto bloquearEmEstoque = [this](const QStringList& numeros) { host_.bloquearEmEstoque(numeros); };
    if (TF_BloqueioProducaoDetalheDocumento::showDocument(window(), id, bloquearEmEstoque) ==
        QDialog::Accepted) {
        // An accepted dialog triggers a new search, so the list shows what the dialog changed.
        host_.B_LocalizarClick();
    }
}

}  // namespace qe::quality
