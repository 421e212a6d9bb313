#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;

namespace qe {
class Database;
class Query;
namespace dialogs {
class TF_ImpressaoEtiquetasMensagem;
}
}  // namespace qe

namespace qe::labels {

class OperacoesModel;

// One box looked up by its number: its data, the history of every operation it went through, and
// the ways to where its meat came from and where it was stored. The opener creates it, calls
// AbrirFormModoConsulta and releases it afterwards.
class TF_ConsultaEtiqueta : public dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiqueta(Database& database, QWidget* parent = nullptr);
    ~TF_ConsultaEtiqueta() override;

    // Shows the screen modally for the box number (as the label row holds it); a blank number
    // shows nothing. Returns when the screen closes.
    void AbrirFormModoConsulta(const QString& numeroEtiqueta);

    // Normalises DadosEntrada by the barcode layout of its length and looks the box up.
    void ProcessarLeitura();
    // Reopens the barcode-layout query for one datum (empty: every item) of codes of that length.
    void AbrirParametroCodigoBarras(const QString& colunaRelacionada, int campoChave);
    // The success signal.
    void SomOk();

    void btnLocalizarClick();
    void B_DetalhesEtiquetaClick();
    void lblEnderecoClick();

    QString DadosEntrada;
    QString numero_caixa;

    Query* Q_LoteEntrada = nullptr;
    Query* Q_Operacoes = nullptr;
    Query* Q_ParametoCodigoBarras = nullptr;
    dialogs::TF_ImpressaoEtiquetasMensagem* mensagem = nullptr;

    QToolButton* btnLocalizar = nullptr;
    QToolButton* B_DetalhesEtiqueta = nullptr;
    QAction* actLocalizar = nullptr;  // F9
    QAction* actSair = nullptr;       // F10
    QLineEdit* edtCodBar = nullptr;
    QLabel* lblEndereco = nullptr;
    QFrame* pnlStatus = nullptr;
    QLabel* txtStatus = nullptr;
    QListView* ctrlgrdOperacao = nullptr;
    OperacoesModel* operacoes = nullptr;

    // The value caption of a detail ("txtProduto", ...), by its objectName.
    QLabel* detalhe(const QString& objectName) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Q_LoteEntradaAfterOpen();
    void Q_LoteEntradaAfterClose();
    void LocalizarCaixa(const QString& numero);
    void MostrarDetalhes();
    void PintarStatus();
    void Alerta(const QString& texto);
    void lblEnderecoMouseEnter();
    void lblEnderecoMouseLeave();

    Database& database_;
    bool shown_ = false;
    struct Detail {
        QLabel* value;
        QString field;
        bool weight;
    };
    std::vector<Detail> details_;
};

}  // namespace qe::labels
