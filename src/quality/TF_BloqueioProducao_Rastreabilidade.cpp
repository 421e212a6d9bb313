#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/GridSelection.h"
#include "quality/LabelTab.h"
#include "recall/TF_Rastreabilidade.h"
#include "ui/Messages.h"

#include <QTabWidget>

namespace qe::quality {

void TF_BloqueioProducao::B_RastreabilidadeClick() {
    recall::TF_Rastreabilidade pacote(dataBase(), this);
    connect(&pacote, &recall::TF_Rastreabilidade::bloquearEmEstoque, this,
            [this](const QStringList& numeros) { bloquearEmEstoque(numeros); });
    QualityTab& tab = activeTab();
    if (labelsActive()) {
        GridSelection& selecao = tab.selection();
        if (!selecao.query().active()) {
            ui::warning(QStringLiteral("Nenhuma etiqueta selecionada."));
            return;
        }
        const int etiqueta = selecao.coluna(QStringLiteral("ID_LOTE_ENTRADA"));
        QList<qint64> caixas;
        for (int row : selecao.LinhasMarcadas(GridSelection::Exibidas)) {
            const qint64 id = selecao.query().value(row, etiqueta).toInt64();
            if (!caixas.contains(id))
                caixas << id;
        }
        pacote.exibirCaixas(caixas, QStringLiteral("Etiquetas selecionadas (%1)").arg(caixas.size()));
        return;
    }
    Query& q = tab.query();
    if (!q.active() || q.isEmpty() || !q.hasField(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"))) {
        ui::warning(QStringLiteral("Nenhum documento selecionado."));
        return;
    }
    pacote.exibirDocumento(q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).asInteger());
}

void TF_BloqueioProducao::bloquearEmEstoque(const QStringList& numerosCaixa) {
    PgC_ControleQualidade->setCurrentWidget(TbS_Etiquetas);
    TbS_Etiquetas->receberCaixas(numerosCaixa);
}

}  // namespace qe::quality
