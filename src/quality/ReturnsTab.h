/*
 * Declares a tab that plugs into the LockDocumentTab base by overriding its search, clear and show
 * entry points and by handing out its own query, mark selection and grid by reference. The filter
 * widgets, the grid and its buttons are held as plain pointers that start null, with one handler
 * method per widget event, while the mark selection is owned outright.
 */
#pragma once

#include "quality/LockDocumentTab.h"

#include <memory>

// Forward declarations are enough because the class holds these widgets only through pointers.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace qe::ui {
class DataGrid;
class MaskedDateEdit;
class NumericEdit;
}  // namespace qe::ui

namespace qe::quality {

// The "Devoluções" tab, shown when the company locks returned goods: the lock documents of returns
// by analysis state, period, order, occurrence bulletin and number, and their marks.
class ReturnsTab : public LockDocumentTab {
    Q_OBJECT
public:
    explicit ReturnsTab(TabHost& host, QWidget* parent = nullptr);
    ~ReturnsTab() override;

    // Each accessor dereferences its pointer without a check, so the constructor must have set the
    // query, selection and grid before any of them is called.
    Query& query() const override { return *Qr_Bloqueio_Devolucao; }
    GridSelection& selection() const override { return *selecaoDevolucoes_; }
    ui::DataGrid& grid() const { return *Grid_Devolucao; }
    void Localizar() override;
    void LimparFiltros() override;
    void FormShow() override;
    // The frame hands the same context menu to the labels, documents and returns tabs, so this
    // grid shares it with the other two.
    void setGridMenu(QMenu* menu);

private:
    QWidget* buildFilters();
    void connectHandlers();

    void RdG_SituacaoDevolucaoClick();
    void CkB_PeriodoClick();
    void Label10Click();
    void CkB_DocumentoDevolucaoClick();
    void Label16Click();
    void Edt_DocumentoDevolucaoExit();
    void Edt_PedidoExit();
    void Edt_PedidoKeyDown();
    void SpB_PedidoDevolucaoClick();
    void Edt_BOExit();
    void Edt_BOKeyDown();
    void SpB_BODevolucaoClick();
    void Qr_Bloqueio_DevolucaoBeforeOpen();
    void Qr_Bloqueio_DevolucaoAfterOpen();
    void Qr_Bloqueio_DevolucaoAfterClose();
    void View_DevolucaoSELECIONADOPropertiesEditValueChanged();
    void MarcarDevolucoes(int modo);
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void Spb_DetalhesDevolucaoBloqueioClick();

    Query* Qr_Bloqueio_Devolucao = nullptr;
    // Owned here and destroyed with the tab; selection() hands out a reference to it.
    std::unique_ptr<GridSelection> selecaoDevolucoes_;

    QButtonGroup* RdG_SituacaoDevolucao = nullptr;
    QCheckBox* CkB_Periodo = nullptr;
    QLabel* Label10 = nullptr;
    ui::MaskedDateEdit *Edt_PeriodoInicio = nullptr, *Edt_PeriodoFinal = nullptr;
    ui::NumericEdit *Edt_Pedido = nullptr, *Edt_BO = nullptr;
    QToolButton *SpB_PedidoDevolucao = nullptr, *SpB_BODevolucao = nullptr;
    QLabel *Lbl_DescricaoPedido = nullptr, *Lbl_DescricaoBO = nullptr;
    QCheckBox* CkB_DocumentoDevolucao = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* ComboOperadorDevolucao = nullptr;
    QLineEdit* Edt_DocumentoDevolucao = nullptr;
    ui::DataGrid* Grid_Devolucao = nullptr;
    QToolButton* Spb_DetalhesDevolucaoBloqueio = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr,
                *SpeedButton10 = nullptr;
    QLabel *Lbl_QtdeDevolucaoSelecionado = nullptr, *Lbl_PesoDevolucaoSelecionado = nullptr;
};

}  // namespace qe::quality
