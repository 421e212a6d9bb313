#pragma once

#include "dialogs/forms/TF_Single_Form5.h"
#include "quality/search/LabelFilter.h"

#include <QHash>
#include <QString>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qe {
class Query;
namespace ui {
class DataGrid;
class MaskedDateEdit;
class MaskedDateTimeEdit;
class NumericEdit;
}  // namespace ui
}  // namespace qe

namespace qe::quality {

class GridSelection;

// The quality-control screen that the module's entry point opens; it opens maximised. The label
// tab finds produced labels by the filter panel, marks them and shows their totals; the lock
// documents and returns tabs hold their own grids.
class TF_BloqueioProducao : public qe::dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_BloqueioProducao(QWidget* parent = nullptr);
    ~TF_BloqueioProducao() override;

    // Shared operations.
    void AtualizarConsultaEtiquetas();
    static int LerAtivaBloqueioDevolucao(qint64 codigoEmpresa);
    void LimparFiltros();

    // Handlers (also run by tests and by other handlers).
    void FormShow();
    void PgC_ControleQualidadeChange();
    void B_LocalizarClick();
    void B_LimparFiltroClick();
    void lblMostrarMenosMaisClick();
    void lblMostrarRastreioOrigemClick();
    void ckbDataClick(QCheckBox* sender);
    void lblDataClick(QCheckBox* target);
    void ckbEtiquetaClick();
    void ckbxListarSomenteProdSemLinhaClick();
    void RdG_SituacaoClick();
    void RdG_SituacaoEtiquetasClick();
    void edtEtiquetaExit();
    void Spb_DetalhesBloqueioClick();

    // Code lookups.
    void btnClick(QToolButton* sender);
    void edtExit(qe::ui::NumericEdit* sender);
    void edtKeyDown(qe::ui::NumericEdit* sender);
    void btnEmpresaClick();
    void edtEmpresaExit();
    void btnAlmoxarifadoClick();
    void edtAlmoxarifadoExit();
    void btnLinhaProdClick();
    void edtLinhaProdExit();
    void btnOrdemProducaoClick();
    void edtOrdemProducaoExit();
    void btnOrigemClick(QToolButton* sender);
    void edtRastreioOrigemExit();
    void edtDocumentoExit();
    void edtSIFOrigemExit();
    void edtLoteOrigemExit();

    // Selection and export of the label grid.
    void AtualizarTotaisSelecao();
    void MarcarTodosConsulta(int marcar);
    void MarcarTodosGrade(int marcar);
    void InverterSelecaoConsulta();
    void InverterSelecaoGrade();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void Spb_ExportaExcelClick();

    // Lock and unlock of the marked rows (key lists 1 and 9, then the lock dialog).
    void B_BloquearClick();
    void B_DesbloquearClick();
    // Marked rows among those the active tab's grid displays.
    int ContarSelecionados() const;
    // Refuses a label selection that does not suit operation 'B' or 'D' (always the label grid).
    void ValidarSelecaoEtiquetas(QChar operacao) const;
    // Writes the keys of the marked rows; false when a label of the wrong status stopped it
    // (the keys of the rows before it stay written) or when nothing was written.
    bool GravarSelecaoClausulaIn(QChar operacao);

    quint32 empresaCorrente = 0;
    bool vExecutandoOnExit = false;
    int V_AtivaBloqueioDevolucao = 0;

    qe::Query* Q_Linha = nullptr;
    qe::Query* Q_LoteEntrada = nullptr;

    // Tool bar.
    QToolButton* B_Localizar = nullptr;
    QToolButton* B_Bloquear = nullptr;
    QToolButton* B_Desbloquear = nullptr;
    QToolButton* B_ConsultaEtiqueta = nullptr;
    QToolButton* B_LimparFiltro = nullptr;

    // Company bar.
    qe::ui::NumericEdit* edtEmpresa = nullptr;
    QToolButton* btnEmpresa = nullptr;
    QLabel* lblEmpresa = nullptr;

    QTabWidget* PgC_ControleQualidade = nullptr;
    QWidget* TbS_Etiquetas = nullptr;
    QWidget* TbS_DocumentosBloqueados = nullptr;
    QWidget* TbS_Devolucoes = nullptr;

