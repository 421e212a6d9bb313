/*
 * Builds the two tabs of TF_BloqueioProducao that list blocked documents and returns. Each tab is
 * a filter panel above a selectable grid, with a bar of selection commands and totals under the
 * grid. Small helpers in the anonymous namespace create each kind of control with its object name
 * and starting state. documentGrid configures a grid from a column list, and gridArea lays the
 * grid out and hands the bar's controls back through a SelectionBar. Each build method creates the
 * tab's Query, binds it to the grid and stores each control it needs later in a member of the
 * form.
 */
#include "quality/TF_BloqueioProducao.h"

#include "data/Database.h"
#include "data/Query.h"
#include "quality/search/DocumentSearch.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

namespace {

// Sets the object name and returns the same pointer with its own static type, so a call like
// named(new QToolButton, ...) can be followed at once by type-specific setup.
template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QToolButton* searchButton(const QString& name) {
    auto* button = named(new QToolButton, name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Pesquisar (F3)"));
    // NoFocus keeps the button from taking keyboard focus, so tabbing through the filter row
    // passes over it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* description(const QString& name) {
    auto* label = named(new QLabel(QStringLiteral("<Todos>")), name);
    label->setMinimumWidth(200);
    label->setFrameShape(QFrame::StyledPanel);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

ui::NumericEdit* codeBox(const QString& name) {
    auto* box = named(new ui::NumericEdit, name);
    // Capping the code box at 110 pixels leaves the spare width of the row to the expanding
    // description label beside it.
    box->setMaximumWidth(110);
    return box;
}

// A check box whose caption is a separate label that toggles it.
QLabel* checkCaption(const QString& name, const QString& text) {
    auto* label = named(new QLabel(text), name);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

ui::MaskedDateEdit* dateBox(const QString& name) {
    auto* box = named(new ui::MaskedDateEdit, name);
    // Every date box starts disabled, and nothing in this file enables it.
    box->setEnabled(false);
    return box;
}

QComboBox* operatorBox(const QString& name) {
    auto* box = named(new QComboBox, name);
    // The items come from DocumentSearch::operators(). Index -1 leaves no operator chosen until
    // one is picked, and the box starts disabled like the document field next to it.
    box->addItems(DocumentSearch::operators());
    box->setCurrentIndex(-1);
    box->setEnabled(false);
    return box;
}

// Upper-cases what is typed as it is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and returns Acceptable for every input, so nothing is rejected,
    // only upper-cased. Typing "nf12a" leaves "NF12A" in the field. The cursor position argument
    // is not touched.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Each entry is one data column. field is read as Latin-1 and names the dataset field, and caption
// is read as UTF-8 for the header. Both callers pass an empty caption only for the hidden key
// column.
struct Column {
    const char* field;
    const char* caption;
};

// The check column, then read-only data columns, the footers and the memo of a tab's grid.
ui::DataGrid* documentGrid(const QString& name, const QString& view, Query* query,
                           std::initializer_list<Column> columns, QSize memo) {
    auto* grid = new ui::DataGrid(name, view);
    grid->setQuery(query);
    // The selection check column is always added first, named SELECIONADO with no caption. It is
    // excluded from filtering and kept 28 pixels wide.
    auto* check = grid->addColumn(QStringLiteral("SELECIONADO"), QString());
    check->setCheckColumn();
    check->setFilterable(false);
    check->setWidth(28);
    // The data columns follow in the list's order, each one set read-only.
    for (const Column& c : columns) {
        grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption))->setReadOnly(true);
    }
    // The lookups below dereference grid->column(...) directly, so every caller's list must
    // include ID_BLOQUEIO_LOTE_ENTRADA, PESO_ETIQUETAS and OBSERVACAO. Both tabs include them. The
    // key column is hidden and made non-customizable, so it stays out of view.
    auto* key = grid->column(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"));
    key->setVisible(false);
    key->setCustomizable(false);
    // ",0.000" shows the weight with a thousands separator and three decimals, the same format as
    // the weight footer below.
    grid->column(QStringLiteral("PESO_ETIQUETAS"))->setDisplayFormat(QStringLiteral(",0.000"));
    grid->column(QStringLiteral("OBSERVACAO"))->setMemoPopup(memo);
    // The footers sum the label quantity as a whole number (",0") and the weight with three
    // decimals.
    grid->addFooterSummary(
        {QStringLiteral("QTDE_ETIQUETAS"), ui::GridSummary::Kind::Sum, QStringLiteral(",0")});
    grid->addFooterSummary(
        {QStringLiteral("PESO_ETIQUETAS"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    grid->setFooterVisible(true);
    return grid;
}

QToolButton* detailsButton(const QString& name) {
    auto* button = named(new QToolButton, name);
    button->setText(QStringLiteral("Detalhes"));
    button->setToolTip(QStringLiteral("Detalhes do Bloqueio"));
    // The details button starts disabled, and nothing in this file enables it.
    button->setEnabled(false);
    return button;
}

QLabel* total(const QString& name, const QString& text, int width) {
    auto* label = named(new QLabel(text), name);
    // The caller sets the minimum width, 80 for the quantity and 100 for the weight. Right
    // alignment keeps the digits flush against the right edge.
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The grid with its details button at the right edge, and the bar of selection commands and totals.
struct SelectionBar {
    // gridArea fills in these pointers. The caller then copies each one into its own form member,
    // because the widgets are created inside gridArea.
    QToolButton *all, *none, *invert, *exporter;
    QLabel *quantity, *weight;
};

// buttonNames must hold at least four names, in the order select all, clear, invert, export,
// because indices 0 to 3 are read without a check. quantityName and weightName become the object
// names of the two total labels.
QWidget* gridArea(ui::DataGrid* grid, QToolButton* details, const QStringList& buttonNames,
                  const QString& quantityName, const QString& weightName, SelectionBar& bar) {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // The grid takes all spare width with stretch 1. The details button sits in a column at its
    // right edge, and the stretch below the button keeps it at the top.
    row->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(details);
    side->addStretch(1);
    row->addLayout(side);
    // Stretch 1 lets the grid row take the spare height while the command bar below keeps its
    // natural height.
    layout->addLayout(row, 1);

    auto* commands = new QHBoxLayout;
    // The lambda captures the commands layout by reference. It is only called within this
    // function, and it adds each button in call order, left to right.
    auto command = [&](const QString& name, const QString& text) {
        auto* button = named(new QToolButton, name);
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        commands->addWidget(button);
        return button;
    };
    bar.all = command(buttonNames[0], QStringLiteral("Selecionar Todos"));
    bar.none = command(buttonNames[1], QStringLiteral("Desmarcar Todos"));
    bar.invert = command(buttonNames[2], QStringLiteral("Inverter Seleção"));
    bar.exporter = command(buttonNames[3], QStringLiteral("Exportar para Excel"));
    // This stretch pushes the totals to the right edge and keeps the four buttons grouped on the
    // left.
    commands->addStretch(1);
    commands->addWidget(new QLabel(QStringLiteral("Quantidade Etiquetas Selecionadas")));
    // The starting texts use a comma decimal separator, "0,00" for the quantity and "0,000" for
    // the weight. Nothing in this file updates them.
    bar.quantity = total(quantityName, QStringLiteral("0,00"), 80);
    commands->addWidget(bar.quantity);
    commands->addSpacing(16);
    commands->addWidget(new QLabel(QStringLiteral("Peso Selecionado")));
    bar.weight = total(weightName, QStringLiteral("0,000"), 100);
    commands->addWidget(bar.weight);
    layout->addLayout(commands);
    return area;
}

}  // namespace

QWidget* TF_BloqueioProducao::buildDocumentsTab() {
    // The query is created with the form as its second argument. It gets its SQL from
    // DocumentSearch::queryText() before the grid below is bound to it.
    Qr_Bloqueio_Lote_Entrada = new Query(dataBase(), this);
    Qr_Bloqueio_Lote_Entrada->setObjectName(QStringLiteral("Qr_Bloqueio_Lote_Entrada"));
    Qr_Bloqueio_Lote_Entrada->setSql(DocumentSearch::queryText());

    auto* tab = named(new QWidget, QStringLiteral("TbS_DocumentosBloqueados"));
    auto* layout = new QVBoxLayout(tab);

    // The filter grid uses columns 0 to 3 for caption, code box, search button and description.
    // Rows 0 and 3 span all four columns with a horizontal layout of their own.
    Pnl_DadosDocumento =
        named(new QGroupBox(QStringLiteral("Filtros")), QStringLiteral("Pnl_DadosDocumento"));
    auto* filters = new QGridLayout(Pnl_DadosDocumento);
    CkB_DataBloqueio = named(new QCheckBox, QStringLiteral("CkB_DataBloqueio"));
    Label4 = checkCaption(QStringLiteral("Label4"), QStringLiteral("Data Bloqueio"));
    Edt_DataBloqueioInicio = dateBox(QStringLiteral("Edt_DataBloqueioInicio"));
    Edt_DataBloqueioFinal = dateBox(QStringLiteral("Edt_DataBloqueioFinal"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(CkB_DataBloqueio);
    dates->addWidget(Label4);
    dates->addWidget(Edt_DataBloqueioInicio);
    dates->addWidget(new QLabel(QStringLiteral("a")));
    dates->addWidget(Edt_DataBloqueioFinal);
    dates->addStretch(1);
    // The date row spans columns 0 to 3. Its trailing stretch keeps the check box, caption and two
    // date boxes packed on the left.
    filters->addLayout(dates, 0, 0, 1, 4);

    edtSetorResponsavel = codeBox(QStringLiteral("edtSetorResponsavel"));
    btnSetorResponsavel = searchButton(QStringLiteral("btnSetorResponsavel"));
    Lbl_SetorResponsavel = description(QStringLiteral("Lbl_SetorResponsavel"));
    filters->addWidget(new QLabel(QStringLiteral("Setor Responsável")), 1, 0);
    filters->addWidget(edtSetorResponsavel, 1, 1);
    filters->addWidget(btnSetorResponsavel, 1, 2);
    filters->addWidget(Lbl_SetorResponsavel, 1, 3);
    edtMotivoBloqueio = codeBox(QStringLiteral("edtMotivoBloqueio"));
    btnMotivoBloqueio = searchButton(QStringLiteral("btnMotivoBloqueio"));
    Lbl_MotivoBloqueio = description(QStringLiteral("Lbl_MotivoBloqueio"));
    filters->addWidget(new QLabel(QStringLiteral("Motivo Bloqueio")), 2, 0);
    filters->addWidget(edtMotivoBloqueio, 2, 1);
    filters->addWidget(btnMotivoBloqueio, 2, 2);
    filters->addWidget(Lbl_MotivoBloqueio, 2, 3);

    CkB_Documentos = named(new QCheckBox, QStringLiteral("CkB_Documentos"));
    Label13 = checkCaption(QStringLiteral("Label13"), QStringLiteral("Número Documento"));
    ComboOperador = operatorBox(QStringLiteral("ComboOperador"));
    Edt_Documento = named(new QLineEdit, QStringLiteral("Edt_Documento"));
    Edt_Documento->setMaxLength(100);
    Edt_Documento->setEnabled(false);
    auto* document = new QHBoxLayout;
    document->addWidget(CkB_Documentos);
    document->addWidget(Label13);
    document->addWidget(ComboOperador);
    document->addWidget(Edt_Documento, 1);
    filters->addLayout(document, 3, 0, 1, 4);
    // Column 4 holds no widget. Giving it the stretch factor sends spare width to that empty
    // column.
    filters->setColumnStretch(4, 1);
    layout->addWidget(Pnl_DadosDocumento);

    // The key column is first in this list, but documentGrid hides it anyway. The OBSERVACAO memo
    // pops up at 300 by 190.
    Grid_DocumentosBloqueados =
        documentGrid(QStringLiteral("Grid_DocumentosBloqueados"), QStringLiteral("View_DocumentosBloqueados"),
                     Qr_Bloqueio_Lote_Entrada,
                     {
                         {"ID_BLOQUEIO_LOTE_ENTRADA", ""},
                         {"CODIGO_SETOR", "Setor"},
                         {"DESCRICAO_SETOR", "Descrição Setor"},
                         {"CODIGO_MOTIVO_BLOQUEIO", "Motivo"},
                         {"DESCRICAO_MOTIVO", "Descrição Motivo"},
                         {"NUMERO_DOCUMENTO", "Documento"},
                         {"QTDE_ETIQUETAS", "Quantidade Etiquetas"},
                         {"PESO_ETIQUETAS", "Peso Etiquetas"},
                         {"DATA_BLOQUEIO", "Data"},
                         {"USUARIO_BLOQUEIO", "Usuário"},
                         {"OBSERVACAO", "Observação"},
                     },
                     QSize(300, 190));
    // Only this tab's grid sizes its columns automatically. buildReturnsTab does not make this
    // call for Grid_Devolucao.
    Grid_DocumentosBloqueados->setColumnsAutoWidth(true);
    Spb_DetalhesDocumentosBloqueio = detailsButton(QStringLiteral("Spb_DetalhesDocumentosBloqueio"));
    // Value-initialized, so every pointer stays null until gridArea fills it.
    SelectionBar bar{};
    // Position sets the role: SpeedButton3 selects all, SpeedButton2 clears, SpeedButton1 inverts
    // and SpeedButton4 exports, as the assignments below show. The area gets stretch 1, so the
    // grid rather than the filter panel takes the spare height of the tab.
    layout->addWidget(gridArea(Grid_DocumentosBloqueados, Spb_DetalhesDocumentosBloqueio,
                               {QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton2"),
                                QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton4")},
                               QStringLiteral("Lbl_QtdeDocumentoSelecionado"),
                               QStringLiteral("Lbl_PesoDocumentoSelecionado"), bar),
                      1);
    SpeedButton3 = bar.all;
    SpeedButton2 = bar.none;
    SpeedButton1 = bar.invert;
    SpeedButton4 = bar.exporter;
    Lbl_QtdeDocumentoSelecionado = bar.quantity;
    Lbl_PesoDocumentoSelecionado = bar.weight;
    return tab;
}

QWidget* TF_BloqueioProducao::buildReturnsTab() {
    // Unlike Qr_Bloqueio_Lote_Entrada, this query gets no SQL here.
    Qr_Bloqueio_Devolucao = new Query(dataBase(), this);
    Qr_Bloqueio_Devolucao->setObjectName(QStringLiteral("Qr_Bloqueio_Devolucao"));

    auto* tab = named(new QWidget, QStringLiteral("TbS_Devolucoes"));
    auto* layout = new QVBoxLayout(tab);
    auto* panel = named(new QGroupBox(QStringLiteral("Filtros")), QStringLiteral("Pnl_DadosDevolucao"));
    auto* filters = new QGridLayout(panel);

    auto* situacao = named(new QGroupBox(QStringLiteral("Situação")), QStringLiteral("gbSituacaoDevolucao"));
    auto* situacaoLayout = new QHBoxLayout(situacao);
    // The group is parented to the form, not to a widget. It ties the three radio buttons into one
    // choice. Each button's id equals its index in situacoes (0, 1, 2), and its object name ends
    // in that same number.
    RdG_SituacaoDevolucao = new QButtonGroup(this);
    RdG_SituacaoDevolucao->setObjectName(QStringLiteral("RdG_SituacaoDevolucao"));
    const QStringList situacoes{QStringLiteral("Pendente de Análise"), QStringLiteral("Analisado"),
                                QStringLiteral("Todos")};
    for (int i = 0; i < situacoes.size(); ++i) {
        auto* option =
            named(new QRadioButton(situacoes[i]), QStringLiteral("RdG_SituacaoDevolucao%1").arg(i));
        RdG_SituacaoDevolucao->addButton(option, i);
        situacaoLayout->addWidget(option);
    }
    // Id 0 ("Pendente de Análise") starts checked, so the group has a selection from the start.
    RdG_SituacaoDevolucao->button(0)->setChecked(true);
    filters->addWidget(situacao, 0, 0, 1, 4);

    CkB_Periodo = named(new QCheckBox, QStringLiteral("CkB_Periodo"));
    Label10 = checkCaption(QStringLiteral("Label10"), QStringLiteral("Período"));
    Edt_PeriodoInicio = dateBox(QStringLiteral("Edt_PeriodoInicio"));
    Edt_PeriodoFinal = dateBox(QStringLiteral("Edt_PeriodoFinal"));
    auto* period = new QHBoxLayout;
    period->addWidget(CkB_Periodo);
    period->addWidget(Label10);
    period->addWidget(Edt_PeriodoInicio);
    period->addWidget(new QLabel(QStringLiteral("a")));
    period->addWidget(Edt_PeriodoFinal);
    period->addStretch(1);
    // The returns filter has five rows, 0 to 4: situation, period, order, B.O. and document
    // number.
    filters->addLayout(period, 1, 0, 1, 4);

    Edt_Pedido = codeBox(QStringLiteral("Edt_Pedido"));
    SpB_PedidoDevolucao = searchButton(QStringLiteral("SpB_PedidoDevolucao"));
    Lbl_DescricaoPedido = description(QStringLiteral("Lbl_DescricaoPedido"));
    filters->addWidget(new QLabel(QStringLiteral("Pedido")), 2, 0);
    filters->addWidget(Edt_Pedido, 2, 1);
    filters->addWidget(SpB_PedidoDevolucao, 2, 2);
    filters->addWidget(Lbl_DescricaoPedido, 2, 3);
    Edt_BO = codeBox(QStringLiteral("Edt_BO"));
    SpB_BODevolucao = searchButton(QStringLiteral("SpB_BODevolucao"));
    Lbl_DescricaoBO = description(QStringLiteral("Lbl_DescricaoBO"));
    filters->addWidget(new QLabel(QStringLiteral("B.O.")), 3, 0);
    filters->addWidget(Edt_BO, 3, 1);
    filters->addWidget(SpB_BODevolucao, 3, 2);
    filters->addWidget(Lbl_DescricaoBO, 3, 3);

    CkB_DocumentoDevolucao = named(new QCheckBox, QStringLiteral("CkB_DocumentoDevolucao"));
    Label16 = checkCaption(QStringLiteral("Label16"), QStringLiteral("Número Documento"));
    ComboOperadorDevolucao = operatorBox(QStringLiteral("ComboOperadorDevolucao"));
    Edt_DocumentoDevolucao = named(new QLineEdit, QStringLiteral("Edt_DocumentoDevolucao"));
    Edt_DocumentoDevolucao->setMaxLength(100);
    // Only this tab's document field upper-cases what is typed. Edt_Documento on the documents tab
    // gets no validator.
    Edt_DocumentoDevolucao->setValidator(new UpperCaseValidator(Edt_DocumentoDevolucao));
    Edt_DocumentoDevolucao->setEnabled(false);
    auto* document = new QHBoxLayout;
    document->addWidget(CkB_DocumentoDevolucao);
    document->addWidget(Label16);
    document->addWidget(ComboOperadorDevolucao);
    document->addWidget(Edt_DocumentoDevolucao, 1);
    filters->addLayout(document, 4, 0, 1, 4);
    filters->setColumnStretch(4, 1);
    layout->addWidget(panel);

    // Here the key column comes last, and documentGrid still hides it. This grid's memo popup is
    // larger, 325 by 225.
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
    Spb_DetalhesDevolucaoBloqueio = detailsButton(QStringLiteral("Spb_DetalhesDevolucaoBloqueio"));
    SelectionBar bar{};
    // SpeedButton7 to SpeedButton10 follow the same role order as on the documents tab: select
    // all, clear, invert, export.
    layout->addWidget(gridArea(Grid_Devolucao, Spb_DetalhesDevolucaoBloqueio,
                               {QStringLiteral("SpeedButton7"), QStringLiteral("SpeedButton8"),
                                QStringLiteral("SpeedButton9"), QStringLiteral("SpeedButton10")},
                               QStringLiteral("Lbl_QtdeDevolucaoSelecionado"),
                               QStringLiteral("Lbl_PesoDevolucaoSelecionado"), bar),
                      1);
    SpeedButton7 = bar.all;
    SpeedButton8 = bar.none;
    SpeedButton9 = bar.invert;
    SpeedButton10 = bar.exporter;
    Lbl_QtdeDevolucaoSelecionado = bar.quantity;
    Lbl_PesoDevolucaoSelecionado = bar.weight;
    return tab;
}

}  // namespace qe::quality
