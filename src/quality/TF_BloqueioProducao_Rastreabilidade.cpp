/*
 * Opens the recall pack for the active tab, but only if that tab offers the traceability command.
 * When the pack asks to lock boxes in stock, the box numbers go to the label tab, which is brought
 * to the front first.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "quality/LabelTab.h"
#include "recall/TF_Rastreabilidade.h"

#include <QTabWidget>

namespace qe::quality {

void TF_BloqueioProducao::B_RastreabilidadeClick() {
    TabCommands& tab = activeTab();
    if (!tab.offers(Command::Rastreabilidade)) {
        return;
    }
    recall::TF_Rastreabilidade pacote(dataBase(), this);
    connect(&pacote, &recall::TF_Rastreabilidade::bloquearEmEstoque, this,
            [this](const QStringList& numeros) { bloquearEmEstoque(numeros); });
    tab.Rastreabilidade(pacote);
}

void TF_BloqueioProducao::bloquearEmEstoque(const QStringList& numerosCaixa) {
    PgC_ControleQualidade->setCurrentWidget(TbS_Etiquetas);
    TbS_Etiquetas->receberCaixas(numerosCaixa);
}

}  // namespace qe::quality
