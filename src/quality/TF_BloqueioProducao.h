#pragma once

#include "dialogs/forms/TF_Single_Form5.h"
#include "quality/QualityTab.h"
#include "quality/search/HoldsOverview.h"

#include <array>

class QMenu;
class QTabWidget;
class QToolButton;

namespace qe::quality {

class CompanyBar;
class DocumentsTab;
class HoldsOverviewTab;
class LabelTab;
class ReturnsTab;

// The quality-control screen that the module's entry point opens; it opens maximised. A frame
// around three tabs: the tool bar and the company bar, and the commands that act on the active
// tab (search, clear, lock, unlock). Each tab owns its filters, query, grid and marks. A fourth
// tab, the holds overview, is searched by the same command and leads to the documents tab.
class TF_BloqueioProducao : public qe::dialogs::TF_Single_Form5, private TabHost {
    Q_OBJECT
public:
    explicit TF_BloqueioProducao(QWidget* parent = nullptr);
    ~TF_BloqueioProducao() override;

    const ScreenSession& session() const override { return session_; }

    // The tool bar's commands, as their buttons run them.
    void B_LocalizarClick() override;
    void B_BloquearClick();
    void B_DesbloquearClick();
    // Marked rows among those the active tab's grid displays.
    int ContarSelecionados() const;
    // True while a tab's search waits for its rows.
    bool searching() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TabHost.
    CompanyBar& company() const override { return *companyBar_; }
    void commandsChanged() override { applyCommandStates(); }
    void bloquearEmEstoque(const QStringList& numerosCaixa) override;

    void buildToolBar();
    // The active tab's commands; those that act on a result wait while a search runs.
    void applyCommandStates();
    void cancelSearches();
    // Every tab, in the order of the tab control.
    std::array<TabCommands*, 4> tabs() const;
    static int LerAtivaBloqueioDevolucao(qint64 codigoEmpresa);
    void FormShow();
    void B_LimparFiltroClick();
    void PgC_ControleQualidadeChange();
    void LimparFiltros();
    TabCommands& activeTab() const;
    void ShowDocuments(const DocumentsRequest& request);

    // Lock and unlock of the marked rows (TF_BloqueioProducao_Bloqueio.cpp): the active tab writes
    // its key lists, then the lock dialog.
    // Empties the key lists and has the active tab write the keys of its marked rows; false when a
    // label of the wrong status stopped it (the keys of the rows before it stay written) or when
    // nothing was written.
    bool GravarSelecaoClausulaIn(QChar operacao);
    void abrirDialogoBloqueio(const QString& operacao, const UnlockTarget& alvo);

    // The recall pack of the active tab's document or marked labels
    // (TF_BloqueioProducao_Rastreabilidade.cpp).
    void B_RastreabilidadeClick();

    ScreenSession session_;
    qe::Query* Q_Linha = nullptr;

    QToolButton* B_Localizar = nullptr;
    QToolButton* B_Bloquear = nullptr;
    QToolButton* B_Desbloquear = nullptr;
    QToolButton* B_ConsultaEtiqueta = nullptr;
    QToolButton* B_LimparFiltro = nullptr;
    QToolButton* B_Rastreabilidade = nullptr;
    CompanyBar* companyBar_ = nullptr;
    QTabWidget* PgC_ControleQualidade = nullptr;
    LabelTab* TbS_Etiquetas = nullptr;
    DocumentsTab* TbS_DocumentosBloqueados = nullptr;
    ReturnsTab* TbS_Devolucoes = nullptr;
    HoldsOverviewTab* TbS_PainelBloqueios = nullptr;
    QMenu* PopupMenuGrid = nullptr;
};

}  // namespace qe::quality
