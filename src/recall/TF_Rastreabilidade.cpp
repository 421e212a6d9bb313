/*
 * Shows a recall pack as a modal dialog: a summary panel of bold value labels on top and one tab
 * per part, each a read-only grid bound to one of the pack's queries. exibirDocumento and
 * exibirCaixas both go through exibir, which keeps the origin text and document key, opens the
 * pack, fills the summary and runs the dialog. Exporting, printing and the lock button all read
 * the pack that exibir opened. partes() gives the one ordering that the tabs and workbook sheets
 * follow and that printing picks from by index.
 */
#include "recall/TF_Rastreabilidade.h"

#include "data/Query.h"
#include "dialogs/error/ReportDestination.h"
#include "labels/ReadOnlyGrid.h"
#include "recall/RecallPack.h"
#include "ui/DateFormat.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/NumberFormat.h"
#include "ui/grid/CellText.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/ExportacaoGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridSummary.h"
#include "ui/print/Paper.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qe::recall {

namespace {

// Three-decimal kilo format shared by the grid footers, the summary labels, the printed text and
// the workbook's number format, so a weight reads the same everywhere.
const QString kPeso = QStringLiteral("###,###,##0.000");

using Columns = std::vector<std::pair<QString, QString>>;

// The boxes' columns, those of a reversal only where reversed boxes can be (the boxes traced from are
// live labels).
Columns colunasCaixas(bool estorno) {
    Columns columns = {
        {QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Caixa")},
        {QStringLiteral("PRODUTO"), QStringLiteral("Produto")},
        {QStringLiteral("PESO"), QStringLiteral("Peso (kg)")},
        {QStringLiteral("SITUACAO"), QStringLiteral("Situação")},
        {QStringLiteral("DATA_SITUACAO"), QStringLiteral("Data Situação")},
        {QStringLiteral("USUARIO_ESTORNO"), QStringLiteral("Usuário Estorno")},
        {QStringLiteral("MOTIVO_ESTORNO"), QStringLiteral("Motivo Estorno")},
        {QStringLiteral("ORIGENS"), QStringLiteral("Origens")},
        {QStringLiteral("LIGACAO"), QStringLiteral("Ligação")},
        {QStringLiteral("OP_PRODUCAO"), QStringLiteral("O.P. Produção")},
        {QStringLiteral("OP_CONSUMO"), QStringLiteral("O.P. Consumo")},
        {QStringLiteral("ALMOXARIFADO"), QStringLiteral("Almoxarifado")},
        {QStringLiteral("CAMARA"), QStringLiteral("Câmara")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("DOCUMENTO_BLOQUEIO"), QStringLiteral("Documento Bloqueio")},
        {QStringLiteral("CLIENTE"), QStringLiteral("Cliente")},
        {QStringLiteral("PEDIDO"), QStringLiteral("Pedido")},
        {QStringLiteral("NOTA_FISCAL"), QStringLiteral("Nota Fiscal")},
        {QStringLiteral("DATA_EXPEDICAO"), QStringLiteral("Data Expedição")},
    };
    // The reversal columns are dropped by their suffix, which removes USUARIO_ESTORNO and
    // MOTIVO_ESTORNO; any column added later with a name ending in _ESTORNO would also disappear
    // from the pack's own boxes.
    if (!estorno) {
        std::erase_if(columns,
                      [](const auto& column) { return column.first.endsWith(QStringLiteral("_ESTORNO")); });
    }
    return columns;
}

// Each field in somas gets a footer Sum, formatted as a whole number when its name starts with
// "CAIXAS" and as kilos otherwise; for example, in the mass balance CAIXAS_ESTORNADAS sums as
// ###,###,##0 while PESO_ESTORNADO uses kPeso.
ui::DataGrid* grade(Query& query, const char* name, const Columns& columns, const QStringList& somas,
                    QWidget* parent) {
    ui::DataGrid* grid = labels::readOnlyGrid(query, name, columns, parent);
    for (const QString& field : somas) {
        grid->addFooterSummary(
            {field, ui::GridSummary::Kind::Sum,
             field.startsWith(QStringLiteral("CAIXAS")) ? QStringLiteral("###,###,##0") : kPeso});
    }
    // Every grid also counts rows under its first column, so columns must hold at least one entry
    // because front() is read.
    grid->addFooterSummary(
        {columns.front().first, ui::GridSummary::Kind::Count, QStringLiteral("Total: ,0")});
    grid->setFooterVisible(true);
    return grid;
}

// Only the value half of a summary line; the constructor places the matching caption label beside
// it.
QLabel* valor(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A part as printed: the grid's columns and texts in the query's order, closed by the grid's footer
// figures over every row.
print::PrintedTable tabelaImpressa(const QString& titulo, const ui::DataGrid& grid) {
    // Rows come straight from the grid's query and not from what the grid shows, and hidden
    // columns are skipped; a column prints as a number for Integer and Float fields, as a date for
    // DateTime and as text otherwise.
    const Query& q = *grid.query();
    print::PrintedTable table;
    table.title = titulo;
    std::vector<int> fields;
    for (const ui::GridColumn* column : grid.columns()) {
        if (!column->isVisible())
            continue;
        const int field = q.fieldIndex(column->fieldName());
        const FieldType type = q.fieldType(field);
        fields.push_back(field);
        table.columns.push_back({column->caption(), type == FieldType::Integer || type == FieldType::Float
                                                        ? print::PrintedTable::Kind::Number
                                                    : type == FieldType::DateTime
                                                        ? print::PrintedTable::Kind::Date
                                                        : print::PrintedTable::Kind::Text});
    }
    for (int row = 0; row < q.recordCount(); ++row) {
        QStringList cells;
        for (int field : fields)
            cells << ui::cellText(q, row, field, q.displayFormat(field));
        table.rows.push_back(cells);
    }
    // One slot per printed column, left blank unless a footer summary falls on it.
    QStringList totals(int(fields.size()));
    for (const ui::GridSummary& summary : grid.footerSummaries()) {
        const int field = q.fieldIndex(summary.fieldName);
        const auto at = std::find(fields.begin(), fields.end(), field);
        const bool sums =
            summary.kind == ui::GridSummary::Kind::Sum || summary.kind == ui::GridSummary::Kind::Count;
        // Only Sum and Count are recomputed here; other kinds, and summaries on hidden columns,
        // leave their slot blank.
        if (at == fields.end() || !sums)
            continue;
        double value = 0;
        // Nulls are skipped by both kinds: for PESO values 1.5, null and 2.0 the Sum is 3.5 and
        // the Count is 2.
        for (int row = 0; row < q.recordCount(); ++row) {
            if (!q.isNull(row, field))
                value += summary.kind == ui::GridSummary::Kind::Count ? 1 : q.value(row, field).toDouble();
        }
        totals[int(at - fields.begin())] = ui::summaryText(summary, value);
    }
    // An empty part prints no totals row instead of a row of zeros.
    if (!q.isEmpty())
        table.totals = totals;
    return table;
}

}  // namespace

TF_Rastreabilidade::TF_Rastreabilidade(Database& database, QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_Rastreabilidade"));
    setWindowTitle(QStringLiteral("Rastreabilidade / Recall"));
    // The pack is parented to the dialog, so it and its queries live exactly as long as the grids
    // bound to them.
    pacote_ = new RecallPack(database, this);

    B_ExportarPacote = addToolButton(QStringLiteral("B_ExportarPacote"), QStringLiteral("&Exportar"),
                                     QStringLiteral("Exportar o pacote completo para Excel (.xlsx)"));
    B_ImprimirPacote = addToolButton(QStringLiteral("B_ImprimirPacote"), QStringLiteral("&Imprimir"),
                                     QStringLiteral("Imprimir o resumo do pacote (A4)"));
    B_BloquearEmEstoque =
        addToolButton(QStringLiteral("B_BloquearEmEstoque"), QStringLiteral("&Bloquear em estoque"),
                      QStringLiteral("Levar as caixas desta origem ainda em estoque à aba Etiquetas"));

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(6, 6, 6, 6);

    auto* resumo = new QFrame(clientArea());
    resumo->setObjectName(QStringLiteral("Pnl_Resumo"));
    resumo->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(resumo);
    Lbl_ResumoOrigem = valor("Lbl_ResumoOrigem", resumo);
    Lbl_ResumoCaixas = valor("Lbl_ResumoCaixas", resumo);
    Lbl_ResumoMesmaOrigem = valor("Lbl_ResumoMesmaOrigem", resumo);
    Lbl_ResumoClientes = valor("Lbl_ResumoClientes", resumo);
    Lbl_ResumoDiferenca = valor("Lbl_ResumoDiferenca", resumo);
    Lbl_ResumoEmissao = valor("Lbl_ResumoEmissao", resumo);
    Lbl_ResumoEstornadas = valor("Lbl_ResumoEstornadas", resumo);
    // Caption and value label pairs in reading order; the loop below lays them out three pairs to
    // a row.
    const std::pair<const char*, QLabel*> linhas[] = {
        {"Pacote de:", Lbl_ResumoOrigem},
        {"Emitido em:", Lbl_ResumoEmissao},
        {"Caixas:", Lbl_ResumoCaixas},
        {"Mesma origem:", Lbl_ResumoMesmaOrigem},
        {"Estornadas:", Lbl_ResumoEstornadas},
        {"Clientes:", Lbl_ResumoClientes},
        {"Diferença em aberto:", Lbl_ResumoDiferenca},
    };
    // Entry n goes to grid row n/3, with its caption in column (n%3)*2 and its value in the next
    // column; for example, "Mesma origem:" (n = 3) lands in row 1, columns 0 and 1, and "Diferença
    // em aberto:" (n = 6) in row 2, columns 0 and 1.
    int row = 0;
    for (const auto& [caption, label] : linhas) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), resumo), row / 3, (row % 3) * 2);
        grid->addWidget(label, row / 3, (row % 3) * 2 + 1);
        ++row;
    }
    // Column 5 is the last value column, so it takes the spare width and the pairs stay packed to
    // the left.
    grid->setColumnStretch(5, 1);
    layout->addWidget(resumo);

    PgC_Rastreabilidade = new QTabWidget(clientArea());
    PgC_Rastreabilidade->setObjectName(QStringLiteral("PgC_Rastreabilidade"));
    layout->addWidget(PgC_Rastreabilidade, 1);

    RecallPack& p = *pacote_;
    // The pack's own boxes get no reversal columns, while the same-origin boxes below do, since
    // reversed boxes can appear there.
    Grid_RecallCaixas = grade(p.Q_Caixas(), "Grid_RecallCaixas", colunasCaixas(false),
                              {QStringLiteral("PESO")}, PgC_Rastreabilidade);
    Grid_RecallOrigens = grade(p.Q_Origens(), "Grid_RecallOrigens",
                               {{QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                {QStringLiteral("ORIGEM"), QStringLiteral("Origem")},
                                {QStringLiteral("DATA_ORIGEM"), QStringLiteral("Data")},
                                {QStringLiteral("PROCEDENCIA"), QStringLiteral("Procedência")},
                                {QStringLiteral("CAIXAS"), QStringLiteral("Caixas")},
                                {QStringLiteral("PESO"), QStringLiteral("Peso nas Caixas (kg)")}},
                               {QStringLiteral("CAIXAS"), QStringLiteral("PESO")}, PgC_Rastreabilidade);
    Grid_RecallMesmaOrigem = grade(p.Q_MesmaOrigem(), "Grid_RecallMesmaOrigem", colunasCaixas(true),
                                   {QStringLiteral("PESO")}, PgC_Rastreabilidade);
    // Only the same-origin grid offers grouping, which suits its many boxes per origin.
    Grid_RecallMesmaOrigem->setGroupPanelVisible(true);
    // Wide box grids scroll sideways: every column keeps the width its values need.
    for (ui::DataGrid* caixas : {Grid_RecallCaixas, Grid_RecallMesmaOrigem}) {
        caixas->setColumnsAutoWidth(false);
    }
    Grid_RecallDistribuicao = grade(p.Q_Distribuicao(), "Grid_RecallDistribuicao",
                                    {{QStringLiteral("CLIENTE"), QStringLiteral("Cliente")},
                                     {QStringLiteral("PEDIDO"), QStringLiteral("Pedido")},
                                     {QStringLiteral("NOTA_FISCAL"), QStringLiteral("Nota Fiscal")},
                                     {QStringLiteral("DATA_EXPEDICAO"), QStringLiteral("Data Expedição")},
                                     {QStringLiteral("CAIXAS"), QStringLiteral("Caixas")},
                                     {QStringLiteral("PESO"), QStringLiteral("Peso (kg)")}},
                                    {QStringLiteral("CAIXAS"), QStringLiteral("PESO")}, PgC_Rastreabilidade);
    // The mass balance sums every numeric column, so its footer gives the pack-wide totals per
    // stage of the kilos.
    Grid_RecallBalanco = grade(
        p.Q_Balanco(), "Grid_RecallBalanco",
        {{QStringLiteral("ORIGEM"), QStringLiteral("Origem")},
         {QStringLiteral("PROCEDENCIA"), QStringLiteral("Procedência")},
         {QStringLiteral("PESO_ENTRADA"), QStringLiteral("Entrada (kg)")},
         {QStringLiteral("CAIXAS"), QStringLiteral("Caixas")},
         {QStringLiteral("PESO_CAIXAS"), QStringLiteral("Em Caixas (kg)")},
         {QStringLiteral("PESO_ESTOQUE"), QStringLiteral("Em Estoque")},
         {QStringLiteral("PESO_BLOQUEADO"), QStringLiteral("Bloqueado")},
         {QStringLiteral("PESO_EXPEDIDO"), QStringLiteral("Expedido")},
         {QStringLiteral("PESO_CONSUMIDO"), QStringLiteral("Consumido")},
         {QStringLiteral("PESO_OUTROS"), QStringLiteral("Outros")},
         {QStringLiteral("DIFERENCA"), QStringLiteral("Diferença (kg)")},
         // Apart from the boxes that explain the kilos that came in.
         {QStringLiteral("CAIXAS_ESTORNADAS"), QStringLiteral("Caixas Estornadas")},
         {QStringLiteral("PESO_ESTORNADO"), QStringLiteral("Estornado (kg)")}},
        {QStringLiteral("PESO_ENTRADA"), QStringLiteral("CAIXAS"), QStringLiteral("PESO_CAIXAS"),
         QStringLiteral("PESO_ESTOQUE"), QStringLiteral("PESO_BLOQUEADO"), QStringLiteral("PESO_EXPEDIDO"),
         QStringLiteral("PESO_CONSUMIDO"), QStringLiteral("PESO_OUTROS"), QStringLiteral("DIFERENCA"),
         QStringLiteral("CAIXAS_ESTORNADAS"), QStringLiteral("PESO_ESTORNADO")},
        PgC_Rastreabilidade);
    // Tabs follow partes() order, the same order as the workbook sheets.
    for (const auto& [title, part] : partes())
        PgC_Rastreabilidade->addTab(part, title);

    ui::connectGuarded(B_ExportarPacote, &QToolButton::clicked, this, [this] { B_ExportarPacoteClick(); });
    ui::connectGuarded(B_ImprimirPacote, &QToolButton::clicked, this, [this] { imprimir(); });
    ui::connectGuarded(B_BloquearEmEstoque, &QToolButton::clicked, this,
                       [this] { B_BloquearEmEstoqueClick(); });
    resize(1280, 720);
}

