#pragma once

#include <QGroupBox>
#include <QStringList>

#include <optional>
#include <vector>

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

    // Codes as read: each goes through the barcode layouts.
    void adicionarCodigos(const QStringList& codigos);
    // Box numbers the system already knows (a recall pack's), listed as they are.
    void adicionarCaixas(const QStringList& numeros);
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
    void adicionar(const QStringList& codigos, const std::vector<std::optional<QString>>& caixas);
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
