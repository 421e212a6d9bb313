/*
 * Returns tab, listing return lock documents filtered by situation, period, order, bulletin and
 * document number. The query's beforeOpen handler gathers the filter widgets into a ReturnFilter
 * and lets ReturnSearch::prepare set the query up. On any problem it calls refuseSearch, which
 * aborts the open. afterOpen and afterClose set the tool-bar commands and the details button, and
 * afterClose zeroes the selection totals. Most filter changes close the query so an old result
 * does not stay under new filters. The order and bulletin boxes check each other: each exit
 * validates its code against the other box's value.
 */
#include "quality/ReturnsTab.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/CaptionClick.h"
#include "quality/CodeBoxEvents.h"
#include "quality/CodeLookup.h"
#include "quality/CompanyBar.h"
#include "quality/FormBuilders.h"
#include "quality/GridSelection.h"
#include "quality/TF_BloqueioProducaoDetalheDevolucao.h"
#include "quality/search/ReturnSearch.h"
#include "ui/Guard.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/NumericEdit.h"
#include "ui/SearchProgress.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace qe::quality {

using build::named;

namespace {

// Description shown for the order and bulletin rows while their boxes hold no code.
const QString kTodos = QStringLiteral("<Todos>");

// Upper-cases what is typed as it is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never rejects anything, so the box's max length is the only limit on what is typed.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

// Steps run in dependency order. The query exists before documentGrid binds it, and the grid area
// exists before watchSearch covers it. connectHandlers runs last because it needs the grid, the
// selection labels and the bar buttons.
ReturnsTab::ReturnsTab(TabHost& host, QWidget* parent)
    : LockDocumentTab(QStringLiteral("TbS_Devolucoes"), host, parent) {
    Qr_Bloqueio_Devolucao = new Query(dataBase(), this);
    Qr_Bloqueio_Devolucao->setObjectName(QStringLiteral("Qr_Bloqueio_Devolucao"));
    // Only the SQL text is set here; ReturnSearch::prepare works on the query before each open.
    Qr_Bloqueio_Devolucao->setSql(ReturnSearch::queryText());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());

    // The list includes ID_BLOQUEIO_LOTE_ENTRADA, PESO_ETIQUETAS, OBSERVACAO and QTDE_ETIQUETAS,
    // which documentGrid and the selection look up by name.
    Grid_Devolucao = documentGrid(QStringLiteral("Grid_Devolucao"), QStringLiteral("View_Devolucao"),
                                  Qr_Bloqueio_Devolucao,
                                  {
                                      {"CODIGO_SETOR", "Setor"},
                                      {"DESCRICAO_SETOR", "Descrição Setor"},
                                      {"CODIGO_MOTIVO_BLOQUEIO", "Motivo"},
                                      {"DESCRICAO_MOTIVO", "Descrição Motivo"},
                                      {"ID_BOLETIM_OCORRENCIA_DEV", "Boletim Ocorrência"},
                                      {"NUMERO_DOCUMENTO", "Documento"},
                                      {"SITUACAO_DESCRICAO", "Situação"},
                                      {"RESULTADO", "Resultado"},
                                      {"CODIGO_CLIENTE", "Cliente"},
                                      {"RAZAO_CLIENTE", "Razão Social"},
                                      {"QTDE_ETIQUETAS", "Quantidade Etiquetas"},
                                      {"PESO_ETIQUETAS", "Peso Etiquetas"},
                                      {"DATA_BLOQUEIO", "Data"},
                                      {"USUARIO_BLOQUEIO", "Usuário"},
                                      {"OBSERVACAO", "Observação"},
                                      {"NOTA_ENTRADA", "Nota Devolução"},
                                      {"ESPECIE", "Espécie"},
                                      {"SERIE", "Série"},
                                      {"SEQUENCIAL_PEDIDO", "Pedido"},
                                      {"ID_BLOQUEIO_LOTE_ENTRADA", ""},
                                  },
                                  QSize(325, 225));
    Spb_DetalhesDevolucaoBloqueio = build::detailsButton(QStringLiteral("Spb_DetalhesDevolucaoBloqueio"));
    build::SelectionBar bar;
    // gridArea fills `bar`, whose buttons and labels are copied into this tab's members right
    // after.
    QWidget* area = build::gridArea(
        Grid_Devolucao, Spb_DetalhesDevolucaoBloqueio,
        {QStringLiteral("SpeedButton7"), QStringLiteral("SpeedButton8"), QStringLiteral("SpeedButton9"),
         QStringLiteral("SpeedButton10"), QStringLiteral("Quantidade Etiquetas Selecionadas"),
         QStringLiteral("Lbl_QtdeDevolucaoSelecionado"), QStringLiteral("Lbl_PesoDevolucaoSelecionado")},
        bar);
    layout->addWidget(area, 1);
    watchSearch(area);
    SpeedButton7 = bar.all;
    SpeedButton8 = bar.none;
    SpeedButton9 = bar.invert;
    SpeedButton10 = bar.exporter;
    Lbl_QtdeDevolucaoSelecionado = bar.quantity;
    Lbl_PesoDevolucaoSelecionado = bar.weight;

