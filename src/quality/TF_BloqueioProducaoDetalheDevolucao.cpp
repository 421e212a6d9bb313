/*
 * Extends the lock-document detail dialog for a return lock. It adds the analysis state and
 * result, the return's bulletin, order and invoice boxes, a check column on the labels grid, and a
 * bar that checks, unchecks, inverts and exports rows while showing the checked quantity and
 * weight. The added boxes are refilled each time the base's header query opens or closes. A
 * release writes the checked labels' ID_LOTE_ENTRADA values into key list 10, then runs the base's
 * checks and server call after a confirmation. The list is emptied again once the confirmation is
 * answered, or when it or the release throws.
 */
#include "quality/TF_BloqueioProducaoDetalheDevolucao.h"

#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "quality/FormBuilders.h"
#include "quality/GridSelection.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::quality {

namespace {

// The labels checked for a release pass, read by the server's release.
constexpr int kChaveEtiquetasDevolucao = 10;

}  // namespace

// Passes the return's form and SQL names to the base with the check column turned on. The base
// builds the window, the grid and the header handlers before this body runs, so the groups and the
// bar here are added to an already built layout.
TF_BloqueioProducaoDetalheDevolucao::TF_BloqueioProducaoDetalheDevolucao(QWidget* parent)
    : TF_BloqueioProducaoDetalheDocumento(
          parent, {QStringLiteral("F_BloqueioProducaoDetalheDevolucao"),
                   QStringLiteral("DetalheDevolucao_Cabecalho"), QStringLiteral("DetalheDevolucao_Etiquetas"),
                   QStringLiteral("DetalheDevolucao_Liberacao"), true}) {
    buildReturnGroups();
    buildSelectionBar();

    // Built after the selection bar because it takes the two total labels that buildSelectionBar
    // creates. It totals the checked rows by QUANTIDADE_ETIQUETA and PESO into those labels.
    selecao_ = std::make_unique<GridSelection>(*Grid_LoteEntrada, *Qr_Lote_Entrada, QString(),
                                               QStringLiteral("QUANTIDADE_ETIQUETA"), QStringLiteral("PESO"),
                                               *Lbl_QtdeDevolucaoSelecionado, *Lbl_PesoDevolucaoSelecionado);
    // Connected after the base's own header handlers, so on each open or close the base fields are
    // filled first and these follow. On close every box here becomes empty, because headerValue
    // gives Null without a row.
    connect(Qr_HistBloqueioLoteEntrada, &Query::opened, this, [this] { showReturnHeader(); });
    connect(Qr_HistBloqueioLoteEntrada, &Query::closed, this, [this] { showReturnHeader(); });
    // Any change of a check box in the selection column recomputes the checked totals.
    ui::connectGuarded(Grid_LoteEntrada->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { View_LoteEntradaSELECIONADOPropertiesEditValueChanged(); });
    // SpeedButton7 to SpeedButton10 are the bar's all, none, invert and export buttons, as
    // assigned in buildSelectionBar.
    ui::connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    ui::connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    ui::connectGuarded(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    ui::connectGuarded(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
}

TF_BloqueioProducaoDetalheDevolucao::~TF_BloqueioProducaoDetalheDevolucao() = default;

// All boxes are read-only ones from headerField. The situation description spans both columns,
// centred and in bold, above the result.
void TF_BloqueioProducaoDetalheDevolucao::buildReturnGroups() {
    QWidget* area = clientArea();
    GroupBox_Situacao = new QGroupBox(QStringLiteral("  Situação  "), area);
    GroupBox_Situacao->setObjectName(QStringLiteral("GroupBox_Situacao"));
    auto* situacao = new QGridLayout(GroupBox_Situacao);
    DBEdit_situacao_descricao = headerField(QStringLiteral("DBEdit_situacao_descricao"), GroupBox_Situacao);
    DBEdit_situacao_descricao->setAlignment(Qt::AlignCenter);
    QFont bold = DBEdit_situacao_descricao->font();
    bold.setBold(true);
    DBEdit_situacao_descricao->setFont(bold);
    DBEdit_resultado = headerField(QStringLiteral("DBEdit_resultado"), GroupBox_Situacao);
    situacao->addWidget(DBEdit_situacao_descricao, 0, 0, 1, 2);
    situacao->addWidget(new QLabel(QStringLiteral("Resultado"), GroupBox_Situacao), 1, 0);
    situacao->addWidget(DBEdit_resultado, 1, 1);

    GroupBox_Devolucao = new QGroupBox(QStringLiteral(" Devolução  "), area);
    GroupBox_Devolucao->setObjectName(QStringLiteral("GroupBox_Devolucao"));
    auto* devolucao = new QGridLayout(GroupBox_Devolucao);
    // Puts a caption at (row, column) and its box in the next column, so the invoice row uses
    // columns 0 to 5 for three caption/box pairs.
    const auto field = [&](const QString& caption, const QString& name, int row, int column) {
        QLineEdit* edit = headerField(name, GroupBox_Devolucao);
        devolucao->addWidget(new QLabel(caption, GroupBox_Devolucao), row, column);
        devolucao->addWidget(edit, row, column + 1);
        return edit;
    };
    DBEdit_id_boletim_ocorrencia_dev =
        field(QStringLiteral("Boletim Ocorrência"), QStringLiteral("DBEdit_id_boletim_ocorrencia_dev"), 0, 0);
    DBEdit_sequencial_pedido =
        field(QStringLiteral("Pedido"), QStringLiteral("DBEdit_sequencial_pedido"), 0, 2);
    DBEdit_nota_entrada =
        field(QStringLiteral("Nota Devolução"), QStringLiteral("DBEdit_nota_entrada"), 1, 0);
    DBEdit_especie = field(QStringLiteral("Espécie"), QStringLiteral("DBEdit_especie"), 1, 2);
    DBEdit_serie = field(QStringLiteral("Série"), QStringLiteral("DBEdit_serie"), 1, 4);

    // The situation group gets one part of the width for every two parts given to the return
    // group.
    auto* row = new QHBoxLayout;
    row->addWidget(GroupBox_Situacao, 1);
    row->addWidget(GroupBox_Devolucao, 2);
    // Under the group "  Bloqueio  ", above the release data.
    clientLayout()->insertLayout(1, row);
}

// The bar is appended after the grid. Its widgets are named from the list and handed back through
// bar, and the members are then taken from it.
void TF_BloqueioProducaoDetalheDevolucao::buildSelectionBar() {
    build::SelectionBar bar;
    clientLayout()->addLayout(build::selectionBar(
        {QStringLiteral("SpeedButton7"), QStringLiteral("SpeedButton8"), QStringLiteral("SpeedButton9"),
         QStringLiteral("SpeedButton10"), QStringLiteral("Quantidade Etiquetas Selecionadas"),
         QStringLiteral("Lbl_QtdeDevolucaoSelecionado"), QStringLiteral("Lbl_PesoDevolucaoSelecionado")},
        bar));
    SpeedButton7 = bar.all;
    SpeedButton8 = bar.none;
    SpeedButton9 = bar.invert;
    SpeedButton10 = bar.exporter;
    Lbl_QtdeDevolucaoSelecionado = bar.quantity;
    Lbl_PesoDevolucaoSelecionado = bar.weight;
}

// Empty or Null values show as empty text; dates are formatted by headerText.
void TF_BloqueioProducaoDetalheDevolucao::showReturnHeader() {
    DBEdit_situacao_descricao->setText(headerText(headerValue(QStringLiteral("situacao_descricao"))));
    DBEdit_resultado->setText(headerText(headerValue(QStringLiteral("resultado"))));
    DBEdit_id_boletim_ocorrencia_dev->setText(
        headerText(headerValue(QStringLiteral("id_boletim_ocorrencia_dev"))));
    DBEdit_sequencial_pedido->setText(headerText(headerValue(QStringLiteral("sequencial_pedido"))));
    DBEdit_nota_entrada->setText(headerText(headerValue(QStringLiteral("nota_entrada"))));
    DBEdit_especie->setText(headerText(headerValue(QStringLiteral("especie"))));
    DBEdit_serie->setText(headerText(headerValue(QStringLiteral("serie"))));
}

// Takes no recall callback: box numbers gathered through the recall button stay in the dialog,
// which is destroyed on return.
int TF_BloqueioProducaoDetalheDevolucao::showReturn(QWidget* owner, const Variant& idBloqueioLoteEntrada) {
    auto dialog = std::make_unique<TF_BloqueioProducaoDetalheDevolucao>(owner);
    return showModal(*dialog, idBloqueioLoteEntrada);
}

void TF_BloqueioProducaoDetalheDevolucao::AtualizarTotaisEtiquetas() {
    selecao_->AtualizarTotaisSelecao();
}

void TF_BloqueioProducaoDetalheDevolucao::View_LoteEntradaSELECIONADOPropertiesEditValueChanged() {
    AtualizarTotaisEtiquetas();
}

// modo is cast to GridSelection::Modo without a check, so callers pass one of its values.
void TF_BloqueioProducaoDetalheDevolucao::MarcarEtiquetas(int modo) {
    selecao_->Marcar(GridSelection::Modo(modo));
}

void TF_BloqueioProducaoDetalheDevolucao::SpeedButton7Click() {
    MarcarEtiquetas(GridSelection::SelecionarTodos);
}

void TF_BloqueioProducaoDetalheDevolucao::SpeedButton8Click() {
    MarcarEtiquetas(GridSelection::DesmarcarTodos);
}

void TF_BloqueioProducaoDetalheDevolucao::SpeedButton9Click() {
    MarcarEtiquetas(GridSelection::Inverter);
}

void TF_BloqueioProducaoDetalheDevolucao::SpeedButton10Click() {
    selecao_->Exportar();
}

// The list is cleared first, so a closed labels query leaves it empty and returns 0. Only rows
// GridSelection reports as checked among the Exibidas count. Each of them adds its hidden
// ID_LOTE_ENTRADA as a real. Example: three checked rows write three keys and return 3.
int TF_BloqueioProducaoDetalheDevolucao::GravarEtiquetasSelecionadas() {
    LimparClausulaIn(kChaveEtiquetasDevolucao);
    if (!Qr_Lote_Entrada->active()) {
        return 0;
    }
    const int etiqueta = selecao_->coluna(QStringLiteral("ID_LOTE_ENTRADA"));
    QList<Variant> chaves;
    for (int row : selecao_->LinhasMarcadas(GridSelection::Exibidas)) {
        chaves.append(Variant::real(Qr_Lote_Entrada->value(row, etiqueta).toDouble()));
    }
    GravarClausulaInLista(kChaveEtiquetasDevolucao, chaves);
    return int(chaves.size());
}

// checkRelease refuses and aborts on the first missing sector, reason or report, before any label
// is written.
void TF_BloqueioProducaoDetalheDevolucao::B_DesbloqueioClick() {
    checkRelease(
        {QStringLiteral("ATENÇÃO! É necessário informar o campo \"Setor Responsável\"."),
         QStringLiteral("ATENÇÃO! É necessário informar o campo \"Motivo Desbloqueio\"."),
         QStringLiteral("ATENÇÃO! É necessário informar o campo Parecer para o Desbloqueio!."),
         QStringLiteral("ATENÇÃO! Para realizar o Desbloqueio, é necessário informar o Parecer com valor "
                        "maior que 10 caracteres!.")});
    // With no label checked the refusal comes before any confirmation is asked.
    if (GravarEtiquetasSelecionadas() == 0) {
        ui::refuse(
            QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!"));
    }
    bool gravado = false;
    bool confirmado = false;
    // If the confirmation or the release throws (executeRelease rethrows Abort), the list is
    // emptied before the exception goes on.
    try {
        confirmado = ui::confirm(QStringLiteral("Confirma o Desbloqueio da(s) Etiqueta(s) selecionada(s)?"));
        if (confirmado) {
            gravado = executeRelease();
        }
    } catch (...) {
        LimparClausulaIn(kChaveEtiquetasDevolucao);
        throw;
    }
    // Whatever the answer and the outcome, the list is not left for a later call to read.
    LimparClausulaIn(kChaveEtiquetasDevolucao);
    // Declining keeps the dialog open with its entries. The base's unlock instead closes on either
    // outcome.
    if (!confirmado) {
        return;
    }
    // A failed release has already shown its error inside executeRelease; the dialog is then
    // rejected.
    if (gravado) {
        accept();
    } else {
        reject();
    }
}

}  // namespace qe::quality
