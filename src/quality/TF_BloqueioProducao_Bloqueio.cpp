#include "quality/TF_BloqueioProducao.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/CompanyBar.h"
#include "quality/GridSelection.h"
#include "quality/LabelTab.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"

#include <QLineEdit>

#include <memory>

namespace qe::quality {

namespace {

// Key lists of the lock dialog's server call.
constexpr int kChaveEtiquetas = 1;
constexpr int kChaveDocumentos = 9;
// The current history entry each marked label showed: the server's label unlock refuses a label whose
// entry is no longer that one.
constexpr int kChaveHistoricos = 11;

const QString kSemSelecao =
    QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!");

// A key as the server's number column takes it; double holds every key the sequences give.
Variant chave(const Query& q, int row, int column) {
    return Variant::real(q.value(row, column).toDouble());
}

}  // namespace

bool TF_BloqueioProducao::GravarSelecaoClausulaIn(QChar operacao) {
    LimparClausulaIn(kChaveEtiquetas);
    LimparClausulaIn(kChaveDocumentos);
    LimparClausulaIn(kChaveHistoricos);

    if (!labelsActive()) {
        const GridSelection& selecao = activeTab().selection();
        const Query& q = selecao.query();
        if (!q.active()) {
            return false;
        }
        const int documento = selecao.coluna(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
        QList<Variant> chaves;
        for (int row : selecao.LinhasMarcadas(GridSelection::Exibidas)) {
            chaves.append(chave(q, row, documento));
        }
        GravarClausulaInLista(kChaveDocumentos, chaves);
        return !chaves.isEmpty();
    }

    const GridSelection& selecao = TbS_Etiquetas->selection();
    Query& q = selecao.query();
    if (!q.active()) {
        return false;
    }
    const int lembrada = q.recNo();
    TbS_Etiquetas->grid().expandAll();
    const int etiqueta = selecao.coluna(QStringLiteral("ID_LOTE_ENTRADA"));
    const int status = selecao.coluna(QStringLiteral("STATUS"));
    const int historico = selecao.coluna(QStringLiteral("ID_HIST_BLOQUEIO_LOTE_ENTRADA"));
    // Every row of the result, also those the grid's filter hides: a mark set before filtering counts.
    const std::vector<int> marcadas = selecao.LinhasMarcadas(GridSelection::Todas);
    QList<Variant> chaves;
    QList<Variant> historicos;
    chaves.reserve(qsizetype(marcadas.size()));
    bool statusValido = true;
    for (int row : marcadas) {
        if (operacao == u'B') {
            const QString situacao = q.text(row, status).toUpper();
            if (situacao != QLatin1String("PRODUZIDA") && situacao != QLatin1String("DEVOLVIDA") &&
                situacao != QLatin1String("RECEPCIONADA")) {
                statusValido = false;
                break;
            }
        }
        chaves.append(chave(q, row, etiqueta));
        if (!q.isNull(row, historico)) {
            historicos.append(chave(q, row, historico));
        }
    }
    // One statement: the keys of the rows before a refused one are written, as one call per row left them.
    GravarClausulaInLista(kChaveEtiquetas, chaves);
    GravarClausulaInLista(kChaveHistoricos, historicos);
    if (!statusValido) {
        return false;
    }
    if (lembrada >= 0 && lembrada < q.recordCount() && q.recNo() != lembrada) {
        q.moveTo(lembrada);
    }
    return !chaves.isEmpty();
}

void TF_BloqueioProducao::B_BloquearClick() {
    const Query& etiquetas = TbS_Etiquetas->query();
    if (!etiquetas.active() || etiquetas.isEmpty()) {
        return;
    }
    if (ContarSelecionados() == 0) {
        ui::refuse(kSemSelecao);
    }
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
    // Released when it returns, also when something fails on the way.
    auto detalhe = std::make_unique<TF_BloqueioProducaoDetalhe>(this);
    detalhe->tipoOperacao = QStringLiteral("B");
    detalhe->V_CodigoEmpresa = double(companyBar_->value());
    detalhe->V_TipoOperacaoDocumento = 0;
    if (detalhe->exec() == 1) {
        B_LocalizarClick();
    }
}

void TF_BloqueioProducao::B_DesbloquearClick() {
    if (overviewActive()) {
        return;
    }
    Query& q = activeTab().query();
    if (!q.active() || q.isEmpty()) {
        return;
    }
    const bool etiquetas = labelsActive();
    const QString confirmacao =
        etiquetas ? QStringLiteral("Confirma o Desbloqueio do(s) Produto(s) selecionado(s)?")
                  : QStringLiteral("Confirma o Desbloqueio do(s) Documento(s) selecionado(s)?");
    const int selecionados = ContarSelecionados();
    if (selecionados == 0) {
        ui::refuse(kSemSelecao);
    }
    TbS_Etiquetas->ValidarSelecaoEtiquetas(u'D');
    if (!GravarSelecaoClausulaIn(u'D')) {
        ui::refuse(
            QStringLiteral("ATENÇÃO! É necessário selecionar somente Produto(s) com Status (Produzida | "
                           "Devolvida | Recepcionada) para realizar esta operação."));
    }
    if (!ui::confirm(confirmacao)) {
        return;
    }
    auto detalhe = std::make_unique<TF_BloqueioProducaoDetalhe>(this);
    detalhe->tipoOperacao = QStringLiteral("D");
    // Shown only: the server unlocks each document under its own number.
    if (selecionados == 1 && !etiquetas) {
        detalhe->Edt_NumeroDocumento->setText(q.fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString());
    }
    detalhe->V_CodigoEmpresa = double(companyBar_->value());
    detalhe->V_TipoOperacaoDocumento = etiquetas ? 0 : 1;
    if (detalhe->exec() == 1) {
        B_LocalizarClick();
    }
}

}  // namespace qe::quality
