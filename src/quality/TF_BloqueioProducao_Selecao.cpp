/*
 * Marks rows of the incoming-lot grid and keeps the totals of the marked rows on screen.
 * GridSelection holds the grid, its query, the quantity and weight fields and the two total
 * labels. The bulk commands take one of two paths. With a column filter on the grid they go
 * through GridSelection. Without one they act on the query itself, either by running it again with
 * a mark parameter or by flipping each record's mark. The details button opens a view-only dialog
 * for the lock history of the current row.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/GridSelection.h"
#include "quality/TF_BloqueioProducaoDetalheEtiqueta.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace qe::quality {

namespace {

// Footer summaries of the label grid, in the order they were added.
constexpr int kFooterPeso = 0;
constexpr int kFooterQuantidade = 1;

}  // namespace

void TF_BloqueioProducao::connectSelection() {
    // Every handler below calls through selecao_, so this must be built before any of the signals
    // can fire, which is why it comes first.
    selecao_ =
        std::make_unique<GridSelection>(*cxGridLoteEntrada, *Q_LoteEntrada, QStringLiteral("ID_LOTE_ENTRADA"),
                                        QStringLiteral("QUANTIDADE_ETIQUETA"), QStringLiteral("PESO"),
                                        *Lbl_QtdeSelecionado, *Lbl_PesoSelecionado);
    // A single mark edited by hand changes the totals, so they are summed again after each edit.
    ui::connectGuarded(cxGridLoteEntrada->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this, [this] { AtualizarTotaisSelecao(); });
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    ui::connectGuarded(Spb_DetalhesBloqueio, &QToolButton::clicked, this,
                       [this] { Spb_DetalhesBloqueioClick(); });
    ui::connectGuarded(Spb_ExportaExcel, &QToolButton::clicked, this, [this] { Spb_ExportaExcelClick(); });
}

void TF_BloqueioProducao::AtualizarTotaisSelecao() {
    selecao_->AtualizarTotaisSelecao();
}

void TF_BloqueioProducao::MarcarTodosConsulta(int marcar) {
    // The search runs again with the blocks and values of the last one; only the mark changes.
    Q_LoteEntrada->close();
    Q_LoteEntrada->paramByName(QStringLiteral("selecionar")).setAsInteger(marcar);
    Q_LoteEntrada->open();
    // Marking every row makes the totals equal to the grid's footer sums over the whole result, so
    // nothing is summed row by row. Unmarking every row simply zeroes them.
    if (marcar == 1) {
        selecao_->DefinirTotais(cxGridLoteEntrada->footerValue(kFooterQuantidade),
                                cxGridLoteEntrada->footerValue(kFooterPeso));
    } else {
        selecao_->ZerarTotais();
    }
}

void TF_BloqueioProducao::MarcarTodosGrade(int marcar) {
    selecao_->MarcarTodosGrade(marcar);
}

// Flips each record's mark in the query. The new totals sum only the rows that were unmarked
// before, since those are the ones now marked. Example: quantities 3 (marked) and 5 (unmarked) end
// as unmarked and marked, and the quantity total becomes 5.
void TF_BloqueioProducao::InverterSelecaoConsulta() {
    Query& q = *Q_LoteEntrada;
    const int mark = q.fieldIndex(GridSelection::kColunaSelecao);
    const int quantity = q.fieldIndex(QStringLiteral("QUANTIDADE_ETIQUETA"));
    const int weight = q.fieldIndex(QStringLiteral("PESO"));
    double quantidade = 0;
    double peso = 0;
    // Updates are held back so the grid does not repaint once per record while the marks change.
    cxGridLoteEntrada->beginUpdate();
    for (int row = 0; row < q.recordCount(); ++row) {
        // Any stored value other than 1 counts as unmarked, so it becomes 1 and is added to the
        // totals.
        const bool marked = q.value(row, mark).toInt64() == 1;
        q.setValue(row, mark, Variant::int32(marked ? 0 : 1));
        if (!marked) {
            quantidade += q.value(row, quantity).toDouble();
            peso += q.value(row, weight).toDouble();
        }
    }
    // After the loop the cursor is left on the last record, so it is moved back to the first
    // before the grid redraws.
    q.first();
    cxGridLoteEntrada->endUpdate();
    selecao_->DefinirTotais(quantidade, peso);
}

void TF_BloqueioProducao::InverterSelecaoGrade() {
    selecao_->InverterSelecaoGrade();
}

// The bulk commands act on a search result: a closed query has nothing to mark and no search to repeat.
void TF_BloqueioProducao::b_SelecionarTodosClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    // With a column filter, the query path would also mark rows the filter hides, because it
    // reopens the whole result with every row marked. So the grid path is used instead.
    cxGridLoteEntrada->hasColumnFilter() ? MarcarTodosGrade(1) : MarcarTodosConsulta(1);
}

void TF_BloqueioProducao::b_DesmarcarTodosClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    cxGridLoteEntrada->hasColumnFilter() ? MarcarTodosGrade(0) : MarcarTodosConsulta(0);
}

void TF_BloqueioProducao::b_InverterSelecaoClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    cxGridLoteEntrada->hasColumnFilter() ? InverterSelecaoGrade() : InverterSelecaoConsulta();
}

void TF_BloqueioProducao::Spb_ExportaExcelClick() {
    selecao_->Exportar();
}

// Shows the lock history of the current row in the detail dialog, turned into a viewer. Its
// fields, lookup buttons and memo are disabled or made read-only, and saving is switched off.
void TF_BloqueioProducao::Spb_DetalhesBloqueioClick() {
    // Owned by the screen and released when it closes, also when something fails on the way.
    std::unique_ptr<TF_BloqueioProducaoDetalheEtiqueta> detalhe =
        std::make_unique<TF_BloqueioProducaoDetalheEtiqueta>(dataBase(), this);
    Query& hist = *detalhe->Qr_HistBloqueioLoteEntrada;
    hist.close();
    // The history key of the current lot-entry row becomes the dialog query's parameter.
    hist.paramByName(QStringLiteral("id_hist_bloqueio_lote_entrada"))
        .setAsFloat(Q_LoteEntrada->fieldByName(QStringLiteral("ID_HIST_BLOQUEIO_LOTE_ENTRADA")).asFloat());
    hist.open();

    // The disabled inputs get the button face as their background, so they look read-only rather
    // than editable.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (QWidget* input : {static_cast<QWidget*>(detalhe->Edt_SetorResponsavel),
                           static_cast<QWidget*>(detalhe->Edt_MotivoBloqueio),
                           static_cast<QWidget*>(detalhe->Edt_NumeroDocumento)}) {
        input->setEnabled(false);
        QPalette palette = input->palette();
        palette.setColor(QPalette::Base, face);
        input->setPalette(palette);
    }
    detalhe->btnSetorResponsavel->setEnabled(false);
    detalhe->btnMotivoBloqueio->setEnabled(false);
    detalhe->DBMemo1->setReadOnly(true);
    QPalette memo = detalhe->DBMemo1->palette();
    memo.setColor(QPalette::Base, face);
    detalhe->DBMemo1->setPalette(memo);
    detalhe->B_Grava->setEnabled(false);
    // Runs modally. The dialog is destroyed when this method returns.
    detalhe->exec();
}

}  // namespace qe::quality