TF_Rastreabilidade::~TF_Rastreabilidade() = default;

QList<std::pair<QString, ui::DataGrid*>> TF_Rastreabilidade::partes() const {
    return {{QStringLiteral("Caixas"), Grid_RecallCaixas},
            {QStringLiteral("Origens"), Grid_RecallOrigens},
            {QStringLiteral("Mesma Origem"), Grid_RecallMesmaOrigem},
            {QStringLiteral("Distribuição"), Grid_RecallDistribuicao},
            {QStringLiteral("Balanço de Massa"), Grid_RecallBalanco}};
}

void TF_Rastreabilidade::exibirDocumento(qint64 idBloqueioLoteEntrada) {
    // The document is read through the database of the pack's own query, so both use the same
    // connection.
    const RecallPack::Documento documento =
        RecallPack::documento(pacote_->Q_Caixas().database(), idBloqueioLoteEntrada);
    // A document with no boxes, or one that no longer exists, only warns; the pack is not opened
    // and the dialog is not shown.
    if (documento.caixas.isEmpty()) {
        ui::warning(QStringLiteral("Documento não possui etiquetas bloqueadas."));
        return;
    }
    // The window shows the document by its number, while the key is kept for the print header.
    exibir(documento.caixas, QStringLiteral("Documento ") + documento.numero, idBloqueioLoteEntrada,
           documento.numero);
}

