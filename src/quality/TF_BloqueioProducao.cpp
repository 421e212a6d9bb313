/*
 * Builds and drives the quality-control frame: a row query whose scroll keeps the session's
 * current company, a tool bar, a company bar and four tab pages in one tab widget. Every tool-bar
 * command goes to the active tab, found by matching each tab's page against the current widget. A
 * button is enabled only when that tab offers and enables the command and, for all but clearing,
 * no tab's search is running. Each show the program requests rereads the returns flag for the
 * current company, reopens the row query and resets the tabs; teardown stops searches and signals
 * before the tabs are deleted.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CompanyBar.h"
#include "quality/DocumentsTab.h"
#include "quality/GridSelection.h"
#include "quality/HoldsOverviewTab.h"
#include "quality/LabelTab.h"
#include "quality/ReturnsTab.h"
#include "quality/sql/SqlText.h"
#include "ui/Guard.h"
#include "ui/SearchProgress.h"

#include <QCloseEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qe::quality {

TF_BloqueioProducao::TF_BloqueioProducao(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_BloqueioProducao"));
    setWindowTitle(QStringLiteral("Controle de Qualidade"));

    Q_Linha = new Query(dataBase(), this);
    Q_Linha->setObjectName(QStringLiteral("Q_Linha"));
    Q_Linha->setSql(sqlText(QStringLiteral("Q_Linha")));
    // Every move of the row query copies the row's CODIGO_EMPRESA into the session, which the tabs
    // reach through session().
    Q_Linha->afterScroll = [this](Query& q) {
        session_.empresaCorrente = quint32(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    };

    buildToolBar();
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);
    companyBar_ = new CompanyBar;
    layout->addWidget(companyBar_);

    PgC_ControleQualidade = new QTabWidget(clientArea());
    PgC_ControleQualidade->setObjectName(QStringLiteral("PgC_ControleQualidade"));
    // The pages are added in the order tabs() returns them: labels, documents, returns, holds
    // overview.
    TbS_Etiquetas = new LabelTab(*this);
    PgC_ControleQualidade->addTab(TbS_Etiquetas, QStringLiteral("Etiquetas"));
    TbS_DocumentosBloqueados = new DocumentsTab(*this);
    PgC_ControleQualidade->addTab(TbS_DocumentosBloqueados, QStringLiteral("Documentos Bloqueados"));
    TbS_Devolucoes = new ReturnsTab(*this);
    PgC_ControleQualidade->addTab(TbS_Devolucoes, QStringLiteral("Devoluções"));
    TbS_PainelBloqueios = new HoldsOverviewTab(*this);
    PgC_ControleQualidade->addTab(TbS_PainelBloqueios, QStringLiteral("Painel de Bloqueios"));
    layout->addWidget(PgC_ControleQualidade, 1);

    // The grids' context menu: its single item has no action of its own.
    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupMenuGrid->addAction(QStringLiteral("Ativar Filtros Dinâmicos"))
        ->setObjectName(QStringLiteral("AtivarFiltrosDinamicos1"));
    // The holds overview tab gets no menu; the other three share this one.
    TbS_Etiquetas->setGridMenu(PopupMenuGrid);
    TbS_DocumentosBloqueados->setGridMenu(PopupMenuGrid);
    TbS_Devolucoes->setGridMenu(PopupMenuGrid);

    ui::connectGuarded(PgC_ControleQualidade, &QTabWidget::currentChanged, this,
                       [this] { PgC_ControleQualidadeChange(); });
    ui::connectGuarded(TbS_PainelBloqueios, &HoldsOverviewTab::documentsRequested, this,
                       [this](const DocumentsRequest& request) { ShowDocuments(request); });
    ui::connectGuarded(B_Localizar, &QToolButton::clicked, this, [this] { B_LocalizarClick(); });
    ui::connectGuarded(B_LimparFiltro, &QToolButton::clicked, this, [this] { B_LimparFiltroClick(); });
    ui::connectGuarded(B_Bloquear, &QToolButton::clicked, this, [this] { B_BloquearClick(); });
    ui::connectGuarded(B_Desbloquear, &QToolButton::clicked, this, [this] { B_DesbloquearClick(); });
    ui::connectGuarded(B_Rastreabilidade, &QToolButton::clicked, this, [this] { B_RastreabilidadeClick(); });
    // The click runs only when the active tab offers the command, so a tab without label lookup
    // ignores it.
    ui::connectGuarded(B_ConsultaEtiqueta, &QToolButton::clicked, this, [this] {
        if (activeTab().offers(Command::ConsultaEtiqueta)) {
            activeTab().ConsultaEtiqueta();
        }
    });

    // Each tab's search reports when its running state changes, and the buttons are recomputed
    // then, so they grey out during any search and come back when it ends.
    for (TabCommands* tab : tabs()) {
        connect(&tab->search(), &ui::SearchProgress::runningChanged, this, [this] { applyCommandStates(); });
    }

    // FormCreate: the inherited part ran in the base constructor.
    applyCommandStates();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TF_BloqueioProducao::~TF_BloqueioProducao() {
    cancelSearches();
    // Q_Linha is a child object, deleted by the QObject base only after session_ is gone, so its
    // callback, which writes session_, is cleared first.
    Q_Linha->afterScroll = nullptr;
    // The tabs go while the frame they call is whole: no tab change, no exit check on the way.
    PgC_ControleQualidade->blockSignals(true);
    CodeBoxEvents::removeFrom(this);
    // Deleted by hand in reverse order of creation, before the base destroys the tab widget that
    // holds them.
    delete TbS_PainelBloqueios;
    delete TbS_Devolucoes;
    delete TbS_DocumentosBloqueados;
    delete TbS_Etiquetas;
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
    B_LimparFiltro = addToolButton(QStringLiteral("B_LimparFiltro"), QStringLiteral("&Limpar Filtros"),
                                   QStringLiteral("Limpar Filtros da Tela"));
    B_Rastreabilidade =
        addToolButton(QStringLiteral("B_Rastreabilidade"), QStringLiteral("&Rastreabilidade / Recall"),
                      QStringLiteral("Rastreabilidade / Recall do documento ou das etiquetas selecionadas"));
}

std::array<TabCommands*, 4> TF_BloqueioProducao::tabs() const {
    return {TbS_Etiquetas, TbS_DocumentosBloqueados, TbS_Devolucoes, TbS_PainelBloqueios};
}

// When the current widget is none of the pages, for example when currentWidget() returns null
// because no tab is current, the labels tab stands in.
TabCommands& TF_BloqueioProducao::activeTab() const {
    for (TabCommands* tab : tabs()) {
        if (&tab->page() == PgC_ControleQualidade->currentWidget()) {
            return *tab;
        }
    }
    return *TbS_Etiquetas;
}

bool TF_BloqueioProducao::searching() const {
    const auto all = tabs();
    return std::any_of(all.begin(), all.end(),
                       [](const TabCommands* tab) { return tab->search().running(); });
}

// Clearing filters waits on no search: while one runs, Localizar, Rastreabilidade, Bloquear,
// Desbloquear and Consulta Etiqueta are off, but Limpar Filtros stays on if the active tab offers
// and enables it.
void TF_BloqueioProducao::applyCommandStates() {
    const TabCommands& tab = activeTab();
    const bool idle = !searching();
    const auto available = [&tab](Command command) { return tab.offers(command) && tab.enabled(command); };
    B_Localizar->setEnabled(idle && available(Command::Localizar));
    B_LimparFiltro->setEnabled(available(Command::LimparFiltros));
    B_Rastreabilidade->setEnabled(idle && available(Command::Rastreabilidade));
    B_Bloquear->setEnabled(idle && available(Command::Bloquear));
    B_Desbloquear->setEnabled(idle && available(Command::Desbloquear));
    B_ConsultaEtiqueta->setEnabled(idle && available(Command::ConsultaEtiqueta));
}

void TF_BloqueioProducao::cancelSearches() {
    for (TabCommands* tab : tabs()) {
        tab->search().cancel();
    }
}

void TF_BloqueioProducao::closeEvent(QCloseEvent* event) {
    ui::guard([this] { cancelSearches(); });
    TF_Single_Form5::closeEvent(event);
}

void TF_BloqueioProducao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Only shows the program asks for reload the screen; a spontaneous show from the window
    // system, such as restoring a minimised window, keeps the current state.
    if (!event->spontaneous()) {
        ui::guard([this] { FormShow(); });
    }
}

int TF_BloqueioProducao::LerAtivaBloqueioDevolucao(qint64 codigoEmpresa) {
    Query q(dataBase());
    q.setSql(sqlText(QStringLiteral("Q_AtivaBloqueioDevolucao")));
    q.paramByName(QStringLiteral("codigo_empresa")).setAsNumber(codigoEmpresa);
    q.open();
    // No row for the company reads as 0, so the returns tab stays hidden.
    return q.isEmpty() ? 0 : int(q.fieldByName(QStringLiteral("ativa_bloqueio_devolucao")).asInteger());
}

void TF_BloqueioProducao::FormShow() {
    session_.ativaBloqueioDevolucao = LerAtivaBloqueioDevolucao(EmpresaAtual().toInt64());
    // Only the value 1 shows the returns tab; 0, 2 or any other value hides it.
    PgC_ControleQualidade->setTabVisible(PgC_ControleQualidade->indexOf(TbS_Devolucoes),
                                         session_.ativaBloqueioDevolucao == 1);
    Q_Linha->close();
    Q_Linha->open();

    // Selecting the labels tab emits currentChanged only when another tab was current, so its
    // Ativada can run before the FormShow calls below.
    PgC_ControleQualidade->setCurrentWidget(TbS_Etiquetas);
    TbS_Etiquetas->FormShow();
    TbS_DocumentosBloqueados->FormShow();
    TbS_Devolucoes->FormShow();
    TbS_PainelBloqueios->Limpar();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_BloqueioProducao::ShowDocuments(const DocumentsRequest& request) {
    // Filtering comes first so the search started by the tab change uses it; if the documents tab
    // is already current, the switch signals no change.
    TbS_DocumentosBloqueados->FiltrarDocumentos(request);
    // The change of tab runs the search.
    PgC_ControleQualidade->setCurrentWidget(TbS_DocumentosBloqueados);
}

void TF_BloqueioProducao::PgC_ControleQualidadeChange() {
    applyCommandStates();
    activeTab().Ativada();
}

void TF_BloqueioProducao::B_LimparFiltroClick() {
    LimparFiltros();
}

// All filters are cleared before any result is closed, on every tab and not only the active one.
void TF_BloqueioProducao::LimparFiltros() {
    for (TabCommands* tab : tabs()) {
        tab->LimparFiltros();
    }
    for (TabCommands* tab : tabs()) {
        tab->FecharResultado();
    }
}

void TF_BloqueioProducao::B_LocalizarClick() {
    // Every tab's search is cancelled and every result closed, so a search on the documents tab
    // also closes the labels grid; then only the active tab searches, if it offers the command.
    cancelSearches();
    for (TabCommands* tab : tabs()) {
        tab->FecharResultado();
    }
    TabCommands& tab = activeTab();
    if (tab.offers(Command::Localizar)) {
        tab.Localizar();
    }
}

int TF_BloqueioProducao::ContarSelecionados() const {
    return activeTab().ContarSelecionados();
}

}  // namespace qe::quality