    connectHandlers();
}

// The callbacks capture `this`. The query is a child of this tab and lives on until QObject
// deletes the children after this body runs, so the callbacks are cleared first.
ReturnsTab::~ReturnsTab() {
    Qr_Bloqueio_Devolucao->beforeOpen = nullptr;
    Qr_Bloqueio_Devolucao->afterOpen = nullptr;
    Qr_Bloqueio_Devolucao->afterClose = nullptr;
    CodeBoxEvents::removeFrom(this);
}

// Grid rows are fixed: 0 situation, 1 period, 2 order, 3 bulletin, 4 document number. Column 4
// takes the spare width.
QWidget* ReturnsTab::buildFilters() {
    auto* panel = named(new QGroupBox(QStringLiteral("Filtros")), QStringLiteral("Pnl_DadosDevolucao"));
    auto* filters = new QGridLayout(panel);

    auto* situacao = named(new QGroupBox(QStringLiteral("Situação")), QStringLiteral("gbSituacaoDevolucao"));
    auto* situacaoLayout = new QHBoxLayout(situacao);
    RdG_SituacaoDevolucao = new QButtonGroup(this);
    RdG_SituacaoDevolucao->setObjectName(QStringLiteral("RdG_SituacaoDevolucao"));
    const QStringList situacoes{QStringLiteral("Pendente de Análise"), QStringLiteral("Analisado"),
                                QStringLiteral("Todos")};
    // Button ids 0..2 follow the labels' order, and checkedId goes straight into filter.situacao,
    // so reordering the labels changes what is searched.
    for (int i = 0; i < situacoes.size(); ++i) {
        auto* option =
            named(new QRadioButton(situacoes[i]), QStringLiteral("RdG_SituacaoDevolucao%1").arg(i));
        RdG_SituacaoDevolucao->addButton(option, i);
        situacaoLayout->addWidget(option);
    }
    // The search starts on id 0, and LimparFiltros returns to the same choice.
    RdG_SituacaoDevolucao->button(0)->setChecked(true);
    filters->addWidget(situacao, 0, 0, 1, 4);

    CkB_Periodo = named(new QCheckBox, QStringLiteral("CkB_Periodo"));
    Label10 = build::checkCaption(QStringLiteral("Label10"), QStringLiteral("Período"));
    Edt_PeriodoInicio = build::dateBox(QStringLiteral("Edt_PeriodoInicio"));
    Edt_PeriodoFinal = build::dateBox(QStringLiteral("Edt_PeriodoFinal"));
    filters->addLayout(periodRow(CkB_Periodo, Label10, Edt_PeriodoInicio, Edt_PeriodoFinal), 1, 0, 1, 4);

    Edt_Pedido = build::codeBox(QStringLiteral("Edt_Pedido"));
    SpB_PedidoDevolucao = build::searchButton(QStringLiteral("SpB_PedidoDevolucao"));
    Lbl_DescricaoPedido = build::description(QStringLiteral("Lbl_DescricaoPedido"), kTodos, 200);
    build::addCodeRow(filters, 2, 0, QStringLiteral("Pedido"), Edt_Pedido, SpB_PedidoDevolucao,
                      Lbl_DescricaoPedido);
    Edt_BO = build::codeBox(QStringLiteral("Edt_BO"));
    SpB_BODevolucao = build::searchButton(QStringLiteral("SpB_BODevolucao"));
    Lbl_DescricaoBO = build::description(QStringLiteral("Lbl_DescricaoBO"), kTodos, 200);
    build::addCodeRow(filters, 3, 0, QStringLiteral("B.O."), Edt_BO, SpB_BODevolucao, Lbl_DescricaoBO);

    CkB_DocumentoDevolucao = named(new QCheckBox, QStringLiteral("CkB_DocumentoDevolucao"));
    Label16 = build::checkCaption(QStringLiteral("Label16"), QStringLiteral("Número Documento"));
    ComboOperadorDevolucao = build::operatorBox(QStringLiteral("ComboOperadorDevolucao"));
    Edt_DocumentoDevolucao = named(new QLineEdit, QStringLiteral("Edt_DocumentoDevolucao"));
    Edt_DocumentoDevolucao->setMaxLength(100);
    Edt_DocumentoDevolucao->setValidator(new UpperCaseValidator(Edt_DocumentoDevolucao));
    // The document box starts disabled; switchDocument enables it when its check box is ticked.
    Edt_DocumentoDevolucao->setEnabled(false);
    filters->addLayout(
        documentRow(CkB_DocumentoDevolucao, Label16, ComboOperadorDevolucao, Edt_DocumentoDevolucao), 4, 0, 1,
        4);
    filters->setColumnStretch(4, 1);
    return panel;
}