    // Label tab filters.
    QButtonGroup* RdG_Situacao = nullptr;
    QButtonGroup* RdG_SituacaoEtiquetas = nullptr;
    qe::ui::NumericEdit *edtAlmoxarifado = nullptr, *edtLinhaProd = nullptr, *edtProduto = nullptr,
                        *edtOrdemProducao = nullptr, *edtCamara = nullptr, *edtEndereco = nullptr,
                        *edtPallet = nullptr, *edtOrdemVenda = nullptr, *edtRecepcao = nullptr,
                        *edtDestino = nullptr, *edtBO = nullptr, *edtOrdemRecebimento = nullptr,
                        *edtRastreioOrigem = nullptr, *edtSIFOrigem = nullptr;
    QToolButton *btnAlmoxarifado = nullptr, *btnLinhaProd = nullptr, *btnProduto = nullptr,
                *btnOrdemProducao = nullptr, *btnCamara = nullptr, *btnEndereco = nullptr,
                *btnPallet = nullptr, *btnOrdemVenda = nullptr, *btnRecepcao = nullptr, *btnDestino = nullptr,
                *btnBO = nullptr, *btnOrdemRecebimento = nullptr, *btnRastreioOrigem = nullptr,
                *btnDocumento = nullptr, *btnSIFOrigem = nullptr, *btnLoteOrigem = nullptr;
    QLabel *lblAlmoxarifado = nullptr, *lblLinhaProd = nullptr, *txtProduto = nullptr,
           *txtOrdemProducao = nullptr, *txtCamara = nullptr, *txtEndereco = nullptr, *txtPallet = nullptr,
           *txtOrdemVenda = nullptr, *txtRecepcao = nullptr, *txtDestino = nullptr, *txtBO = nullptr,
           *txtOrdemRecebimento = nullptr, *txtRastreioOrigem = nullptr, *txtDocumento = nullptr,
           *txtSIFOrigem = nullptr, *txtLoteOrigem = nullptr;
    QLineEdit *edtSIF = nullptr, *edtRastreabilidade = nullptr, *edtDocumento = nullptr,
              *edtLoteOrigem = nullptr, *edtEtiqueta = nullptr;
    QCheckBox* ckbxListarSomenteProdSemLinha = nullptr;
    QCheckBox *ckbDataBloqueio = nullptr, *ckbDataProducao = nullptr, *ckbDataEmbalagem = nullptr,
              *ckbDataAbate = nullptr, *ckbEtiqueta = nullptr;
    QLabel *lblDataBloqueio = nullptr, *lblDataProducao = nullptr, *lblDataEmbalagem = nullptr,
           *lblDataAbate = nullptr;
    qe::ui::MaskedDateEdit *edtDataBloqueioIni = nullptr, *edtDataBloqueioFim = nullptr,
                           *edtDataProducaoIni = nullptr, *edtDataProducaoFim = nullptr,
                           *edtDataAbateIni = nullptr, *edtDataAbateFim = nullptr;
    qe::ui::MaskedDateTimeEdit *edtDataEmbalagemIni = nullptr, *edtDataEmbalagemFim = nullptr;
    QLabel* lblMostrarMenosMais = nullptr;
    QLabel* lblMostrarRastreioOrigem = nullptr;
    QWidget* pnlFiltros2 = nullptr;
    QWidget* pnlFiltrosRastreioOrigem = nullptr;

    // Label grid and its bar.
    qe::ui::DataGrid* cxGridLoteEntrada = nullptr;
    QToolButton* Spb_DetalhesBloqueio = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QToolButton* Spb_ExportaExcel = nullptr;
    QLabel* Lbl_QtdeSelecionado = nullptr;
    QLabel* Lbl_PesoSelecionado = nullptr;

    QMenu* PopupMenuGrid = nullptr;

    // "Documentos Bloqueados" tab.
    void AtualizarTotaisSelecao(int grade);
    void CkB_DataBloqueioClick();
    void Label4Click();
    void CkB_DocumentosClick();
    void Label13Click();
    void Edt_DocumentoExit();
    void edtSetorResponsavelExit();
    void edtSetorResponsavelKeyDown();
    void btnSetorResponsavelClick();
    void edtMotivoBloqueioExit();
    void edtMotivoBloqueioKeyDown();
    void btnMotivoBloqueioClick();
    void Qr_Bloqueio_Lote_EntradaBeforeOpen();
    void Qr_Bloqueio_Lote_EntradaAfterOpen();
    void Qr_Bloqueio_Lote_EntradaAfterClose();
    void View_DocumentosBloqueadosSELECIONADOPropertiesEditValueChanged();
    void MarcarDocumentos(int modo);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Spb_DetalhesDocumentosBloqueioClick();

    qe::Query* Qr_Bloqueio_Lote_Entrada = nullptr;
    QWidget* Pnl_DadosDocumento = nullptr;
    QCheckBox* CkB_DataBloqueio = nullptr;
    QLabel* Label4 = nullptr;
    qe::ui::MaskedDateEdit *Edt_DataBloqueioInicio = nullptr, *Edt_DataBloqueioFinal = nullptr;
    qe::ui::NumericEdit *edtSetorResponsavel = nullptr, *edtMotivoBloqueio = nullptr;
    QToolButton *btnSetorResponsavel = nullptr, *btnMotivoBloqueio = nullptr;
    QLabel *Lbl_SetorResponsavel = nullptr, *Lbl_MotivoBloqueio = nullptr;
    QCheckBox* CkB_Documentos = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* ComboOperador = nullptr;
    QLineEdit* Edt_Documento = nullptr;
    qe::ui::DataGrid* Grid_DocumentosBloqueados = nullptr;
    QToolButton* Spb_DetalhesDocumentosBloqueio = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    QLabel *Lbl_QtdeDocumentoSelecionado = nullptr, *Lbl_PesoDocumentoSelecionado = nullptr;

