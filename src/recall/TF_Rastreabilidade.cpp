#include "recall/TF_Rastreabilidade.h"

#include "data/Errors.h"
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
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qe::recall {

namespace {

const QString kPeso = QStringLiteral("###,###,##0.000");

using Columns = std::vector<std::pair<QString, QString>>;

const Columns& colunasCaixas() {
    static const Columns columns = {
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
    return columns;
}

ui::DataGrid* grade(Query& query, const char* name, const Columns& columns, const QStringList& somas,
                    QWidget* parent) {
    ui::DataGrid* grid = labels::readOnlyGrid(query, name, columns, parent);
    for (const QString& field : somas) {
        grid->addFooterSummary(
            {field, ui::GridSummary::Kind::Sum,
             field.startsWith(QStringLiteral("CAIXAS")) ? QStringLiteral("###,###,##0") : kPeso});
    }
    grid->addFooterSummary(
        {columns.front().first, ui::GridSummary::Kind::Count, QStringLiteral("Total: ,0")});
    grid->setFooterVisible(true);
    return grid;
}

QLabel* valor(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

TF_Rastreabilidade::TF_Rastreabilidade(Database& database, QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_Rastreabilidade"));
    setWindowTitle(QStringLiteral("Rastreabilidade / Recall"));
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
    const std::pair<const char*, QLabel*> linhas[] = {
        {"Pacote de:", Lbl_ResumoOrigem},
        {"Emitido em:", Lbl_ResumoEmissao},
        {"Caixas:", Lbl_ResumoCaixas},
        {"Mesma origem:", Lbl_ResumoMesmaOrigem},
        {"Estornadas:", Lbl_ResumoEstornadas},
        {"Clientes:", Lbl_ResumoClientes},
        {"Diferença em aberto:", Lbl_ResumoDiferenca},
    };
    int row = 0;
    for (const auto& [caption, label] : linhas) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), resumo), row / 3, (row % 3) * 2);
        grid->addWidget(label, row / 3, (row % 3) * 2 + 1);
        ++row;
    }
    grid->setColumnStretch(5, 1);
    layout->addWidget(resumo);

    PgC_Rastreabilidade = new QTabWidget(clientArea());
    PgC_Rastreabilidade->setObjectName(QStringLiteral("PgC_Rastreabilidade"));
    layout->addWidget(PgC_Rastreabilidade, 1);

    RecallPack& p = *pacote_;
    Grid_RecallCaixas = grade(p.Q_Caixas(), "Grid_RecallCaixas", colunasCaixas(), {QStringLiteral("PESO")},
                              PgC_Rastreabilidade);
    Grid_RecallOrigens = grade(p.Q_Origens(), "Grid_RecallOrigens",
                               {{QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                {QStringLiteral("ORIGEM"), QStringLiteral("Origem")},
                                {QStringLiteral("DATA_ORIGEM"), QStringLiteral("Data")},
                                {QStringLiteral("PROCEDENCIA"), QStringLiteral("Procedência")},
                                {QStringLiteral("CAIXAS"), QStringLiteral("Caixas")},
                                {QStringLiteral("PESO"), QStringLiteral("Peso nas Caixas (kg)")}},
                               {QStringLiteral("CAIXAS"), QStringLiteral("PESO")}, PgC_Rastreabilidade);
    Grid_RecallMesmaOrigem = grade(p.Q_MesmaOrigem(), "Grid_RecallMesmaOrigem", colunasCaixas(),
                                   {QStringLiteral("PESO")}, PgC_Rastreabilidade);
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
    const RecallPack::Documento documento =
        RecallPack::documento(pacote_->Q_Caixas().database(), idBloqueioLoteEntrada);
    if (documento.caixas.isEmpty()) {
        ui::warning(QStringLiteral("Documento não possui etiquetas bloqueadas."));
        return;
    }
    mostrar(documento.caixas, QStringLiteral("Documento ") + documento.numero, documento.numero);
}

void TF_Rastreabilidade::exibirCaixas(const QList<qint64>& caixas, const QString& origem) {
    if (caixas.isEmpty()) {
        ui::warning(QStringLiteral("Nenhuma etiqueta selecionada."));
        return;
    }
    mostrar(caixas, origem, QString());
}

void TF_Rastreabilidade::mostrar(const QList<qint64>& caixas, const QString& origem,
                                 const QString& numeroDocumento) {
    origem_ = origem;
    setWindowTitle(QStringLiteral("Rastreabilidade / Recall - ") + origem);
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
    Lbl_ResumoDiferenca->setStyleSheet(qAbs(r.diferenca) >= 0.0005 ? QStringLiteral("color: #b00000;")
                                                                   : QString());
}

void TF_Rastreabilidade::B_ExportarPacoteClick() {
    ui::SaveFileRequest request;
    request.title = QStringLiteral("Exportar pacote de rastreabilidade");
    request.filters = {QStringLiteral("Excel XLSX (*.xlsx)")};
    QString name = ui::MessageService::current().saveFileName(request);
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        name += QStringLiteral(".xlsx");
    if (QFileInfo::exists(name) && !ui::confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return;
    exportarPara(name);
    ui::information(QStringLiteral("Exportação do pacote concluída."));
}

void TF_Rastreabilidade::exportarPara(const QString& fileName) {
    auto writer = SpreadsheetWriter::create(SpreadsheetWriter::Format::Xlsx, fileName);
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
        writer->writeNumber(row, 1, value, caption.contains(QStringLiteral("(kg)")) ? kg : QString());
    }
    for (const auto& [title, part] : partes())
        EscreverGrid(*part, *writer, title);
    writer->close();
}

void TF_Rastreabilidade::imprimir() {
    auto printer = dialogs::ReportDestination::printer(10, 10, 10, 10);
    QPainter painter;
    if (!painter.begin(printer.get()))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    QFont font(QStringLiteral("Sans Serif"), 8);
    painter.setFont(font);
    const int line = painter.fontMetrics().height() + 2;
    int y = 0;
    auto newPageIfNeeded = [&](int needed) {
        if (y + needed > area.height()) {
            printer->newPage();
            y = 0;
        }
    };
    auto text = [&](const QString& s, bool bold = false, int size = 8) {
        newPageIfNeeded(line * 2);
        QFont f = font;
        f.setBold(bold);
        f.setPointSize(size);
        painter.setFont(f);
        const int h = painter.fontMetrics().height() + 2;
        painter.drawText(QRect(0, y, area.width(), h), Qt::AlignLeft | Qt::AlignVCenter, s);
        y += h;
        painter.setFont(font);
    };
    text(QStringLiteral("Rastreabilidade / Recall - ") + origem_, true, 12);
    const RecallPack::Resumo r = pacote_->resumo();
    auto kg = [](double v) { return ui::formatNumber(v, kPeso) + QStringLiteral(" kg"); };
    text(QStringLiteral("Caixas: %1 (%2)   Mesma origem: %3 caixas (%4)")
             .arg(r.caixas)
             .arg(kg(r.peso))
             .arg(r.caixasMesmaOrigem)
             .arg(kg(r.pesoMesmaOrigem)));
    text(QStringLiteral("Clientes: %1 (%2 expedidos)   Diferença em aberto: %3")
             .arg(r.clientes)
             .arg(kg(r.pesoExpedido))
             .arg(kg(r.diferenca)));
    y += line;
    const QList<std::pair<QString, ui::DataGrid*>> impressas = {partes()[1], partes()[3], partes()[4]};
    for (const auto& [title, grid] : impressas) {
        text(title, true, 10);
        Query& q = *grid->query();
        std::vector<int> fields;
        QStringList captions;
        for (const auto* column : grid->columns()) {
            fields.push_back(q.fieldIndex(column->fieldName()));
            captions << column->caption();
        }
        // Columns share the width by the length of their longest text.
        std::vector<int> widths(fields.size(), 0);
        for (size_t c = 0; c < fields.size(); ++c) {
            int longest = captions[int(c)].size();
            for (int row = 0; row < q.recordCount(); ++row)
                longest = std::max<int>(longest,
                                        ui::cellText(q, row, fields[c], q.displayFormat(fields[c])).size());
            widths[c] = std::min(longest, 40) + 2;
        }
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        auto drawRow = [&](const QStringList& cells, bool bold) {
            newPageIfNeeded(line);
            QFont f = font;
            f.setBold(bold);
            painter.setFont(f);
            int x = 0;
            for (size_t c = 0; c < widths.size(); ++c) {
                const int w = area.width() * widths[c] / total;
                const bool number = !bold && (q.fieldType(fields[c]) == FieldType::Integer ||
                                              q.fieldType(fields[c]) == FieldType::Float);
                painter.drawText(QRect(x, y, w - 4, line),
                                 (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(cells[int(c)], Qt::ElideRight, w - 4));
                x += w;
            }
            y += line;
            painter.setFont(font);
        };
        drawRow(captions, true);
        for (int row = 0; row < q.recordCount(); ++row) {
            QStringList cells;
            for (int field : fields)
                cells << ui::cellText(q, row, field, q.displayFormat(field));
            drawRow(cells, false);
        }
        y += line;
    }
    painter.end();
}

void TF_Rastreabilidade::B_BloquearEmEstoqueClick() {
    const QStringList numeros = pacote_->caixasEmEstoque();
    if (numeros.isEmpty()) {
        ui::warning(QStringLiteral("Nenhuma caixa deste pacote está em estoque."));
        return;
    }
    emit bloquearEmEstoque(numeros);
    accept();
}

}  // namespace qe::recall