// The query callbacks go in first. The grid selection is created only after the grid and both
// total labels exist, since it writes to them.
void ReturnsTab::connectHandlers() {
    Qr_Bloqueio_Devolucao->beforeOpen = [this](Query&) { Qr_Bloqueio_DevolucaoBeforeOpen(); };
    Qr_Bloqueio_Devolucao->afterOpen = [this](Query&) { Qr_Bloqueio_DevolucaoAfterOpen(); };
    Qr_Bloqueio_Devolucao->afterClose = [this](Query&) { Qr_Bloqueio_DevolucaoAfterClose(); };
    ui::connectGuarded(RdG_SituacaoDevolucao, &QButtonGroup::idClicked, this,
                       [this] { RdG_SituacaoDevolucaoClick(); });
    ui::connectGuarded(CkB_Periodo, &QCheckBox::clicked, this, [this] { CkB_PeriodoClick(); });
    new CaptionClick(Label10, [this] { Label10Click(); });
    ui::connectGuarded(CkB_DocumentoDevolucao, &QCheckBox::clicked, this,
                       [this] { CkB_DocumentoDevolucaoClick(); });
    new CaptionClick(Label16, [this] { Label16Click(); });
    new CodeBoxEvents(Edt_DocumentoDevolucao, [this] { Edt_DocumentoDevolucaoExit(); });
    ui::connectGuarded(SpB_PedidoDevolucao, &QToolButton::clicked, this,
                       [this] { SpB_PedidoDevolucaoClick(); });
    new CodeBoxEvents(
        Edt_Pedido, [this] { Edt_PedidoExit(); }, [this] { Edt_PedidoKeyDown(); });
    ui::connectGuarded(SpB_BODevolucao, &QToolButton::clicked, this, [this] { SpB_BODevolucaoClick(); });
    new CodeBoxEvents(
        Edt_BO, [this] { Edt_BOExit(); }, [this] { Edt_BOKeyDown(); });

    // Marks are keyed by ID_BLOQUEIO_LOTE_ENTRADA, and the QTDE_ETIQUETAS and PESO_ETIQUETAS
    // totals of marked rows go to the two labels.
    selecaoDevolucoes_ = std::make_unique<GridSelection>(
        *Grid_Devolucao, *Qr_Bloqueio_Devolucao, QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"),
        QStringLiteral("QTDE_ETIQUETAS"), QStringLiteral("PESO_ETIQUETAS"), *Lbl_QtdeDevolucaoSelecionado,
        *Lbl_PesoDevolucaoSelecionado);
    ui::connectGuarded(Grid_Devolucao->column(GridSelection::kColunaSelecao),
                       &ui::GridColumn::editValueChanged, this,
                       [this] { View_DevolucaoSELECIONADOPropertiesEditValueChanged(); });
    ui::connectGuarded(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    ui::connectGuarded(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    ui::connectGuarded(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    ui::connectGuarded(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    ui::connectGuarded(Spb_DetalhesDevolucaoBloqueio, &QToolButton::clicked, this,
                       [this] { Spb_DetalhesDevolucaoBloqueioClick(); });
}

void ReturnsTab::setGridMenu(QMenu* menu) {
    Grid_Devolucao->setContextMenu(menu);
}

// Repaints the filter boxes to match their enabled state. The details button stays off until an
// opened result turns it on.
void ReturnsTab::FormShow() {
    for (QWidget* box :
         {static_cast<QWidget*>(Edt_PeriodoInicio), static_cast<QWidget*>(Edt_PeriodoFinal),
          static_cast<QWidget*>(ComboOperadorDevolucao), static_cast<QWidget*>(Edt_DocumentoDevolucao)}) {
        paintByState(box);
    }
    Spb_DetalhesDevolucaoBloqueio->setEnabled(false);
}

void ReturnsTab::Localizar() {
    // Opening the query fires Qr_Bloqueio_DevolucaoBeforeOpen, where the filters are read and
    // checked.
    search_->run(*Qr_Bloqueio_Devolucao);
}

// setChecked emits no clicked signal, so the click handlers are called by hand to clear the boxes
// and close the query. Resetting the situation this way does not trigger its click handler either.
// The exit handlers are run again to refresh the descriptions of the cleared codes.
void ReturnsTab::LimparFiltros() {
    RdG_SituacaoDevolucao->button(0)->setChecked(true);
    if (CkB_Periodo->isChecked()) {
        CkB_Periodo->setChecked(false);
        CkB_PeriodoClick();
    }
    if (CkB_DocumentoDevolucao->isChecked()) {
        CkB_DocumentoDevolucao->setChecked(false);
        CkB_DocumentoDevolucaoClick();
    }
    Edt_Pedido->clear();
    Edt_PedidoExit();
    Edt_BO->clear();
    Edt_BOExit();
}

// Unlike the period and document switches, a situation change also searches again at once,
// provided a nonzero company is set.
void ReturnsTab::RdG_SituacaoDevolucaoClick() {
    Qr_Bloqueio_Devolucao->close();
    if (host_.company().value() != 0) {
        host_.B_LocalizarClick();
    }
}

void ReturnsTab::CkB_PeriodoClick() {
    switchPeriod(CkB_Periodo, Edt_PeriodoInicio, Edt_PeriodoFinal);
    // Closing drops the result of the old filter, and afterClose turns the commands off with it.
    Qr_Bloqueio_Devolucao->close();
}

// Clicking the caption toggles the box and then runs the same handler, since setChecked alone
// would not.
void ReturnsTab::Label10Click() {
    CkB_Periodo->setChecked(!CkB_Periodo->isChecked());
    CkB_PeriodoClick();
}

void ReturnsTab::CkB_DocumentoDevolucaoClick() {
    switchDocument(CkB_DocumentoDevolucao, ComboOperadorDevolucao, Edt_DocumentoDevolucao);
    Qr_Bloqueio_Devolucao->close();
}

void ReturnsTab::Label16Click() {
    CkB_DocumentoDevolucao->setChecked(!CkB_DocumentoDevolucao->isChecked());
    CkB_DocumentoDevolucaoClick();
}

// Leaving the box with blank text does nothing; any other text starts a search.
void ReturnsTab::Edt_DocumentoDevolucaoExit() {
    if (!Edt_DocumentoDevolucao->text().trimmed().isEmpty()) {
        host_.B_LocalizarClick();
    }
}

void ReturnsTab::Edt_PedidoExit() {
    // The order is checked against the bulletin box's value and text. The description label takes
    // the check's description whether or not it passed.
    const ReturnCodeCheck check = checkReturnOrder(Edt_Pedido->value(), Edt_BO->value(), Edt_BO->text());
    if (!check.passed()) {
        refuseCode(Edt_Pedido, Lbl_DescricaoPedido, check.refusal);
    }
    Lbl_DescricaoPedido->setText(check.description);
}

void ReturnsTab::Edt_PedidoKeyDown() {
    // The key handler opens the lookup by clicking its button, so both paths run the same code.
    SpB_PedidoDevolucao->click();
}

// Focus moves to the box first. The lookup list is narrowed by the bulletin code, and an empty or
// null choice leaves the box unchanged. A chosen code is then validated by the exit handler like a
// typed one.
void ReturnsTab::SpB_PedidoDevolucaoClick() {
    Edt_Pedido->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(returnOrderSearch(Edt_BO->value()), 1, 2, 3,
                                                               pgWordSearch, QString());
    if (!chosen.isEmptyOrNull()) {
        Edt_Pedido->setValue(chosen.toInt64());
        Edt_PedidoExit();
    }
}

void ReturnsTab::Edt_BOExit() {
    // Mirrors the order check: the bulletin is validated against the order box's value and text.
    const ReturnCodeCheck check =
        checkReturnBulletin(Edt_BO->value(), Edt_Pedido->value(), Edt_Pedido->text());
    if (!check.passed()) {
        refuseCode(Edt_BO, Lbl_DescricaoBO, check.refusal);
    }
    Lbl_DescricaoBO->setText(check.description);
}

void ReturnsTab::Edt_BOKeyDown() {
    SpB_BODevolucao->click();
}

void ReturnsTab::SpB_BODevolucaoClick() {
    // Mirrors the order lookup: the list is narrowed by the order code, and a chosen code is
    // validated by Edt_BOExit.
    Edt_BO->setFocus();
    const Variant chosen = TF_PesquisaGlobal5::instance().Open(returnBulletinSearch(Edt_Pedido->value()), 1,
                                                               2, 3, pgWordSearch, QString());
    if (!chosen.isEmptyOrNull()) {
        Edt_BO->setValue(chosen.toInt64());
        Edt_BOExit();
    }
}

void ReturnsTab::Qr_Bloqueio_DevolucaoBeforeOpen() {
    ReturnFilter filter;
    filter.empresa = host_.company().value();
    filter.pedido = Edt_Pedido->value();
    filter.bo = Edt_BO->value();
    // Both dates are read even when the period is off, and then they come from cleared boxes. The
    // flag tells ReturnSearch whether to use them.
    filter.periodo = DateRange{CkB_Periodo->isChecked(), Edt_PeriodoInicio->date().startOfDay(),
                               Edt_PeriodoFinal->date().startOfDay()};
    filter.documento = CkB_DocumentoDevolucao->isChecked();
    // When the document filter is off the combo index is -1, so this text is blank.
    filter.operador = ComboOperadorDevolucao->currentText();
    filter.numeroDocumento = Edt_DocumentoDevolucao->text();
    filter.situacao = RdG_SituacaoDevolucao->checkedId();

    // None lets the open go on. Any other problem reaches refuseSearch, which throws, with the
    // period boxes as focus targets.
    const ReturnSearch::Problem problem = ReturnSearch::prepare(*Qr_Bloqueio_Devolucao, filter);
    if (problem == ReturnSearch::Problem::None) {
        return;
    }
    refuseSearch(problem, ReturnSearch::warning(problem, filter), Edt_PeriodoInicio, Edt_PeriodoFinal);
}

void ReturnsTab::Qr_Bloqueio_DevolucaoAfterOpen() {
    Query& q = *Qr_Bloqueio_Devolucao;
    // Judged on the first row only (the cursor's place after opening): a wholly released first
    // return keeps the unlock and the details off for the whole list.
    const bool aberta =
        !q.isEmpty() && q.fieldByName(QStringLiteral("QTDE_ETIQUETAS_DESBLOQUEADA")).asFloat() !=
                            q.fieldByName(QStringLiteral("QTDE_ETIQUETAS")).asFloat();
    // Locking and label inquiry are always off on this tab; only unlocking follows the result. For
    // example, with 10 labels and 4 released on the first row, unlock and details are on. With 10
    // of 10 released, or with no rows, they are off.
    enableLabelInquiry(false);
    enableLockCommands(false, aberta);
    Spb_DetalhesDevolucaoBloqueio->setEnabled(aberta);
    // The query field gets the same weight format as the grid column.
    q.setDisplayFormat(QStringLiteral("PESO_ETIQUETAS"), QStringLiteral(",0.000"));
}

void ReturnsTab::Qr_Bloqueio_DevolucaoAfterClose() {
    enableLabelInquiry(false);
    enableLockCommands(false, false);
    Spb_DetalhesDevolucaoBloqueio->setEnabled(false);
    // Zeroing the totals keeps the labels from showing marks of a result that is gone.
    selecaoDevolucoes_->ZerarTotais();
}

void ReturnsTab::View_DevolucaoSELECIONADOPropertiesEditValueChanged() {
    // Each edit of the check column recomputes the marked rows' quantity and weight totals.
    selecaoDevolucoes_->AtualizarTotaisSelecao();
}

void ReturnsTab::MarcarDevolucoes(int modo) {
    // `modo` is cast straight to GridSelection::Modo; the three buttons pass SelecionarTodos,
    // DesmarcarTodos and Inverter.
    selecaoDevolucoes_->Marcar(GridSelection::Modo(modo));
}

void ReturnsTab::SpeedButton7Click() {
    MarcarDevolucoes(GridSelection::SelecionarTodos);
}

void ReturnsTab::SpeedButton8Click() {
    MarcarDevolucoes(GridSelection::DesmarcarTodos);
}

void ReturnsTab::SpeedButton9Click() {
    MarcarDevolucoes(GridSelection::Inverter);
}

void ReturnsTab::SpeedButton10Click() {
    selecaoDevolucoes_->Exportar();
}

void ReturnsTab::Spb_DetalhesDevolucaoBloqueioClick() {
    Query& q = *Qr_Bloqueio_Devolucao;
    if (!q.active() || q.isEmpty()) {
        return;
    }
    // The focused row, not the checked ones.
    const Variant id = q.fieldByName(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")).value();
    // An accepted dialog triggers a new search, so the list reflects what was changed in the
    // details.
    if (TF_BloqueioProducaoDetalheDevolucao::showReturn(window(), id) == QDialog::Accepted) {
        host_.B_LocalizarClick();
    }
}

}  // namespace qe::quality
