#pragma once

#include "quality/LockDocumentTab.h"
#include "quality/search/HoldsOverview.h"

#include <memory>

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

// The "Documentos Bloqueados" tab: the open lock documents of the company by lock date, sector,
// reason and number, their marks for the unlock of whole documents, and the document dialog.
class DocumentsTab : public LockDocumentTab {
    Q_OBJECT
public:
    explicit DocumentsTab(TabHost& host, QWidget* parent = nullptr);
    ~DocumentsTab() override;

    Query& query() const override { return *Qr_Bloqueio_Lote_Entrada; }
    GridSelection& selection() const override { return *selecaoDocumentos_; }
    ui::DataGrid& grid() const { return *Grid_DocumentosBloqueados; }
    void Localizar() override;
    void LimparFiltros() override;
    void FormShow() override;
    void setGridMenu(QMenu* menu);
    // The filters set to the documents of one reason, sector or period of lock dates, the others
    // cleared; the codes are taken as given (an inactive reason still has documents on hold).
    void FiltrarDocumentos(const DocumentsRequest& request);

private:
    void buildFilters();
    void connectHandlers();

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

    Query* Qr_Bloqueio_Lote_Entrada = nullptr;
    std::unique_ptr<GridSelection> selecaoDocumentos_;

    QWidget* Pnl_DadosDocumento = nullptr;
    // What the holds overview counted behind the bar that led here, over the documents it asked for.
    QLabel* lblOrigemPainel = nullptr;
    QString painelPendente_;
    QCheckBox* CkB_DataBloqueio = nullptr;
    QLabel* Label4 = nullptr;
    ui::MaskedDateEdit *Edt_DataBloqueioInicio = nullptr, *Edt_DataBloqueioFinal = nullptr;
    ui::NumericEdit *edtSetorResponsavel = nullptr, *edtMotivoBloqueio = nullptr;
    QToolButton *btnSetorResponsavel = nullptr, *btnMotivoBloqueio = nullptr;
    QLabel *Lbl_SetorResponsavel = nullptr, *Lbl_MotivoBloqueio = nullptr;
    QCheckBox* CkB_Documentos = nullptr;
    QLabel* Label13 = nullptr;
    QComboBox* ComboOperador = nullptr;
    QLineEdit* Edt_Documento = nullptr;
    ui::DataGrid* Grid_DocumentosBloqueados = nullptr;
    QToolButton* Spb_DetalhesDocumentosBloqueio = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    QLabel *Lbl_QtdeDocumentoSelecionado = nullptr, *Lbl_PesoDocumentoSelecionado = nullptr;
};

}  // namespace qe::quality
