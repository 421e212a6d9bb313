#pragma once

#include "quality/TF_BloqueioProducaoDetalheDocumento.h"

#include <memory>

namespace qe::quality {

class GridSelection;

// One return lock: the lock document, the state and result of its analysis, the return's bulletin,
// order and invoice, and the labels it still holds. The checked labels are released with a sector,
// an unlock reason and a report, in as many passes as the analysis takes; each pass stamps the
// document. Created for one use by the returns tab and released after it.
class TF_BloqueioProducaoDetalheDevolucao : public TF_BloqueioProducaoDetalheDocumento {
    Q_OBJECT
public:
    explicit TF_BloqueioProducaoDetalheDevolucao(QWidget* parent = nullptr);
    ~TF_BloqueioProducaoDetalheDevolucao() override;

    // The returns tab's sequence: as for a lock document, with this dialog. Returns the modal
    // result: QDialog::Accepted after a successful release (the tab then searches again).
    static int showReturn(QWidget* owner, const Variant& idBloqueioLoteEntrada);

    QGroupBox* GroupBox_Situacao = nullptr;
    QLineEdit* DBEdit_situacao_descricao = nullptr;
    QLineEdit* DBEdit_resultado = nullptr;
    QGroupBox* GroupBox_Devolucao = nullptr;
    QLineEdit* DBEdit_id_boletim_ocorrencia_dev = nullptr;
    QLineEdit* DBEdit_sequencial_pedido = nullptr;
    QLineEdit* DBEdit_nota_entrada = nullptr;
    QLineEdit* DBEdit_especie = nullptr;
    QLineEdit* DBEdit_serie = nullptr;

    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton9 = nullptr,
                *SpeedButton10 = nullptr;
    QLabel *Lbl_QtdeDevolucaoSelecionado = nullptr, *Lbl_PesoDevolucaoSelecionado = nullptr;

    void B_DesbloqueioClick() override;
    // Key list 10: the checked labels; returns how many were written.
    int GravarEtiquetasSelecionadas();
    void MarcarEtiquetas(int modo);
    void AtualizarTotaisEtiquetas();
    void View_LoteEntradaSELECIONADOPropertiesEditValueChanged();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();

private:
    void buildReturnGroups();
    void buildSelectionBar();
    void showReturnHeader();

    std::unique_ptr<GridSelection> selecao_;
};

}  // namespace qe::quality