void TF_Rastreabilidade::exibirCaixas(const QList<qint64>& caixas, const QString& origem) {
    // Marked labels have no document: key 0 and an empty number, so the print header names no
    // document.
    exibir(caixas, origem, 0, QString());
}

void TF_Rastreabilidade::exibir(const QList<qint64>& caixas, const QString& origem, qint64 documento,
                                const QString& numeroDocumento) {
    // An empty selection warns before any state changes, so the previous origin and document key
    // are kept.
    if (caixas.isEmpty()) {
        ui::warning(QStringLiteral("Nenhuma etiqueta selecionada."));
        return;
    }
    origem_ = origem;
    documento_ = documento;
    setWindowTitle(QStringLiteral("Rastreabilidade / Recall - ") + origem);
    // The pack must be opened before the summary is filled, because resumo() reads it; exec() then
    // blocks until the dialog closes.
    pacote_->abrir(caixas, numeroDocumento);
    atualizarResumo();
    exec();
}

void TF_Rastreabilidade::atualizarResumo() {
    const RecallPack::Resumo r = pacote_->resumo();
    auto kg = [](double v) { return ui::formatNumber(v, kPeso) + QStringLiteral(" kg"); };
    Lbl_ResumoOrigem->setText(origem_);
    Lbl_ResumoEmissao->setText(ui::formatDateTime(pacote_->emissao()));
    Lbl_ResumoCaixas->setText(QStringLiteral("%1 (%2)").arg(r.caixas).arg(kg(r.peso)));
    Lbl_ResumoMesmaOrigem->setText(
        QStringLiteral("%1 caixas (%2)").arg(r.caixasMesmaOrigem).arg(kg(r.pesoMesmaOrigem)));
    Lbl_ResumoEstornadas->setText(
        QStringLiteral("%1 caixas (%2)").arg(r.caixasEstornadas).arg(kg(r.pesoEstornado)));
    Lbl_ResumoClientes->setText(QStringLiteral("%1 (%2 expedidos)").arg(r.clientes).arg(kg(r.pesoExpedido)));
    Lbl_ResumoDiferenca->setText(kg(r.diferenca));
    // The difference turns red from 0.0005 kg, half of kPeso's last decimal, so a floating residue
    // that prints as zero stays in the normal color.
    Lbl_ResumoDiferenca->setStyleSheet(qAbs(r.diferenca) >= 0.0005 ? QStringLiteral("color: #b00000;")
                                                                   : QString());
}

