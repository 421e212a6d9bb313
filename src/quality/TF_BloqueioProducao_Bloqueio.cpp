/*
 * Lock and unlock commands of the production-lock screen. Each command checks that the active tab
 * offers it and has rows, checks the selection, and writes the selected keys into the IN-clause
 * lists. It then asks for confirmation and opens the lock details dialog with operation letter "B"
 * or "D". When the dialog returns 1, abrirDialogoBloqueio runs the search again so the grids show
 * the new lock state.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/QuilaRoutines.h"
#include "quality/CompanyBar.h"
#include "quality/LabelTab.h"
#include "quality/LockKeyLists.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "ui/Messages.h"

#include <QLineEdit>

#include <memory>

namespace qe::quality {

namespace {

const QString kSemSelecao =
    QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!");

}  // namespace

// Empties all three key lists first, so keys left from an earlier command cannot leak into this
// one. The active tab then refills them. Both callers treat false as a selection holding a product
// whose status is outside Produzida, Devolvida and Recepcionada.
bool TF_BloqueioProducao::GravarSelecaoClausulaIn(QChar operacao) {
    LimparClausulaIn(kChaveEtiquetas);
    LimparClausulaIn(kChaveDocumentos);
    LimparClausulaIn(kChaveHistoricos);
    return activeTab().GravarSelecaoClausulaIn(operacao);
}

void TF_BloqueioProducao::B_BloquearClick() {
    TabCommands& tab = activeTab();
    // Returns without a message when the tab does not offer locking or has no rows.
    if (!tab.offers(Command::Bloquear) || !tab.TemRegistros()) {
        return;
    }
    // The new document belongs to the company in the bar: a box emptied since the search names none.
    if (companyBar_->value() == 0) {
        ui::warning(QStringLiteral("Atenção! Informe o campo Empresa!"));
        companyBar_->focusCode();
        return;
    }
    // Counts the checked rows before anything is written to the key lists.
    if (ContarSelecionados() == 0) {
        ui::refuse(kSemSelecao);
    }
    // The label grid's marks are validated for operation 'B' before the IN clause is built.
    TbS_Etiquetas->ValidarSelecaoEtiquetas(u'B');
    if (!GravarSelecaoClausulaIn(u'B')) {
        ui::warning(
            QStringLiteral("ATENÇÃO! É necessário selecionar somente Produto(s) com Status (Produzida | "
                           "Devolvida | Recepcionada) para realizar esta operação. Por favor verifique."));
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirma o ") + QStringLiteral("Bloqueio") +
                     QStringLiteral(" dos Produtos selecionados?"))) {
        return;
    }
    // An empty target: no document number is pre-filled, and the document operation type is left
    // at its default.
    abrirDialogoBloqueio(QStringLiteral("B"), UnlockTarget{});
}

void TF_BloqueioProducao::B_DesbloquearClick() {
    TabCommands& tab = activeTab();
    if (!tab.offers(Command::Desbloquear) || !tab.TemRegistros()) {
        return;
    }
    // The target comes from the tab and carries the confirmation text, the document number and the
    // document operation type.
    UnlockTarget alvo = tab.alvoDesbloqueio();
    const int selecionados = ContarSelecionados();
    if (selecionados == 0) {
        ui::refuse(kSemSelecao);
    }
    // The label grid's marks are checked whatever the tab.
    TbS_Etiquetas->ValidarSelecaoEtiquetas(u'D');
    if (!GravarSelecaoClausulaIn(u'D')) {
        ui::refuse(
            QStringLiteral("ATENÇÃO! É necessário selecionar somente Produto(s) com Status (Produzida | "
                           "Devolvida | Recepcionada) para realizar esta operação."));
    }
    if (!ui::confirm(alvo.confirmacao)) {
        return;
    }
    // The number is shown only for a single selection. For example, with 3 rows checked the
    // dialog's document number box stays empty.
    if (selecionados != 1) {
        alvo.numeroDocumento.clear();
    }
    abrirDialogoBloqueio(QStringLiteral("D"), alvo);
}

void TF_BloqueioProducao::abrirDialogoBloqueio(const QString& operacao, const UnlockTarget& alvo) {
    // Released when it returns, also when something fails on the way.
    auto detalhe = std::make_unique<TF_BloqueioProducaoDetalhe>(this);
    detalhe->tipoOperacao = operacao;
    if (!alvo.numeroDocumento.isEmpty()) {
        // Shown only: the server unlocks each document under its own number.
        detalhe->Edt_NumeroDocumento->setText(alvo.numeroDocumento);
    }
    // The company code travels to the dialog as a double.
    detalhe->V_CodigoEmpresa = double(companyBar_->value());
    detalhe->V_TipoOperacaoDocumento = alvo.tipoOperacaoDocumento;
    // A result of 1 means the dialog was accepted; the search then runs again so locked and
    // unlocked rows move to their new state.
    if (detalhe->exec() == 1) {
        B_LocalizarClick();
    }
}

}  // namespace qe::quality
