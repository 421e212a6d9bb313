#include "quality/TF_BloqueioProducao.h"

#include "quality/BoxEvents.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/GridSelection.h"
#include "quality/search/LabelSearch.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::quality {

TF_BloqueioProducao::TF_BloqueioProducao(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_BloqueioProducao"));
    setWindowTitle(QStringLiteral("Controle de Qualidade"));

    Q_Linha = new Query(dataBase(), this);
    Q_Linha->setObjectName(QStringLiteral("Q_Linha"));
    Q_Linha->setSql(sqlText(QStringLiteral("Q_Linha")));
    Q_Linha->afterScroll = [this](Query& q) {
        empresaCorrente = quint32(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    };

    Q_LoteEntrada = new Query(dataBase(), this);
    Q_LoteEntrada->setObjectName(QStringLiteral("Q_LoteEntrada"));
    Q_LoteEntrada->setSql(LabelSearch::queryText());
    Q_LoteEntrada->afterOpen = [this](Query&) { Q_LoteEntradaAfterOpen(); };
    Q_LoteEntrada->afterScroll = [this](Query&) { Q_LoteEntradaAfterScroll(); };
    Q_LoteEntrada->afterClose = [this](Query&) { Q_LoteEntradaAfterClose(); };

    buildToolBar();
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildCompanyBar());

    PgC_ControleQualidade = new QTabWidget(clientArea());
    PgC_ControleQualidade->setObjectName(QStringLiteral("PgC_ControleQualidade"));
    TbS_Etiquetas = buildLabelTab();
    PgC_ControleQualidade->addTab(TbS_Etiquetas, QStringLiteral("Etiquetas"));
    TbS_DocumentosBloqueados = buildDocumentsTab();
    PgC_ControleQualidade->addTab(TbS_DocumentosBloqueados, QStringLiteral("Documentos Bloqueados"));
    TbS_Devolucoes = buildReturnsTab();
    PgC_ControleQualidade->addTab(TbS_Devolucoes, QStringLiteral("Devoluções"));
    layout->addWidget(PgC_ControleQualidade, 1);

    // The grids' context menu: its single item has no action of its own.
    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupMenuGrid->addAction(QStringLiteral("Ativar Filtros Dinâmicos"))
        ->setObjectName(QStringLiteral("AtivarFiltrosDinamicos1"));
    cxGridLoteEntrada->setContextMenu(PopupMenuGrid);

    connectFilters();
    connectLookups();
    connectSelection();
    connectDocumentTabs();
    ui::connectGuarded(PgC_ControleQualidade, &QTabWidget::currentChanged, this,
                       [this] { PgC_ControleQualidadeChange(); });
    ui::connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { B_LocalizarClick(); });
    ui::connectGuarded(B_LimparFiltro, &QToolButton::clicked, this, [this] { B_LimparFiltroClick(); });
    ui::connectGuarded(B_Bloquear, &QToolButton::clicked, this, [this] { B_BloquearClick(); });
    ui::connectGuarded(B_Desbloquear, &QToolButton::clicked, this, [this] { B_DesbloquearClick(); });

    // FormCreate: the inherited part ran in the base constructor.
    B_Bloquear->setEnabled(false);
    B_Desbloquear->setEnabled(false);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TF_BloqueioProducao::~TF_BloqueioProducao() {
    // The grid reads the query while it goes; no handler may run on a half-destroyed screen.
    Q_LoteEntrada->afterClose = nullptr;
    Q_LoteEntrada->afterScroll = nullptr;
    Q_Linha->afterScroll = nullptr;
    Qr_Bloqueio_Lote_Entrada->beforeOpen = nullptr;
    Qr_Bloqueio_Lote_Entrada->afterOpen = nullptr;
    Qr_Bloqueio_Lote_Entrada->afterClose = nullptr;
    Qr_Bloqueio_Devolucao->afterClose = nullptr;
    // The code boxes outlive this part of the object and lose their focus as they go.
    qDeleteAll(findChildren<BoxEvents*>());
}

void TF_BloqueioProducao::buildToolBar() {
    B_Localizar = addToolButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localizar "));
    B_Bloquear = addToolButton(QStringLiteral("B_Bloquear"), QStringLiteral("&Bloquear"),
                               QStringLiteral("Bloquear Registros Selecionados"));
    B_Desbloquear = addToolButton(QStringLiteral("B_Desbloquear"), QStringLiteral("&Desbloquear"),
                                  QStringLiteral("Desbloquear Registros Selecionados"));
    B_ConsultaEtiqueta =
        addToolButton(QStringLiteral("B_ConsultaEtiqueta"), QStringLiteral("&Consulta Etiqueta"),
                      QStringLiteral("Consulta Etiqueta Selecionada"));
    B_ConsultaEtiqueta->setEnabled(false);
    B_LimparFiltro = addToolButton(QStringLiteral("B_LimparFiltro"), QStringLiteral("&Limpar Filtros"),
                                   QStringLiteral("Limpar Filtros da Tela"));
}

