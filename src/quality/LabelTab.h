#pragma once

#include "quality/CodeLookup.h"
#include "quality/QualityTab.h"
#include "quality/search/LabelFilter.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace qe::ui {
class DataGrid;
class MaskedDateEdit;
class MaskedDateTimeEdit;
class NumericEdit;
}  // namespace qe::ui

namespace qe::quality {

// The "Etiquetas" tab: the filter panel (codes, periods, the label box, more filters and the
// origin trace), the label grid with its marks and totals, and the lock details of a label.
class BoxListPanel;

class LabelTab : public QualityTab {
    Q_OBJECT
public:
    explicit LabelTab(TabHost& host, QWidget* parent = nullptr);
    ~LabelTab() override;

    Query& query() const override { return *Q_LoteEntrada; }
    GridSelection& selection() const override { return *selecao_; }
    ui::DataGrid& grid() const { return *cxGridLoteEntrada; }
    void Localizar() override;
    void LimparFiltros() override;
    void FormShow() override;

    // Closes the result and searches again when company and warehouse are given.
    void AtualizarConsultaEtiquetas();
    // Refuses a marked-label set that does not suit operation 'B' (lock) or 'D' (unlock).
    void ValidarSelecaoEtiquetas(QChar operacao) const;
    // True while the label box's own search runs.
    bool executandoOnExit() const { return vExecutandoOnExit; }
    void setGridMenu(QMenu* menu);
    // Box numbers handed over to be marked and locked (the recall pack's "Bloquear em estoque").
    void receberCaixas(const QStringList& numerosCaixa);
    // Opens the label inquiry for the current row's box; nothing without a row.
    void B_ConsultaEtiquetaClick();

    // TabCommands.
    void Ativada() override { AtualizarConsultaEtiquetas(); }
    // Every marked row of the result, also those the grid's filter hides: key list 1 with the
    // labels, 11 with the history entries they showed.
    bool GravarSelecaoClausulaIn(QChar operacao) override;
    UnlockTarget alvoDesbloqueio() const override;
    void ConsultaEtiqueta() override { B_ConsultaEtiquetaClick(); }
    void Rastreabilidade(recall::TF_Rastreabilidade& pacote) override;

private:
    // Layout (LabelTab_Layout.cpp).
    QWidget* buildFilterPanel();
    QWidget* buildMoreFilters();
    QWidget* buildOriginFilters();
    QWidget* buildLabelGrid();

    // Filters (LabelTab_Filters.cpp).
    void connectFilters();
    void RdG_SituacaoClick();
    void RdG_SituacaoEtiquetasClick();
    void lblMostrarMenosMaisClick();
    void lblMostrarRastreioOrigemClick();
    void ckbDataClick(QCheckBox* sender);
    void lblDataClick(QCheckBox* target);
    void ckbEtiquetaClick();
    void ckbxListarSomenteProdSemLinhaClick();
    void setDateRangeEnabled(QCheckBox* check, bool on);
    void prefillDateRanges();
    void paintDateInputs();
    QWidget* dateStart(QCheckBox* check) const;
    QWidget* dateEnd(QCheckBox* check) const;
    // Switches a check box off and runs its click handler when the state changes.
    void switchOff(QCheckBox* check);

    // Code lookups (LabelTab_Lookups.cpp).
    void connectLookups();
    QString searchStatement(const QString& field) const;
    QString validationStatement(const QString& field) const;
    void AbrirPesquisa(QWidget* source, const QString& statement);
    void btnClick(QToolButton* sender);
    void edtExit(ui::NumericEdit* sender);
    void edtKeyDown(ui::NumericEdit* sender);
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

    // Search (LabelTab.cpp).
    LabelFilter collectFilter() const;
    void checkDateRange(QCheckBox* check, const QString& name);
    void checkOrigin(qint64 ordem, const QString& coluna, const QString& valor, const QString& descricao);
    void edtEtiquetaExit();
    // True when the text was a pallet code that was found: its labels are listed already.
    bool resolverEtiqueta();
    void Q_LoteEntradaAfterOpen();
    void Q_LoteEntradaAfterScroll();
    void Q_LoteEntradaAfterClose();

    // Marks, export and details (LabelTab_Selection.cpp).
    void connectSelection();
    void MarcarTodosConsulta(int marcar);
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void Spb_ExportaExcelClick();
    void Spb_DetalhesBloqueioClick();

    Query* Q_LoteEntrada = nullptr;
    std::unique_ptr<GridSelection> selecao_;
    BoxListPanel* listaCaixas_ = nullptr;
    // The keys of the resolved code fields.
    CodeKeys keys_;
    bool vExecutandoOnExit = false;
    // The label grid's footers.
    int footerPeso_ = -1;
    int footerQuantidade_ = -1;

    QButtonGroup* RdG_Situacao = nullptr;
    QButtonGroup* RdG_SituacaoEtiquetas = nullptr;
    ui::NumericEdit *edtAlmoxarifado = nullptr, *edtLinhaProd = nullptr, *edtProduto = nullptr,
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
    ui::MaskedDateEdit *edtDataBloqueioIni = nullptr, *edtDataBloqueioFim = nullptr,
                       *edtDataProducaoIni = nullptr, *edtDataProducaoFim = nullptr,
                       *edtDataAbateIni = nullptr, *edtDataAbateFim = nullptr;
    ui::MaskedDateTimeEdit *edtDataEmbalagemIni = nullptr, *edtDataEmbalagemFim = nullptr;
    QLabel* lblMostrarMenosMais = nullptr;
    QLabel* lblMostrarRastreioOrigem = nullptr;
    QWidget* pnlFiltros2 = nullptr;
    QWidget* pnlFiltrosRastreioOrigem = nullptr;

    ui::DataGrid* cxGridLoteEntrada = nullptr;
    QToolButton* Spb_DetalhesBloqueio = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QToolButton* Spb_ExportaExcel = nullptr;
    QLabel* Lbl_QtdeSelecionado = nullptr;
    QLabel* Lbl_PesoSelecionado = nullptr;
};

}  // namespace qe::quality
