#include "quality/LabelTab.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "labels/TF_ConsultaEtiqueta.h"
#include "quality/CompanyBar.h"
#include "quality/GridSelection.h"
#include "quality/LockKeyLists.h"
#include "quality/TF_BloqueioProducaoDetalheEtiqueta.h"
#include "quality/boxlist/BoxListPanel.h"
#include "recall/TF_Rastreabilidade.h"
#include "ui/Guard.h"
#include "ui/InputLook.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/SearchProgress.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>

namespace qe::quality {

void LabelTab::connectSelection() {
    selecao_ =
        std::make_unique<GridSelection>(*cxGridLoteEntrada, *Q_LoteEntrada, QStringLiteral("ID_LOTE_ENTRADA"),
                                        QStringLiteral("QUANTIDADE_ETIQUETA"), QStringLiteral("PESO"),
                                        *Lbl_QtdeSelecionado, *Lbl_PesoSelecionado);
    ui::connectGuarded(cxGridLoteEntrada->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { selecao_->AtualizarTotaisSelecao(); });
    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    ui::connectGuarded(cxGridLoteEntrada, &ui::DataGrid::rowDoubleClicked, this, [this](int row) {
        Q_LoteEntrada->moveTo(row);
        B_ConsultaEtiquetaClick();
    });
    ui::connectGuarded(Spb_DetalhesBloqueio, &QToolButton::clicked, this,
                       [this] { Spb_DetalhesBloqueioClick(); });
    ui::connectGuarded(Spb_ExportaExcel, &QToolButton::clicked, this, [this] { Spb_ExportaExcelClick(); });
}

void LabelTab::MarcarTodosConsulta(int marcar) {
    // The search runs again with the blocks and values of the last one; only the mark changes.
    Q_LoteEntrada->close();
    Q_LoteEntrada->paramByName(QStringLiteral("selecionar")).setAsInteger(marcar);
    search_->run(*Q_LoteEntrada, [this, marcar] {
        if (marcar == 1) {
            selecao_->DefinirTotais(cxGridLoteEntrada->footerValue(footerQuantidade_),
                                    cxGridLoteEntrada->footerValue(footerPeso_));
        } else {
            selecao_->ZerarTotais();
        }
    });
}

// The bulk commands act on a search result: a closed query has nothing to mark and no search to repeat.
void LabelTab::b_SelecionarTodosClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    cxGridLoteEntrada->hasColumnFilter() ? selecao_->MarcarTodosGrade(1) : MarcarTodosConsulta(1);
}

void LabelTab::b_DesmarcarTodosClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    cxGridLoteEntrada->hasColumnFilter() ? selecao_->MarcarTodosGrade(0) : MarcarTodosConsulta(0);
}

void LabelTab::b_InverterSelecaoClick() {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    cxGridLoteEntrada->hasColumnFilter() ? selecao_->InverterSelecaoGrade()
                                         : selecao_->InverterSelecaoConsulta();
}

void LabelTab::Spb_ExportaExcelClick() {
    selecao_->Exportar();
}

void LabelTab::B_ConsultaEtiquetaClick() {
    if (!Q_LoteEntrada->active() || Q_LoteEntrada->recordCount() == 0) {
        return;
    }
    // Owned by the screen and released when the inquiry closes, also when something fails on the way.
    auto consulta = std::make_unique<labels::TF_ConsultaEtiqueta>(dataBase(), window());
    consulta->AbrirFormModoConsulta(Q_LoteEntrada->fieldByName(QStringLiteral("NUMERO_CAIXA")).asString());
}

