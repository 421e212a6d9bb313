#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/GridSelection.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"

#include <QLineEdit>
#include <QTabWidget>

#include <memory>
#include <numeric>

namespace qe::quality {

namespace {

// Key lists of the lock dialog's server call.
constexpr int kChaveEtiquetas = 1;
constexpr int kChaveDocumentos = 9;

const QString kSemSelecao =
    QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!");

struct GradeAba {
    ui::DataGrid* grid = nullptr;
    Query* query = nullptr;
};

int colunaObrigatoria(const Query& q, const QString& campo) {
    const int column = q.fieldIndex(campo);
    if (column < 0) {
        throw Error(QStringLiteral("Campo %1 não encontrado.").arg(campo));
    }
    return column;
}

bool marcado(const Query& q, int row, int checkColumn) {
    return !q.isNull(row, checkColumn) && q.value(row, checkColumn).toDouble() == 1;
}

int contarMarcados(const GradeAba& aba) {
    if (aba.grid == nullptr || aba.query == nullptr || !aba.query->active()) {
        return 0;
    }
    const int check = colunaObrigatoria(*aba.query, GridSelection::kColunaSelecao);
    int count = 0;
    for (int row : aba.grid->displayedRows()) {
        if (marcado(*aba.query, row, check)) {
            ++count;
        }
    }
    return count;
}

// A key as the server's number column takes it; double holds every key the sequences give.
Variant chave(const Query& q, int row, int column) {
    return Variant::real(q.value(row, column).toDouble());
}

// Key list 11: the current history entry that each marked label showed; the server's label unlock
// refuses when a label's entry is no longer that one.
void GravarHistoricosMarcados(const Query& q, int check) {
    constexpr int kChaveHistoricos = 11;
    LimparClausulaIn(kChaveHistoricos);
    const int historico = colunaObrigatoria(q, QStringLiteral("ID_HIST_BLOQUEIO_LOTE_ENTRADA"));
    QList<Variant> chaves;
    for (int row = 0; row < q.recordCount(); ++row) {
        if (marcado(q, row, check) && !q.isNull(row, historico)) {
            chaves.append(chave(q, row, historico));
        }
    }
    GravarClausulaInLista(kChaveHistoricos, chaves);
}

GradeAba gradeAtiva(const TF_BloqueioProducao& tela) {
    QWidget* aba = tela.PgC_ControleQualidade->currentWidget();
    if (aba == tela.TbS_DocumentosBloqueados) {
        return {tela.Grid_DocumentosBloqueados, tela.Qr_Bloqueio_Lote_Entrada};
    }
    if (aba == tela.TbS_Devolucoes) {
        return {tela.Grid_Devolucao, tela.Qr_Bloqueio_Devolucao};
    }
    return {tela.cxGridLoteEntrada, tela.Q_LoteEntrada};
}

}  // namespace

int TF_BloqueioProducao::ContarSelecionados() const {
    return contarMarcados(gradeAtiva(*this));
}

void TF_BloqueioProducao::ValidarSelecaoEtiquetas(QChar operacao) const {
    const Query& q = *Q_LoteEntrada;
    if (!q.active()) {
        return;
    }
    const int check = colunaObrigatoria(q, GridSelection::kColunaSelecao);
    const int situacao = colunaObrigatoria(q, QStringLiteral("SITUACAO_BLOQUEIO"));
    const int documento = colunaObrigatoria(q, QStringLiteral("NUMERO_DOCUMENTO"));
    int bloqueados = 0;
    int desbloqueados = 0;
    int comDocumento = 0;
    // An unlock writes every marked row, hidden by the grid's filter or not, so its checks look at
    // all of them: a hidden marked label must not leave its lock document behind.
    std::vector<int> linhas;
    if (operacao == u'D') {
        linhas.resize(q.recordCount());
        std::iota(linhas.begin(), linhas.end(), 0);
    } else {
        linhas = cxGridLoteEntrada->displayedRows();
    }
    for (int row : linhas) {
        if (!marcado(q, row, check)) {
            continue;
        }
        if (q.text(row, situacao) == QLatin1String("1")) {
            ++bloqueados;
        } else {
            ++desbloqueados;
        }
        if (!q.text(row, documento).isEmpty()) {
            ++comDocumento;
        }
    }
    if (bloqueados > 0 && desbloqueados > 0) {
        ui::refuse(
            QStringLiteral("Não é permitido selecionar etiquetas Bloqueadas e Desbloqueadas ao mesmo "
                           "tempo! Por favor, refaça a seleção!"));
    }
    if (operacao == u'B' && bloqueados > 0) {
        ui::refuse(
            QStringLiteral("Para utilizar o botão \"Bloquear\" é necessário selecionar registros "
                           "desbloqueados! Por favor, refaça a seleção!"));
    }
    if (operacao == u'D') {
        if (desbloqueados > 0) {
            ui::refuse(
                QStringLiteral("Para utilizar o botão \"Desbloquear\" é necessário selecionar registros "
                               "bloqueados! Por favor, refaça a seleção!"));
        }
        if (comDocumento > 0) {
            ui::refuse(
                QStringLiteral("Para desbloquear etiquetas que possuem Número de Documento, utilize a aba "
                               "Documentos Bloqueados! Por favor, refaça a seleção!"));
        }
    }
}

bool TF_BloqueioProducao::GravarSelecaoClausulaIn(QChar operacao) {
    LimparClausulaIn(kChaveEtiquetas);
    LimparClausulaIn(kChaveDocumentos);

    if (PgC_ControleQualidade->currentWidget() != TbS_Etiquetas) {
        const GradeAba aba = gradeAtiva(*this);
        if (aba.grid == nullptr || aba.query == nullptr || !aba.query->active()) {
            return false;
        }
        const Query& q = *aba.query;
        const int check = colunaObrigatoria(q, GridSelection::kColunaSelecao);
        const int documento = colunaObrigatoria(q, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
        QList<Variant> chaves;
        for (int row : aba.grid->displayedRows()) {
            if (marcado(q, row, check)) {
                chaves.append(chave(q, row, documento));
            }
        }
        GravarClausulaInLista(kChaveDocumentos, chaves);
        return !chaves.isEmpty();
    }

    Query& q = *Q_LoteEntrada;
    if (!q.active()) {
        return false;
    }
    const int lembrada = q.recNo();
    cxGridLoteEntrada->expandAll();
    const int check = colunaObrigatoria(q, GridSelection::kColunaSelecao);
    const int etiqueta = colunaObrigatoria(q, QStringLiteral("ID_LOTE_ENTRADA"));
    const int status = colunaObrigatoria(q, QStringLiteral("STATUS"));
    // Every row of the result, also those the grid's filter hides: a mark set before filtering counts.
    QList<Variant> chaves;
    chaves.reserve(q.recordCount());
    bool statusValido = true;
    for (int row = 0; row < q.recordCount(); ++row) {
        if (!marcado(q, row, check)) {
            continue;
        }
        if (operacao == u'B') {
            const QString situacao = q.text(row, status).toUpper();
            if (situacao != QLatin1String("PRODUZIDA") && situacao != QLatin1String("DEVOLVIDA") &&
                situacao != QLatin1String("RECEPCIONADA")) {
                statusValido = false;
                break;
            }
        }
        chaves.append(chave(q, row, etiqueta));
    }
    // One statement: the keys of the rows before a refused one are written, as one call per row left them.
    GravarClausulaInLista(kChaveEtiquetas, chaves);
    GravarHistoricosMarcados(q, check);
    if (!statusValido) {
        return false;
    }
    if (lembrada >= 0 && lembrada < q.recordCount() && q.recNo() != lembrada) {
        q.moveTo(lembrada);
    }
    return !chaves.isEmpty();
}

void TF_BloqueioProducao::B_BloquearClick() {
    if (!Q_LoteEntrada->active() || Q_LoteEntrada->isEmpty()) {
        return;
    }
    if (ContarSelecionados() == 0) {
        ui::refuse(kSemSelecao);
    }
    ValidarSelecaoEtiquetas(u'B');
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
    detalhe->V_CodigoEmpresa = double(edtEmpresa->value());
    detalhe->V_TipoOperacaoDocumento = 0;
    if (detalhe->exec() == 1) {
        B_LocalizarClick();
    }
}

void TF_BloqueioProducao::B_DesbloquearClick() {
    const GradeAba aba = gradeAtiva(*this);
    if (aba.query == nullptr || !aba.query->active() || aba.query->isEmpty()) {
        return;
    }
    const bool etiquetas = PgC_ControleQualidade->currentWidget() == TbS_Etiquetas;
    const QString confirmacao =
        etiquetas ? QStringLiteral("Confirma o Desbloqueio do(s) Produto(s) selecionado(s)?")
                  : QStringLiteral("Confirma o Desbloqueio do(s) Documento(s) selecionado(s)?");
    const int selecionados = ContarSelecionados();
    if (selecionados == 0) {
        ui::refuse(kSemSelecao);
    }
    ValidarSelecaoEtiquetas(u'D');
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
        detalhe->Edt_NumeroDocumento->setText(
            aba.query->fieldByName(QStringLiteral("NUMERO_DOCUMENTO")).asString());
    }
    detalhe->V_CodigoEmpresa = double(edtEmpresa->value());
    detalhe->V_TipoOperacaoDocumento = etiquetas ? 0 : 1;
    if (detalhe->exec() == 1) {
        B_LocalizarClick();
    }
}

}  // namespace qe::quality