    // "Devoluções" tab.
    void RdG_SituacaoDevolucaoClick();
    void CkB_PeriodoClick();
    void Label10Click();
    void CkB_DocumentoDevolucaoClick();
    void Label16Click();
    void Edt_DocumentoDevolucaoExit();
    void Qr_Bloqueio_DevolucaoAfterClose();
    void View_DevolucaoSELECIONADOPropertiesEditValueChanged();
    void MarcarDevolucoes(int modo);
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();

    qe::Query* Qr_Bloqueio_Devolucao = nullptr;
    QButtonGroup* RdG_SituacaoDevolucao = nullptr;
    QCheckBox* CkB_Periodo = nullptr;
    QLabel* Label10 = nullptr;
    qe::ui::MaskedDateEdit *Edt_PeriodoInicio = nullptr, *Edt_PeriodoFinal = nullptr;
    qe::ui::NumericEdit *Edt_Pedido = nullptr, *Edt_BO = nullptr;
    QToolButton *SpB_PedidoDevolucao = nullptr, *SpB_BODevolucao = nullptr;
    QLabel *Lbl_DescricaoPedido = nullptr, *Lbl_DescricaoBO = nullptr;
    QCheckBox* CkB_DocumentoDevolucao = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* ComboOperadorDevolucao = nullptr;
    QLineEdit* Edt_DocumentoDevolucao = nullptr;
    qe::ui::DataGrid* Grid_Devolucao = nullptr;
    QToolButton* Spb_DetalhesDevolucaoBloqueio = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr,
                *SpeedButton10 = nullptr;
    QLabel *Lbl_QtdeDevolucaoSelecionado = nullptr, *Lbl_PesoDevolucaoSelecionado = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Layout.
    void buildToolBar();
    QWidget* buildCompanyBar();
    QWidget* buildLabelTab();
    QWidget* buildFilterPanel();
    QWidget* buildMoreFilters();
    QWidget* buildOriginFilters();
    QWidget* buildLabelGrid();
    void connectFilters();
    void connectLookups();
    void connectSelection();

    // Filters.
    void setDateRangeEnabled(QCheckBox* check, bool on);
    void prefillDateRanges();
    void paintDateInputs();
    static void paintByState(QWidget* input);
    QWidget* dateStart(QCheckBox* check) const;
    QWidget* dateEnd(QCheckBox* check) const;
    // Switches a check box and runs its click handler when the state changes.
    void switchOff(QCheckBox* check);

    // Lookups.
    QString searchStatement(const QString& field) const;
    QString validationStatement(const QString& field) const;
    void AbrirPesquisa(QWidget* source, const QString& statement);
    bool ValidarCampoPesquisa(qe::ui::NumericEdit* input, const QString& statement);
    static QString fieldOf(const QObject* control);
    static QString emptyCaption(const QString& field);

    // Label search.
    LabelFilter collectFilter() const;
    void searchLabels();
    void checkDateRange(QCheckBox* check, const QString& name);
    void checkOrigin(qint64 ordem, const QString& coluna, const QString& valor, const QString& descricao);
    void Q_LoteEntradaAfterOpen();
    void Q_LoteEntradaAfterScroll();
    void Q_LoteEntradaAfterClose();
    // True when the text was a pallet code that was found: its labels are listed already.
    bool resolverEtiqueta();

    std::unique_ptr<GridSelection> selecao_;
    // The keys of the resolved code fields.
    QHash<QString, qint64> keys_;

    // Lock documents and returns tabs.
    QWidget* buildDocumentsTab();
    QWidget* buildReturnsTab();
    void connectDocumentTabs();
    void connectReturnsTab();
    void showDocumentTabs();
    void limparFiltrosDocumentos();
    void limparFiltrosDevolucoes();
    // A period check box of the two tabs: today's server date in both boxes, or both cleared.
    void switchPeriod(QCheckBox* check, qe::ui::MaskedDateEdit* start, qe::ui::MaskedDateEdit* end);
    // A document check box of the two tabs: operator and text boxes follow it.
    void switchDocument(QCheckBox* check, QComboBox* operador, QLineEdit* documento);
    // A refused filter code: blank description, the warning, the focus back, the silent abort.
    [[noreturn]] void refuseFilterCode(QWidget* box, QLabel* description, const QString& text);
    std::unique_ptr<GridSelection> selecaoDocumentos_;
    std::unique_ptr<GridSelection> selecaoDevolucoes_;
};

}  // namespace qe::quality