void TF_BloqueioProducao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    if (!event->spontaneous()) {
        ui::guard([this] { FormShow(); });
    }
}

int TF_BloqueioProducao::LerAtivaBloqueioDevolucao(qint64 codigoEmpresa) {
    Query q(dataBase());
    q.setSql(sqlText(QStringLiteral("Q_AtivaBloqueioDevolucao")));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(double(codigoEmpresa));
    q.open();
    return q.isEmpty() ? 0 : int(q.fieldByName(QStringLiteral("ativa_bloqueio_devolucao")).asInteger());
}

void TF_BloqueioProducao::FormShow() {
    V_AtivaBloqueioDevolucao = LerAtivaBloqueioDevolucao(EmpresaAtual().toInt64());
    PgC_ControleQualidade->setTabVisible(PgC_ControleQualidade->indexOf(TbS_Devolucoes),
                                         V_AtivaBloqueioDevolucao == 1);
    vExecutandoOnExit = false;
    lblMostrarMenosMais->setText(QStringLiteral("Mostar Mais"));
    pnlFiltros2->setVisible(false);

    Q_Linha->close();
    Q_Linha->open();

    PgC_ControleQualidade->setCurrentWidget(TbS_Etiquetas);
    paintDateInputs();
    paintByState(edtEtiqueta);
    Spb_DetalhesBloqueio->setEnabled(Q_LoteEntrada->active() && !Q_LoteEntrada->isEmpty());
    showDocumentTabs();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_BloqueioProducao::PgC_ControleQualidadeChange() {
    B_Bloquear->setEnabled(false);
    Spb_DetalhesBloqueio->setEnabled(false);
    B_ConsultaEtiqueta->setEnabled(false);
    if (PgC_ControleQualidade->currentWidget() == TbS_Etiquetas) {
        B_Desbloquear->setEnabled(false);
        AtualizarConsultaEtiquetas();
    } else if (edtEmpresa->value() != 0) {
        B_LocalizarClick();
    }
}

void TF_BloqueioProducao::AtualizarConsultaEtiquetas() {
    Q_LoteEntrada->close();
    if (edtEmpresa->value() != 0 && edtAlmoxarifado->value() != 0) {
        B_LocalizarClick();
    }
}

void TF_BloqueioProducao::RdG_SituacaoClick() {
    AtualizarConsultaEtiquetas();
}

void TF_BloqueioProducao::RdG_SituacaoEtiquetasClick() {
    AtualizarConsultaEtiquetas();
}

void TF_BloqueioProducao::B_LimparFiltroClick() {
    LimparFiltros();
}

void TF_BloqueioProducao::LimparFiltros() {
    RdG_Situacao->button(0)->setChecked(true);
    for (ui::NumericEdit* code : {edtAlmoxarifado, edtLinhaProd, edtProduto, edtOrdemProducao, edtCamara,
                                  edtEndereco, edtPallet, edtOrdemVenda, edtRecepcao, edtBO, edtDestino}) {
        code->setValue(0);
        keys_.remove(fieldOf(code));
    }
    edtRastreabilidade->clear();
    edtSIF->clear();
    for (QLabel* caption : {lblAlmoxarifado, txtProduto, txtEndereco, txtBO, txtDestino}) {
        caption->setText(QStringLiteral("<Todos>"));
    }
    for (QLabel* caption :
         {lblLinhaProd, txtOrdemProducao, txtCamara, txtPallet, txtOrdemVenda, txtRecepcao}) {
        caption->setText(QStringLiteral("<Todas>"));
    }
    RdG_SituacaoEtiquetas->button(0)->setChecked(true);
    if (ckbxListarSomenteProdSemLinha->isChecked()) {
        ckbxListarSomenteProdSemLinha->setChecked(false);
        ckbxListarSomenteProdSemLinhaClick();
    }
    for (QCheckBox* check : {ckbDataBloqueio, ckbDataProducao, ckbDataAbate, ckbEtiqueta}) {
        switchOff(check);
    }
    limparFiltrosDocumentos();
    limparFiltrosDevolucoes();
    Q_LoteEntrada->close();
    Qr_Bloqueio_Lote_Entrada->close();
    Qr_Bloqueio_Devolucao->close();
}

void TF_BloqueioProducao::B_LocalizarClick() {
    Q_LoteEntrada->close();
    Qr_Bloqueio_Lote_Entrada->close();
    Qr_Bloqueio_Devolucao->close();
    if (PgC_ControleQualidade->currentWidget() == TbS_DocumentosBloqueados) {
        Qr_Bloqueio_Lote_Entrada->open();
        return;
    }
    if (PgC_ControleQualidade->currentWidget() != TbS_Etiquetas) {
        return;
    }
    searchLabels();
}

}  // namespace qe::quality
