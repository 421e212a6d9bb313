/*
 * Returns tab of the production-lock screen: the situation, period and return-document filters,
 * the grid's check column with totals, and the mark and export buttons. Every filter change closes
 * Qr_Bloqueio_Devolucao. Its after-close handler, connected in the documents file, disables the
 * commands and zeroes the totals, so no result is acted on under changed filters. The situation
 * buttons and a filled document box also start a new search. connectReturnsTab is called from
 * connectDocumentTabs, so it runs together with the document tab's wiring.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Query.h"
#include "quality/BoxEvents.h"
#include "quality/CaptionClick.h"
#include "quality/GridSelection.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace qe::quality {

// Clicking the caption beside a check box (Label10, Label16) toggles it just as clicking the box
// does. Leaving the document box starts a search when it is not blank.
void TF_BloqueioProducao::connectReturnsTab() {
    ui::connectGuarded(RdG_SituacaoDevolucao, &QButtonGroup::idClicked, this,
                       [this] { RdG_SituacaoDevolucaoClick(); });
    ui::connectGuarded(CkB_Periodo, &QCheckBox::clicked, this, [this] { CkB_PeriodoClick(); });
    new CaptionClick(Label10, [this] { Label10Click(); });
    ui::connectGuarded(CkB_DocumentoDevolucao, &QCheckBox::clicked, this,
                       [this] { CkB_DocumentoDevolucaoClick(); });
    new CaptionClick(Label16, [this] { Label16Click(); });
    new BoxEvents(Edt_DocumentoDevolucao, [this] { Edt_DocumentoDevolucaoExit(); });

    // Keeps the checked rows of the returns grid keyed by ID_BLOQUEIO_LOTE_ENTRADA and totals
    // QTDE_ETIQUETAS and PESO_ETIQUETAS into the two selection labels.
    selecaoDevolucoes_ = std::make_unique<GridSelection>(
        *Grid_Devolucao, *Qr_Bloqueio_Devolucao, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"),
        QStringLiteral("QTDE_ETIQUETAS"), QStringLiteral("PESO_ETIQUETAS"), *Lbl_QtdeDevolucaoSelecionado,
        *Lbl_PesoDevolucaoSelecionado);
    // Any edit in the check column recomputes the totals through grade 2, which is the returns
    // grid.
    ui::connectGuarded(Grid_Devolucao->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { View_DevolucaoSELECIONADOPropertiesEditValueChanged(); });
    ui::connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    ui::connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    ui::connectGuarded(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    ui::connectGuarded(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
}

void TF_BloqueioProducao::limparFiltrosDevolucoes() {
    // Button 0 becomes the default situation; setChecked does not emit idClicked, so no search
    // starts here.
    RdG_SituacaoDevolucao->button(0)->setChecked(true);
    // setChecked does not emit clicked, so each handler is called directly to clear and disable
    // the boxes it controls. Boxes already unchecked are skipped, which avoids needless query
    // closes.
    if (CkB_Periodo->isChecked()) {
        CkB_Periodo->setChecked(false);
        CkB_PeriodoClick();
    }
    if (CkB_DocumentoDevolucao->isChecked()) {
        CkB_DocumentoDevolucao->setChecked(false);
        CkB_DocumentoDevolucaoClick();
    }
    // Empty codes pass their checks as "every order" and "every B.O.".
    Edt_Pedido->clear();
    Lbl_DescricaoPedido->setText(QStringLiteral("<Todos>"));
    Edt_BO->clear();
    Lbl_DescricaoBO->setText(QStringLiteral("<Todos>"));
}

void TF_BloqueioProducao::RdG_SituacaoDevolucaoClick() {
    Qr_Bloqueio_Devolucao->close();
    // With company 0 the grid stays closed and no search runs.
    if (edtEmpresa->value() != 0) {
        B_LocalizarClick();
    }
}

void TF_BloqueioProducao::CkB_PeriodoClick() {
    switchPeriod(CkB_Periodo, Edt_PeriodoInicio, Edt_PeriodoFinal);
    Qr_Bloqueio_Devolucao->close();
}

// A caption click flips the check box and then runs the same handler as a box click.
void TF_BloqueioProducao::Label10Click() {
    CkB_Periodo->setChecked(!CkB_Periodo->isChecked());
    CkB_PeriodoClick();
}

void TF_BloqueioProducao::CkB_DocumentoDevolucaoClick() {
    switchDocument(CkB_DocumentoDevolucao, ComboOperadorDevolucao, Edt_DocumentoDevolucao);
    Qr_Bloqueio_Devolucao->close();
}

void TF_BloqueioProducao::Label16Click() {
    CkB_DocumentoDevolucao->setChecked(!CkB_DocumentoDevolucao->isChecked());
    CkB_DocumentoDevolucaoClick();
}

void TF_BloqueioProducao::Edt_DocumentoDevolucaoExit() {
    // A blank or space-only document box does not start a search.
    if (!Edt_DocumentoDevolucao->text().trimmed().isEmpty()) {
        B_LocalizarClick();
    }
}

// Disables every command that needs a result row and zeroes the selection totals, so a closed grid
// shows no stale quantities.
void TF_BloqueioProducao::Qr_Bloqueio_DevolucaoAfterClose() {
    B_ConsultaEtiqueta->setEnabled(false);
    B_Bloquear->setEnabled(false);
    B_Desbloquear->setEnabled(false);
    Spb_DetalhesDevolucaoBloqueio->setEnabled(false);
    selecaoDevolucoes_->ZerarTotais();
}

void TF_BloqueioProducao::View_DevolucaoSELECIONADOPropertiesEditValueChanged() {
    AtualizarTotaisSelecao(2);
}

// Converts the int to GridSelection::Modo and passes it through unchanged.
void TF_BloqueioProducao::MarcarDevolucoes(int modo) {
    selecaoDevolucoes_->Marcar(GridSelection::Modo(modo));
}

// On this tab buttons 7, 8 and 9 select all, unmark all and invert. On the documents tab, buttons
// 1 to 3 run these modes in reverse order.
void TF_BloqueioProducao::SpeedButton7Click() {
    MarcarDevolucoes(GridSelection::SelecionarTodos);
}

void TF_BloqueioProducao::SpeedButton8Click() {
    MarcarDevolucoes(GridSelection::DesmarcarTodos);
}

void TF_BloqueioProducao::SpeedButton9Click() {
    MarcarDevolucoes(GridSelection::Inverter);
}

// Exports through the returns selection helper.
void TF_BloqueioProducao::SpeedButton10Click() {
    selecaoDevolucoes_->Exportar();
}

}  // namespace qe::quality
