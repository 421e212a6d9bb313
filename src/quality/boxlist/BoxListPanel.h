#pragma once

#include <QGroupBox>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace qe::quality {

class BoxListModel;

// The box list of the label tab: codes scanned one after another (a scanner types the code and
// Enter), pasted or read from a file, each read through the barcode layouts of the current company
// and looked up at once. While it holds codes, the label search is restricted to its boxes.
class BoxListPanel : public QGroupBox {
    Q_OBJECT
public:
    // The session's key list that carries the list's box numbers to the server.
    static constexpr int kChaveListaCaixas = 12;

    explicit BoxListPanel(QWidget* parent = nullptr);

    // Whether the list restricts the search: it holds at least one code.
    bool ativa() const;
    // Writes the list's distinct box numbers as the session's key list for the search. Refuses
    // (warning, then the silent abort) a list without any valid box number.
    void gravarChaves();

    void adicionarCodigos(const QStringList& codigos);
    void colar();
    void abrirArquivo();
    void lerArquivo(const QString& caminho);
    void removerSelecionadas();
    void limpar();
    void copiar() const;
    void exportar();

    BoxListModel& model() const { return *model_; }

private:
    void lerLeitura();
    void atualizarTotais();
    QString comoTexto() const;

    BoxListModel* model_ = nullptr;
    QLineEdit* edtLeituraCaixa = nullptr;
    QTableView* grdListaCaixas = nullptr;
    QLabel* lblTotaisListaCaixas = nullptr;
    QToolButton *btnColarCaixas = nullptr, *btnArquivoCaixas = nullptr, *btnRemoverCaixas = nullptr,
                *btnLimparCaixas = nullptr, *btnCopiarCaixas = nullptr, *btnExportarCaixas = nullptr;
};

}  // namespace qe::quality