void LabelTab::Spb_DetalhesBloqueioClick() {
    // Owned by the screen and released when it closes, also when something fails on the way.
    std::unique_ptr<TF_BloqueioProducaoDetalheEtiqueta> detalhe =
        std::make_unique<TF_BloqueioProducaoDetalheEtiqueta>(dataBase(), window());
    Query& hist = *detalhe->Qr_HistBloqueioLoteEntrada;
    hist.close();
    hist.paramByName(QStringLiteral("id_hist_bloqueio_lote_entrada"))
        .setAsFloat(Q_LoteEntrada->fieldByName(QStringLiteral("ID_HIST_BLOQUEIO_LOTE_ENTRADA")).asFloat());
    hist.open();

    for (QWidget* input : {static_cast<QWidget*>(detalhe->Edt_SetorResponsavel),
                           static_cast<QWidget*>(detalhe->Edt_MotivoBloqueio),
                           static_cast<QWidget*>(detalhe->Edt_NumeroDocumento)}) {
        input->setEnabled(false);
        ui::paintInput(input, false);
    }
    detalhe->btnSetorResponsavel->setEnabled(false);
    detalhe->btnMotivoBloqueio->setEnabled(false);
    detalhe->DBMemo1->setReadOnly(true);
    ui::paintInput(detalhe->DBMemo1, false);
    detalhe->B_Grava->setEnabled(false);
    detalhe->exec();
}

void LabelTab::setGridMenu(QMenu* menu) {
    cxGridLoteEntrada->setContextMenu(menu);
}

void LabelTab::ValidarSelecaoEtiquetas(QChar operacao) const {
    if (!Q_LoteEntrada->active()) {
        return;
    }
    const Query& q = *Q_LoteEntrada;
    const int situacao = selecao_->coluna(QStringLiteral("SITUACAO_BLOQUEIO"));
    const int documento = selecao_->coluna(QStringLiteral("NUMERO_DOCUMENTO"));
    int bloqueados = 0;
    int desbloqueados = 0;
    int comDocumento = 0;
    // An unlock writes every marked row, hidden by the grid's filter or not, so its checks look at
    // all of them: a hidden marked label must not leave its lock document behind.
    for (int row :
         selecao_->LinhasMarcadas(operacao == u'D' ? GridSelection::Todas : GridSelection::Exibidas)) {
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

}  // namespace qe::quality

namespace qe::quality {

// Boxes handed over (the recall pack's boxes in stock) replace the box list and every other filter of
// the tab, so that all of them are listed at once, whatever warehouse holds them; the company stays.
void LabelTab::receberCaixas(const QStringList& numerosCaixa) {
    LimparFiltros();
    listaCaixas_->adicionarCaixas(numerosCaixa);
    if (host_.company().value() != 0) {
        host_.B_LocalizarClick();
        return;
    }
    ui::information(QStringLiteral("%1 caixas em estoque carregadas na Lista de Caixas. Informe a "
                                   "Empresa e clique em Localizar.")
                        .arg(numerosCaixa.size()));
}

namespace {

// A key as the server's number column takes it; double holds every key the sequences give.
Variant chave(const Query& q, int row, int column) {
    return Variant::real(q.value(row, column).toDouble());
}

}  // namespace

bool LabelTab::GravarSelecaoClausulaIn(QChar operacao) {
    const GridSelection& selecao = *selecao_;
    Query& q = *Q_LoteEntrada;
    if (!q.active()) {
        return false;
    }
    const int lembrada = q.recNo();
    cxGridLoteEntrada->expandAll();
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

UnlockTarget LabelTab::alvoDesbloqueio() const {
    return {QStringLiteral("Confirma o Desbloqueio do(s) Produto(s) selecionado(s)?"), 0, {}};
}

void LabelTab::Rastreabilidade(recall::TF_Rastreabilidade& pacote) {
    if (!selecao_->query().active()) {
        ui::warning(QStringLiteral("Nenhuma etiqueta selecionada."));
        return;
    }
    const int etiqueta = selecao_->coluna(QStringLiteral("ID_LOTE_ENTRADA"));
    QList<qint64> caixas;
    for (int row : selecao_->LinhasMarcadas(GridSelection::Exibidas)) {
        const qint64 id = selecao_->query().value(row, etiqueta).toInt64();
        if (!caixas.contains(id)) {
            caixas << id;
        }
    }
    pacote.exibirCaixas(caixas, QStringLiteral("Etiquetas selecionadas (%1)").arg(caixas.size()));
}

}  // namespace qe::quality
