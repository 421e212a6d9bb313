#pragma once

#include "dialogs/forms/TF_Single_Form5.h"

#include <QList>
#include <QStringList>

class QLabel;
class QTabWidget;
class QToolButton;

namespace qe {
class Database;
namespace ui {
class DataGrid;
}
}  // namespace qe

namespace qe::recall {

class RecallPack;

// "Rastreabilidade / Recall": the recall pack of a lock document or of marked labels, a summary on
// top and one grid per part; exports the whole pack to one .xlsx workbook, prints an A4 summary and
// hands the boxes still in stock over to be locked.
class TF_Rastreabilidade : public qe::dialogs::TF_Single_Form5 {
    Q_OBJECT
public:
    TF_Rastreabilidade(Database& database, QWidget* parent = nullptr);
    ~TF_Rastreabilidade() override;

    // Builds the pack of a lock document's boxes and shows it modally, the document named by its number.
    void exibirDocumento(qint64 idBloqueioLoteEntrada);
    // Builds the pack of these labels (keys) and shows it modally.
    void exibirCaixas(const QList<qint64>& caixas, const QString& origem);

    RecallPack& pacote() const { return *pacote_; }

    // Writes the summary and every part, a sheet each, to an .xlsx workbook.
    void exportarPara(const QString& fileName);
    // Prints the A4 summary with origins, distribution and mass balance, to the report destination.
    void imprimir();

    QToolButton* B_ExportarPacote = nullptr;
    QToolButton* B_ImprimirPacote = nullptr;
    QToolButton* B_BloquearEmEstoque = nullptr;
    QTabWidget* PgC_Rastreabilidade = nullptr;
    ui::DataGrid *Grid_RecallCaixas = nullptr, *Grid_RecallOrigens = nullptr,
                 *Grid_RecallMesmaOrigem = nullptr, *Grid_RecallDistribuicao = nullptr,
                 *Grid_RecallBalanco = nullptr;
    QLabel *Lbl_ResumoCaixas = nullptr, *Lbl_ResumoMesmaOrigem = nullptr, *Lbl_ResumoClientes = nullptr,
           *Lbl_ResumoDiferenca = nullptr, *Lbl_ResumoOrigem = nullptr, *Lbl_ResumoEmissao = nullptr,
           *Lbl_ResumoEstornadas = nullptr;

signals:
    // The pack's box numbers still in stock, for the label tab to mark and lock under a new document.
    void bloquearEmEstoque(const QStringList& numerosCaixa);

private:
    // The pack of the boxes, named `origem`; `documento` is the lock document's key (0 for marked
    // labels) and `numeroDocumento` its number.
    void exibir(const QList<qint64>& caixas, const QString& origem, qint64 documento,
                const QString& numeroDocumento);
    void atualizarResumo();
    void B_ExportarPacoteClick();
    void B_BloquearEmEstoqueClick();
    // The grids in workbook and print order, with their titles.
    QList<std::pair<QString, ui::DataGrid*>> partes() const;

    RecallPack* pacote_ = nullptr;
    QString origem_;
    qint64 documento_ = 0;  // the lock document of the pack, 0 for marked labels
};

}  // namespace qe::recall
