/*
 * Builds the inconsistency screen: a query over the recorded inconsistencies feeds a six-column
 * grid with a count footer, beside a print button. FormCreate fills the company name and period
 * once, at construction. Printing copies the query's rows into Relatorio, sets its header in
 * RelatorioBeforePrint and sends it to ReportDestination. The query is not opened here;
 * AccountingInconsistencyFlow opens it before showing the screen.
 */
#include "dialogs/error/TF_ProcessarContabilizacaoInconsistencia.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"
#include "dialogs/error/ErrorSql.h"
#include "dialogs/error/ReportDestination.h"
#include "ui/DateFormat.h"
#include "ui/Guard.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridLayoutMemory.h"

#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qe::dialogs {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(900, 480);

    Q_Inconsistencia = new Query(dataBase(), this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSqlText(ErrorSql::text(QStringLiteral("Q_Inconsistencia")));

    B_Imprime = addToolButton(
        QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 =
        new ui::DataGrid(QStringLiteral("cxGrid1"), QStringLiteral("cxGrid1DBTableView1"), clientArea());
    cxGrid1->setQuery(Q_Inconsistencia);
    const std::pair<const char*, QString> columns[] = {
        {"CODIGO_EMPRESA", QStringLiteral("Empresa")},
        {"DATA", QStringLiteral("Data")},
        {"CHAVE", QStringLiteral("Chave")},
        {"ESPECIE", QStringLiteral("Espécie")},
        {"DOCUMENTO", QStringLiteral("Documento")},
        {"DESCRICAO", QStringLiteral("Descrição")},
    };
    for (const auto& [field, caption] : columns) {
        cxGrid1->addColumn(QLatin1String(field), caption)->setHeaderAlignment(Qt::AlignCenter);
    }
    // A count taken on the company column gives the number of inconsistencies listed.
    cxGrid1->addFooterSummary(
        {QStringLiteral("CODIGO_EMPRESA"), ui::GridSummary::Kind::Count, QStringLiteral("Total:,0")});
    cxGrid1->setFooterVisible(true);
    ui::GridLayoutMemory::attach(cxGrid1, objectName());
    layout->addWidget(cxGrid1);

    // Runs last, once the query and grid are in place.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    // The current company code is converted to a number for the name lookup.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString inicio = ui::formatDate(DataHoraServidor().date());
    const QString fim = ui::formatDate(DataHoraServidor().date());
    // Start and end both come from the server's current date, so the period names that one day
    // twice, joined by " a ".
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

// Must run before painting, because the report header reads empresa and periodo.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio.empresa = sEmpresaContabil;
    Relatorio.periodo = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    Query& query = *Q_Inconsistencia;
    // Field positions are looked up once, outside the row loop.
    const int empresa = query.fieldIndex(QStringLiteral("CODIGO_EMPRESA"));
    const int data = query.fieldIndex(QStringLiteral("DATA"));
    const int chave = query.fieldIndex(QStringLiteral("CHAVE"));
    const int especie = query.fieldIndex(QStringLiteral("ESPECIE"));
    const int documento = query.fieldIndex(QStringLiteral("DOCUMENTO"));
    const int descricao = query.fieldIndex(QStringLiteral("DESCRICAO_ERRO"));
    // Cleared first so that a second print does not repeat the rows of the first.
    Relatorio.rows.clear();
    // Each record is copied as text in the query's order, as it stands at the moment of the click.
    for (int row = 0; row < query.recordCount(); ++row) {
        Relatorio.rows.push_back({query.text(row, empresa), query.text(row, data), query.text(row, chave),
                                  query.text(row, especie), query.text(row, documento),
                                  query.text(row, descricao)});
    }
    RelatorioBeforePrint();
    const QMarginsF margins(InconsistencyReport::marginLeft, InconsistencyReport::marginTop,
                            InconsistencyReport::marginRight, InconsistencyReport::marginBottom);
    // The result is ignored, so when the user declines the PDF the click simply ends. The emission
    // time is taken inside the callback, just before painting.
    ReportDestination::print(QStringLiteral("Relação Inconsistências Contabilização"), margins,
                             [&](QPrinter& printer) { Relatorio.print(printer, Clock::current().now()); });
}

}  // namespace qe::dialogs