void TF_Rastreabilidade::B_ExportarPacoteClick() {
    ui::SaveFileRequest request;
    request.title = QStringLiteral("Exportar pacote de rastreabilidade");
    request.filters = {QStringLiteral("Excel XLSX (*.xlsx)")};
    QString name = ui::MessageService::current().saveFileName(request);
    // An empty name means the user cancelled.
    if (name.isEmpty())
        return;
    // The suffix check ignores case, so "pacote.XLSX" is kept as it is, while "pacote" becomes
    // "pacote.xlsx" and "pacote.csv" becomes "pacote.csv.xlsx".
    if (QFileInfo(name).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".xlsx");
    // The overwrite question is asked here because saveFileName turns off the file dialog's own;
    // it is checked after the suffix is added, so it is about the file that will really be
    // written.
    if (QFileInfo::exists(name) && !ui::confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return;
    exportarPara(name);
    ui::information(QStringLiteral("Exportação do pacote concluída."));
}

void TF_Rastreabilidade::exportarPara(const QString& fileName) {
    auto writer = SpreadsheetWriter::create(SpreadsheetWriter::Format::Xlsx, fileName);
    // The Resumo sheet comes first: a title in row 0, origin in row 1, issue time in row 2 as a
    // real date cell, then the nine figures in rows 3 to 11.
    writer->addSheet(QStringLiteral("Resumo"));
    writer->setColumnWidth(0, 28);
    writer->setColumnWidth(1, 40);
    const RecallPack::Resumo r = pacote_->resumo();
    const QString kg = ui::excelNumberFormat(kPeso);
    int row = 0;
    writer->writeText(row, 0, QStringLiteral("Rastreabilidade / Recall"), true);
    writer->writeText(++row, 0, QStringLiteral("Pacote de"));
    writer->writeText(row, 1, origem_);
    writer->writeText(++row, 0, QStringLiteral("Emitido em"));
    writer->writeDateTime(row, 1, pacote_->emissao(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    // Counts are stored as doubles here so that counts and weights can share one loop.
    const std::pair<QString, double> numeros[] = {
        {QStringLiteral("Caixas"), r.caixas},
        {QStringLiteral("Peso das caixas (kg)"), r.peso},
        {QStringLiteral("Caixas da mesma origem"), r.caixasMesmaOrigem},
        {QStringLiteral("Peso da mesma origem (kg)"), r.pesoMesmaOrigem},
        {QStringLiteral("Caixas estornadas"), r.caixasEstornadas},
        {QStringLiteral("Peso estornado (kg)"), r.pesoEstornado},
        {QStringLiteral("Clientes"), r.clientes},
        {QStringLiteral("Peso expedido (kg)"), r.pesoExpedido},
        {QStringLiteral("Diferença em aberto (kg)"), r.diferenca},
    };
    for (const auto& [caption, value] : numeros) {
        writer->writeText(++row, 0, caption);
        // Only captions marked "(kg)" get the kilo format; counts are written with an empty
        // format.
        writer->writeNumber(row, 1, value, caption.contains(QStringLiteral("(kg)")) ? kg : QString());
    }
    // Each part then becomes its own sheet, titled and ordered as in partes().
    for (const auto& [title, part] : partes())
        EscreverGrid(*part, *writer, title);
    writer->close();
}

void TF_Rastreabilidade::imprimir() {
    // The header names the companies of the pack's own boxes and, when documento_ is not 0, the
    // lock document.
    const RecallPack::Cabecalho c = pacote_->cabecalho(documento_);
    const QString titulo = QStringLiteral("Rastreabilidade / Recall - ") + origem_;
    print::Paper paper(
        print::Paper::Header::fromSession(pacote_->Q_Caixas().database(), titulo, c.empresas, c.documento));
    const RecallPack::Resumo r = pacote_->resumo();
    auto kg = [](double v) { return ui::formatNumber(v, kPeso) + QStringLiteral(" kg"); };
    paper.addText(QStringLiteral("Caixas: %1 (%2)    Mesma origem: %3 caixas (%4)")
                      .arg(r.caixas)
                      .arg(kg(r.peso))
                      .arg(r.caixasMesmaOrigem)
                      .arg(kg(r.pesoMesmaOrigem)));
    paper.addText(QStringLiteral("Clientes: %1 (%2 expedidos)    Diferença em aberto: %3")
                      .arg(r.clientes)
                      .arg(kg(r.pesoExpedido))
                      .arg(kg(r.diferenca)));
    const QList<std::pair<QString, ui::DataGrid*>> todas = partes();
    // Indexes 1, 3 and 4 of partes() are Origens, Distribuição and Balanço de Massa; both box
    // grids are left out of the print, and reordering partes() changes what gets printed.
    for (const auto& [title, grid] : {todas[1], todas[3], todas[4]})
        paper.addTable(tabelaImpressa(title, *grid));
    dialogs::ReportDestination::print(titulo, 10, [&](QPrinter& printer) { paper.print(printer); });
}

void TF_Rastreabilidade::B_BloquearEmEstoqueClick() {
    // This covers both the pack's own boxes and its same-origin boxes whose status is "Em
    // estoque".
    const QStringList numeros = pacote_->caixasEmEstoque();
    // With nothing in stock the dialog only warns and stays open.
    if (numeros.isEmpty()) {
        ui::warning(QStringLiteral("Nenhuma caixa deste pacote está em estoque."));
        return;
    }
    // The numbers go to whoever listens to the signal, then accept() closes the dialog, which ends
    // the exec() in exibir.
    emit bloquearEmEstoque(numeros);
    accept();
}

}  // namespace qe::recall
