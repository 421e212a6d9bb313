// The overview's workbook and printed pages.
#include "quality/HoldsOverviewTab.h"

#include "data/Database.h"
#include "dialogs/error/ReportDestination.h"
#include "ui/DateFormat.h"
#include "ui/grid/ExportacaoGrid.h"
#include "ui/print/Paper.h"
#include "ui/spreadsheet/SpreadsheetTable.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>

namespace qe::quality {

// Writes each overview table as its own sheet named by its title, in .xls format when the path
// ends in .xls and .xlsx otherwise. Columns are the caption length plus two wide, at least 12:
// "Peso (kg)" (9 characters) gets 12, and "Peso bloqueado (kg)" (19) gets 21. figures_ must hold
// figures.
void HoldsOverviewTab::exportTo(const QString& path) const {
    const auto format = path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)
                            ? SpreadsheetWriter::Format::Xls
                            : SpreadsheetWriter::Format::Xlsx;
    auto writer = SpreadsheetWriter::create(format, path);
    for (const OverviewTable& t : overviewTables(*figures_)) {
        QList<SpreadsheetTable::Column> columns;
        for (const QString& caption : t.colunas) {
            columns.append({caption, std::max(12.0, double(caption.size()) + 2)});
        }
        SpreadsheetTable sheet(*writer, t.titulo, columns);
        for (const std::vector<OverviewCell>& row : t.linhas) {
            sheet.nextRow();
            for (int c = 0; c < int(row.size()); ++c) {
                const OverviewCell& cell = row[std::size_t(c)];
                // Each cell is written by kind: text as text, dates at the start of their day, and
                // codes, counts, kilos and days as numbers carrying the cell's spreadsheet format.
                switch (cell.kind) {
                    case OverviewCell::Kind::Text:
                        sheet.writeText(c, cell.value.toString());
                        break;
                    case OverviewCell::Kind::Date:
                        sheet.writeDateTime(c, cell.value.toDate().startOfDay(), cell.excelFormat());
                        break;
                    case OverviewCell::Kind::Code:
                        // A spreadsheet keeps 15 digits of a number: longer codes go as their text.
                        if (std::abs(cell.value.toLongLong()) < 1'000'000'000'000'000LL) {
                            sheet.writeNumber(c, cell.value.toDouble(), cell.excelFormat());
                        } else {
                            sheet.writeText(c, cell.display());
                        }
                        break;
                    default:
                        sheet.writeNumber(c, cell.value.toDouble(), cell.excelFormat());
                }
            }
        }
    }
    // The workbook is finished only once every sheet has been written.
    writer->close();
}

void HoldsOverviewTab::B_ExportarPainelClick() {
    // With no figures, or with an empty path from the file chooser, nothing is written.
    if (!figures_) {
        return;
    }
    const QString path = EscolherArquivoExportacao();
    if (!path.isEmpty()) {
        exportTo(path);
    }
}

void HoldsOverviewTab::B_ImprimirPainelClick() {
    if (figures_) {
        print();
    }
}

namespace {

// Each column's print kind comes from its first row's cell: text, date, or number for every other
// kind; in a table with no rows every column is text.
print::PrintedTable printedTable(const OverviewTable& t) {
    print::PrintedTable table;
    table.title = t.titulo;
    for (int c = 0; c < int(t.colunas.size()); ++c) {
        print::PrintedTable::Kind kind = print::PrintedTable::Kind::Text;
        if (!t.linhas.empty()) {
            const OverviewCell::Kind cell = t.linhas.front()[std::size_t(c)].kind;
            kind = cell == OverviewCell::Kind::Text   ? print::PrintedTable::Kind::Text
                   : cell == OverviewCell::Kind::Date ? print::PrintedTable::Kind::Date
                                                      : print::PrintedTable::Kind::Number;
        }
        table.columns.push_back({t.colunas[c], kind});
    }
    for (const std::vector<OverviewCell>& row : t.linhas) {
        QStringList cells;
        for (const OverviewCell& cell : row) {
            cells << cell.display();
        }
        table.rows.push_back(cells);
    }
    return table;
}

}  // namespace

void HoldsOverviewTab::print() {
    const HoldsOverview& o = *figures_;
    print::Paper paper(
        print::Paper::Header::fromSession(dataBase(), QStringLiteral("Painel de Bloqueios"), {empresaLida_}));

    // The charts, drawn afresh at a size of their own so they print whether or not the tab was seen.
    QGraphicsScene scene;
    const std::array<QChart*, 4> made = charts(o);
    std::vector<print::Paper::Drawing> drawings;
    for (std::size_t i = 0; i < made.size(); ++i) {
        QChart* chart = made[i];
        chart->setTitle(panels_[kChartPanels[i]].box->title());
        scene.addItem(chart);
        // Larger than on screen: the axes' labels keep their room at the printed size.
        chart->setGeometry(QRectF(0, 0, 600, 372));
        // The charts are stacked 400 apart and each is 372 high, so they never overlap and each
        // render rectangle holds exactly one chart.
        chart->setPos(0, double(i) * 400);
        drawings.push_back([&scene, chart](QPainter& p, const QRectF& target) {
            scene.render(&p, target, chart->mapRectToScene(chart->rect()));
        });
    }
    // The charts go in pairs: reasons with sectors, then age buckets with the weekly trend.
    paper.addDrawings({drawings[0], drawings[1]}, 0.62);
    paper.addDrawings({drawings[2], drawings[3]}, 0.62);

    const std::vector<OverviewTable> tables = overviewTables(o);
    // The print order differs from the id order: the summary comes first, and the oldest documents
    // come before the weekly trend.
    for (int t : {int(Resumo), int(PorMotivo), int(PorSetor), int(PorFaixa), int(MaisAntigos), int(Semanas),
                  int(Liberacoes)}) {
        paper.addTable(printedTable(tables[std::size_t(t)]));
    }
    dialogs::ReportDestination::print(QStringLiteral("Painel de Bloqueios"), 10,
                                      [&](QPrinter& printer) { paper.print(printer); });
}

}  // namespace qe::quality
