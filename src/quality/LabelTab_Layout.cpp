/*
 * Builds the label tab's widgets: a filter panel with code rows, two radio groups and
 * check-guarded date ranges, a "more filters" box, a hidden origin-trace box, and the data grid
 * over Q_LoteEntrada with its selection bar. Each builder stores the widgets it creates in
 * LabelTab members and gives them object names. The code rows follow an "edt", "btn", "txt" plus
 * field pattern, and the lookup code finds them by those names with findChild. So these builders
 * must run before connectLookups, whose Q_ASSERT expects every such button and edit to exist.
 */
#include "quality/LabelTab.h"

#include "quality/FormBuilders.h"

#include "data/Query.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::quality {

using build::addCodeRow;
using build::named;
using build::searchButton;

namespace {

// Every description label in this file goes through this helper, so all of them get the same third
// argument to build::description. The text passed in is what the label shows while no code is
// typed.
QLabel* caption(const QString& name, const QString& text) {
    return build::description(name, text, 160);
}

}  // namespace

// Places the code group beside the period group with stretch factors 3 and 2, so extra width is
// shared 3:2. For example, 500 extra pixels give 300 to the codes and 200 to the dates.
QWidget* LabelTab::buildFilterPanel() {
    auto* panel = named(new QWidget, QStringLiteral("pnlFiltros"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    // Codes and the two radio groups.
    auto* codes = named(new QGroupBox(QStringLiteral("Filtros")), QStringLiteral("gbFiltros"));
    auto* grid = new QGridLayout(codes);
    auto* situacao = named(new QGroupBox(QStringLiteral("Situação")), QStringLiteral("gbSituacao"));
    auto* situacaoLayout = new QHBoxLayout(situacao);
    RdG_Situacao = new QButtonGroup(this);
    RdG_Situacao->setObjectName(QStringLiteral("RdG_Situacao"));
    const QStringList situacoes{QStringLiteral("Desbloqueados"), QStringLiteral("Bloqueados"),
                                QStringLiteral("Todos")};
    for (int i = 0; i < situacoes.size(); ++i) {
        auto* option = named(new QRadioButton(situacoes[i]), QStringLiteral("RdG_Situacao%1").arg(i));
        RdG_Situacao->addButton(option, i);
        situacaoLayout->addWidget(option);
    }
    // button(0) relies on the id 0 given in the loop above, so reordering the list changes which
    // option starts checked.
    RdG_Situacao->button(0)->setChecked(true);
    grid->addWidget(situacao, 0, 0, 1, 4);

    // The almoxarifado description is named "lbl" rather than "txt" because its handlers reach it
    // through the member, not through findChild("txt" + field).
    edtAlmoxarifado = named(new ui::NumericEdit, QStringLiteral("edtAlmoxarifado"));
    btnAlmoxarifado = searchButton(QStringLiteral("btnAlmoxarifado"));
    lblAlmoxarifado = caption(QStringLiteral("lblAlmoxarifado"), QStringLiteral("<Todos>"));
    addCodeRow(grid, 1, 0, QStringLiteral("Almoxarifado"), edtAlmoxarifado, btnAlmoxarifado, lblAlmoxarifado);
    edtLinhaProd = named(new ui::NumericEdit, QStringLiteral("edtLinhaProd"));
    btnLinhaProd = searchButton(QStringLiteral("btnLinhaProd"));
    lblLinhaProd = caption(QStringLiteral("lblLinhaProd"), QStringLiteral("<Todas>"));
    addCodeRow(grid, 2, 0, QStringLiteral("Linha de Produção"), edtLinhaProd, btnLinhaProd, lblLinhaProd);
    edtProduto = named(new ui::NumericEdit, QStringLiteral("edtProduto"));
    btnProduto = searchButton(QStringLiteral("btnProduto"));
    txtProduto = caption(QStringLiteral("txtProduto"), QStringLiteral("<Todos>"));
    addCodeRow(grid, 3, 0, QStringLiteral("Produto"), edtProduto, btnProduto, txtProduto);
    edtOrdemProducao = named(new ui::NumericEdit, QStringLiteral("edtOrdemProducao"));
    btnOrdemProducao = searchButton(QStringLiteral("btnOrdemProducao"));
    txtOrdemProducao = caption(QStringLiteral("txtOrdemProducao"), QStringLiteral("<Todas>"));
    addCodeRow(grid, 4, 0, QStringLiteral("Ordem de Produção"), edtOrdemProducao, btnOrdemProducao,
               txtOrdemProducao);
    ckbxListarSomenteProdSemLinha =
        named(new QCheckBox(QStringLiteral("Listar somente produtos sem linha de produção")),
              QStringLiteral("ckbxListarSomenteProdSemLinha"));
    grid->addWidget(ckbxListarSomenteProdSemLinha, 5, 0, 1, 4);
    // The second radio group sits in its own zero-margin widget, and the trailing stretch keeps
    // its options packed to the left. Ids follow the list: 0 is Etiquetas Ativas, 1 is Todas.
    auto* ativas = named(new QWidget, QStringLiteral("pnlSituacaoEtiquetas"));
    auto* ativasLayout = new QHBoxLayout(ativas);
    ativasLayout->setContentsMargins(0, 0, 0, 0);
    RdG_SituacaoEtiquetas = new QButtonGroup(this);
    RdG_SituacaoEtiquetas->setObjectName(QStringLiteral("RdG_SituacaoEtiquetas"));
    const QStringList etiquetas{QStringLiteral("Etiquetas Ativas"), QStringLiteral("Todas")};
    for (int i = 0; i < etiquetas.size(); ++i) {
        auto* option =
            named(new QRadioButton(etiquetas[i]), QStringLiteral("RdG_SituacaoEtiquetas%1").arg(i));
        RdG_SituacaoEtiquetas->addButton(option, i);
        ativasLayout->addWidget(option);
    }
    ativasLayout->addStretch(1);
    RdG_SituacaoEtiquetas->button(0)->setChecked(true);
    grid->addWidget(ativas, 6, 0, 1, 4);
    layout->addWidget(codes, 3);

    // Date ranges and the label input.
    auto* dates = named(new QGroupBox(QStringLiteral("Período")), QStringLiteral("gbPeriodo"));
    auto* dateGrid = new QGridLayout(dates);
    // Names the given editors edt<suffix>Ini and edt<suffix>Fim, and creates ckb<suffix> and
    // lbl<suffix>. Both editors start disabled, next to an unchecked box. The check box and label
    // come back as a pair that the callers bind to members with std::tie. Each call fills one grid
    // row: check, caption, start editor, the "a" separator, end editor.
    auto addRange = [&](int row, const QString& suffix, const QString& text, QWidget* start, QWidget* end) {
        auto* check = named(new QCheckBox, QStringLiteral("ckb") + suffix);
        auto* label = named(new QLabel(text), QStringLiteral("lbl") + suffix);
        label->setCursor(Qt::PointingHandCursor);
        start->setObjectName(QStringLiteral("edt%1Ini").arg(suffix));
        end->setObjectName(QStringLiteral("edt%1Fim").arg(suffix));
        start->setEnabled(false);
        end->setEnabled(false);
        dateGrid->addWidget(check, row, 0);
        dateGrid->addWidget(label, row, 1);
        dateGrid->addWidget(start, row, 2);
        dateGrid->addWidget(new QLabel(QStringLiteral("a")), row, 3);
        dateGrid->addWidget(end, row, 4);
        return std::pair{check, label};
    };
    // The caller creates the editors so that it can choose their type; addRange only names,
    // disables and places them.
    edtDataBloqueioIni = new ui::MaskedDateEdit;
    edtDataBloqueioFim = new ui::MaskedDateEdit;
    std::tie(ckbDataBloqueio, lblDataBloqueio) =
        addRange(0, QStringLiteral("DataBloqueio"), QStringLiteral("Data Bloqueio"), edtDataBloqueioIni,
                 edtDataBloqueioFim);
    edtDataProducaoIni = new ui::MaskedDateEdit;
    edtDataProducaoFim = new ui::MaskedDateEdit;
    std::tie(ckbDataProducao, lblDataProducao) =
        addRange(1, QStringLiteral("DataProducao"), QStringLiteral("Data Produção"), edtDataProducaoIni,
                 edtDataProducaoFim);
    // Embalagem is the one range built from date-time editors; the others take dates only.
    edtDataEmbalagemIni = new ui::MaskedDateTimeEdit;
    edtDataEmbalagemFim = new ui::MaskedDateTimeEdit;
    std::tie(ckbDataEmbalagem, lblDataEmbalagem) =
        addRange(2, QStringLiteral("DataEmbalagem"), QStringLiteral("Data Embalagem"), edtDataEmbalagemIni,
                 edtDataEmbalagemFim);
    edtDataAbateIni = new ui::MaskedDateEdit;
    edtDataAbateFim = new ui::MaskedDateEdit;
    std::tie(ckbDataAbate, lblDataAbate) = addRange(
        3, QStringLiteral("DataAbate"), QStringLiteral("Data Abate"), edtDataAbateIni, edtDataAbateFim);
    // The label filter shares the period box: the check box spans columns 0–1 and the disabled
    // edit spans columns 2–4 on row 4.
    ckbEtiqueta = named(new QCheckBox(QStringLiteral("Etiqueta")), QStringLiteral("ckbEtiqueta"));
    edtEtiqueta = named(new QLineEdit, QStringLiteral("edtEtiqueta"));
    edtEtiqueta->setEnabled(false);
    edtEtiqueta->setPlaceholderText(QStringLiteral("caixa ou P + pallet"));
    dateGrid->addWidget(ckbEtiqueta, 4, 0, 1, 2);
    dateGrid->addWidget(edtEtiqueta, 4, 2, 1, 3);

    lblMostrarMenosMais =
        named(new QLabel(QStringLiteral("Mostar Mais")), QStringLiteral("lblMostrarMenosMais"));
    lblMostrarRastreioOrigem = named(new QLabel(QStringLiteral("Mostrar Rastreio Origem")),
                                     QStringLiteral("lblMostrarRastreioOrigem"));
    auto* links = new QHBoxLayout;
    links->addWidget(lblMostrarMenosMais);
    links->addSpacing(24);
    links->addWidget(lblMostrarRastreioOrigem);
    links->addStretch(1);
    dateGrid->addLayout(links, 5, 0, 1, 5);
    // Row 6 is left empty and takes all spare height, so rows 0–5 stay packed at the top of the
    // box.
    dateGrid->setRowStretch(6, 1);
    layout->addWidget(dates, 2);
    return panel;
}

// Builds a fixed-height box with two columns of code rows. The first set starts at grid column 0
// and the second at column 4. SIF and Rastreabilidade fill the remaining cells as plain text
// edits.
QWidget* LabelTab::buildMoreFilters() {
    auto* panel = named(new QGroupBox(QStringLiteral("Mais filtros")), QStringLiteral("pnlFiltros2"));
    panel->setFixedHeight(168);
    auto* grid = new QGridLayout(panel);
    // Writes through the reference parameters, so one call sets three members. For example, field
    // "Camara" yields edtCamara, btnCamara and txtCamara, named so that connectLookups and edtExit
    // can find them.
    auto triple = [&](int row, int column, const QString& field, const QString& text, ui::NumericEdit*& edt,
                      QToolButton*& btn, QLabel*& txt, const QString& empty) {
        edt = named(new ui::NumericEdit, QStringLiteral("edt") + field);
        btn = searchButton(QStringLiteral("btn") + field);
        txt = caption(QStringLiteral("txt") + field, empty);
        addCodeRow(grid, row, column, text, edt, btn, txt);
    };
    const QString todas = QStringLiteral("<Todas>");
    const QString todos = QStringLiteral("<Todos>");
    triple(0, 0, QStringLiteral("Camara"), QStringLiteral("Câmara"), edtCamara, btnCamara, txtCamara, todas);
    triple(1, 0, QStringLiteral("Endereco"), QStringLiteral("Endereço"), edtEndereco, btnEndereco,
           txtEndereco, todos);
    triple(2, 0, QStringLiteral("Pallet"), QStringLiteral("Pallet"), edtPallet, btnPallet, txtPallet, todas);
    triple(3, 0, QStringLiteral("OrdemVenda"), QStringLiteral("Ordem de Venda"), edtOrdemVenda, btnOrdemVenda,
           txtOrdemVenda, todas);
    triple(0, 4, QStringLiteral("Recepcao"), QStringLiteral("Recepção"), edtRecepcao, btnRecepcao,
           txtRecepcao, todas);
    triple(1, 4, QStringLiteral("Destino"), QStringLiteral("Mercado Destino"), edtDestino, btnDestino,
           txtDestino, todos);
    triple(2, 4, QStringLiteral("BO"), QStringLiteral("B.O."), edtBO, btnBO, txtBO, todos);
    // These two edits have no search button and no lookup entry; they are plain text inputs.
    edtSIF = named(new QLineEdit, QStringLiteral("edtSIF"));
    edtRastreabilidade = named(new QLineEdit, QStringLiteral("edtRastreabilidade"));
    grid->addWidget(new QLabel(QStringLiteral("SIF")), 3, 4);
    grid->addWidget(edtSIF, 3, 5, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Rastreabilidade")), 4, 0);
    grid->addWidget(edtRastreabilidade, 4, 1, 1, 3);
    return panel;
}

QWidget* LabelTab::buildOriginFilters() {
    auto* panel =
        named(new QGroupBox(QStringLiteral("Rastreio Origem")), QStringLiteral("pnlFiltrosRastreioOrigem"));
    panel->setFixedHeight(121);
    panel->setVisible(false);
    auto* grid = new QGridLayout(panel);
    const QString todos = QStringLiteral("<Todos>");
    edtOrdemRecebimento = named(new ui::NumericEdit, QStringLiteral("edtOrdemRecebimento"));
    btnOrdemRecebimento = searchButton(QStringLiteral("btnOrdemRecebimento"));
    txtOrdemRecebimento = caption(QStringLiteral("txtOrdemRecebimento"), QStringLiteral("<Todas>"));
    addCodeRow(grid, 0, 0, QStringLiteral("Ordem Recebimento"), edtOrdemRecebimento, btnOrdemRecebimento,
               txtOrdemRecebimento);
    edtRastreioOrigem = named(new ui::NumericEdit, QStringLiteral("edtRastreioOrigem"));
    btnRastreioOrigem = searchButton(QStringLiteral("btnRastreioOrigem"));
    txtRastreioOrigem = caption(QStringLiteral("txtRastreioOrigem"), todos);
    addCodeRow(grid, 1, 0, QStringLiteral("ID Rastreio Origem"), edtRastreioOrigem, btnRastreioOrigem,
               txtRastreioOrigem);
    // Documento and LoteOrigem are QLineEdits, unlike the numeric rows around them. Their exit
    // handlers test for empty text instead of value() <= 0.
    edtDocumento = named(new QLineEdit, QStringLiteral("edtDocumento"));
    btnDocumento = searchButton(QStringLiteral("btnDocumento"));
    txtDocumento = caption(QStringLiteral("txtDocumento"), todos);
    addCodeRow(grid, 2, 0, QStringLiteral("Documento"), edtDocumento, btnDocumento, txtDocumento);
    edtSIFOrigem = named(new ui::NumericEdit, QStringLiteral("edtSIFOrigem"));
    btnSIFOrigem = searchButton(QStringLiteral("btnSIFOrigem"));
    txtSIFOrigem = caption(QStringLiteral("txtSIFOrigem"), todos);
    addCodeRow(grid, 0, 4, QStringLiteral("SIF Origem"), edtSIFOrigem, btnSIFOrigem, txtSIFOrigem);
    edtLoteOrigem = named(new QLineEdit, QStringLiteral("edtLoteOrigem"));
    btnLoteOrigem = searchButton(QStringLiteral("btnLoteOrigem"));
    txtLoteOrigem = caption(QStringLiteral("txtLoteOrigem"), todos);
    addCodeRow(grid, 1, 4, QStringLiteral("Lote Origem"), edtLoteOrigem, btnLoteOrigem, txtLoteOrigem);
    return panel;
}

// The grid is tied to Q_LoteEntrada here. It gets a leading check column, then the 32 read-only
// columns of the table below, in table order.
QWidget* LabelTab::buildLabelGrid() {
    cxGridLoteEntrada =
        new ui::DataGrid(QStringLiteral("cxGridLoteEntrada"), QStringLiteral("cxGridLoteEntradaDBTV"));
    cxGridLoteEntrada->setQuery(Q_LoteEntrada);
    struct Column {
        const char* field;
        const char* caption;
    };
    // SELECIONADO is the mark column, with no caption, no column filter and a width of 28.
    auto* check = cxGridLoteEntrada->addColumn(QStringLiteral("SELECIONADO"), QString());
    check->setCheckColumn();
    check->setFilterable(false);
    check->setWidth(28);
    static const Column columns[] = {
        {"CODIGO_PRODUTO", "Código"},
        {"DESCRICAO_PRODUTO", "Descrição Produto"},
        {"NUMERO_CAIXA", "Etiqueta"},
        {"QUANTIDADE_ETIQUETA", "Quantidade"},
        {"PESO", "Peso"},
        {"NUMERO_DOCUMENTO", "Número Documento"},
        {"STATUS", "Status"},
        {"DESCRICAO_ENDERECO", "Endereço"},
        {"DESCRICAO_CAMARA", "Câmara"},
        {"ID_RECEPCAO_ORIGEM", "Ordem Recebimento"},
        {"ID_RASTREIO_ORIGEM", "ID Rastreio"},
        {"LOTE_ORIGEM", "Lote Origem"},
        {"DOCUMENTO_ORIGEM", "Documento Origem"},
        {"SIF_ORIGEM", "SIF Origem"},
        {"ID_PALLET", "Pallet"},
        {"ID_TABELA_PCP", "Ordem Produção"},
        {"ID_ORDEM_VENDA", "Ordem Venda"},
        {"MERCADO_DESTINO", "Mercado Destino"},
        {"DATA_PRODUCAO", "Data Produção"},
        {"DATA_ABATE", "Data Abate"},
        {"CODIGO_RASTREABILIDADE", "Rastreabilidade"},
        {"SIF", "SIF"},
        {"DATA_BLOQUEIO", "Data Bloqueio"},
        {"USUARIO_BLOQUEIO", "Usuário Bloqueio"},
        {"DESCRICAO_SETOR_INDUSTRIA", "Setor Bloqueio"},
        {"DESCRICAO_MOTIVO_BLOQUEIO", "Motivo Bloqueio"},
        {"ID_LOTE_ENTRADA", "ID_LOTE_ENTRADA"},
        {"ID_RECEPCAO_PRODUTO", "Recepção"},
        {"ID_BOLETIM_OCORRENCIA_DEV", "B.O."},
        {"DS_LINHA_PRODUCAO", "Linha de Produção"},
        {"SITUACAO_BLOQUEIO", "SITUACAO_BLOQUEIO"},
        {"ID_BLOQUEIO_LOTE_ENTRADA", "ID_BLOQUEIO_LOTE_ENTRADA"},
    };
    for (const Column& c : columns) {
        // Field names are plain ASCII, so fromLatin1 is enough for them. Captions such as "Código"
        // carry accents, hence fromUtf8.
        auto* column =
            cxGridLoteEntrada->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
        column->setReadOnly(true);
    }
    // These columns are hidden but kept, because the selection code reads ID_LOTE_ENTRADA and
    // SITUACAO_BLOQUEIO by name through selecao_->coluna.
    for (const char* hidden : {"ID_LOTE_ENTRADA", "SITUACAO_BLOQUEIO", "ID_BLOQUEIO_LOTE_ENTRADA"}) {
        cxGridLoteEntrada->setColumnVisible(QString::fromLatin1(hidden), false);
    }
    cxGridLoteEntrada->column(QStringLiteral("PESO"))->setDisplayFormat(QStringLiteral(",0.000"));
    // The footer handles are kept because MarcarTodosConsulta reads footerValue from them to set
    // the selection totals. The quantity summary counts rows rather than summing
    // QUANTIDADE_ETIQUETA, so three labels give 3 whatever their quantities. Group rows get the
    // same pair.
    footerPeso_ = cxGridLoteEntrada->addFooterSummary(
        {QStringLiteral("PESO"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    footerQuantidade_ = cxGridLoteEntrada->addFooterSummary(
        {QStringLiteral("QUANTIDADE_ETIQUETA"), ui::GridSummary::Kind::Count, QStringLiteral(",0")});
    cxGridLoteEntrada->addGroupSummary(
        {QStringLiteral("PESO"), ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
    cxGridLoteEntrada->addGroupSummary(
        {QStringLiteral("QUANTIDADE_ETIQUETA"), ui::GridSummary::Kind::Count, QStringLiteral(",0")});
    cxGridLoteEntrada->setFooterVisible(true);
    Spb_DetalhesBloqueio = build::detailsButton(QStringLiteral("Spb_DetalhesBloqueio"));
    // gridArea fills this out-parameter with the widgets it builds from the listed names. They are
    // then copied into members that connectSelection wires up.
    build::SelectionBar bar;
    QWidget* area =
        build::gridArea(cxGridLoteEntrada, Spb_DetalhesBloqueio,
                        {QStringLiteral("b_SelecionarTodos"), QStringLiteral("b_DesmarcarTodos"),
                         QStringLiteral("b_InverterSelecao"), QStringLiteral("Spb_ExportaExcel"),
                         QStringLiteral("Quantidade Selecionada"), QStringLiteral("Lbl_QtdeSelecionado"),
                         QStringLiteral("Lbl_PesoSelecionado")},
                        bar);
    area->setObjectName(QStringLiteral("pnlGridLoteEntrada"));
    b_SelecionarTodos = bar.all;
    b_DesmarcarTodos = bar.none;
    b_InverterSelecao = bar.invert;
    Spb_ExportaExcel = bar.exporter;
    Lbl_QtdeSelecionado = bar.quantity;
    Lbl_PesoSelecionado = bar.weight;
    return area;
}

}  // namespace qe::quality
