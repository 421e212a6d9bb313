// The overview's workbook and printed page.
#include "quality/HoldsOverviewTab.h"

#include "dialogs/error/ReportDestination.h"
#include "ui/DateFormat.h"
#include "ui/grid/ExportacaoGrid.h"
#include "ui/spreadsheet/SpreadsheetTable.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace qe::quality {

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
                switch (cell.kind) {
                    case OverviewCell::Kind::Text:
                        sheet.writeText(c, cell.value.toString());
                        break;
                    case OverviewCell::Kind::Date:
                        sheet.writeDateTime(c, cell.value.toDate().startOfDay(), cell.excelFormat());
                        break;
                    default:
                        sheet.writeNumber(c, cell.value.toDouble(), cell.excelFormat());
                }
            }
        }
    }
    writer->close();
}

void HoldsOverviewTab::B_ExportarPainelClick() {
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

// A table as lines of text in columns, from the top of rect; returns the height used. Columns take
// the width of their longest value and of their caption up to an even share of the width; text
// columns give up what does not fit.
double drawTable(QPainter& p, const QRectF& rect, const OverviewTable& t) {
    const QFontMetricsF fm(p.font(), p.device());
    QFont bold = p.font();
    bold.setBold(true);
    const QFontMetricsF boldMetrics(bold, p.device());
    const double line = fm.height() * 1.15;
    const double pad = fm.horizontalAdvance(QStringLiteral("  "));
    const int n = int(t.colunas.size());
    std::vector<double> widths(std::size_t(n), 0);
    std::vector<bool> text(std::size_t(n), false);
    for (int c = 0; c < n; ++c) {
        widths[std::size_t(c)] =
            std::min(boldMetrics.horizontalAdvance(t.colunas[c]) + pad, rect.width() / n);
        for (const std::vector<OverviewCell>& row : t.linhas) {
            widths[std::size_t(c)] =
                std::max(widths[std::size_t(c)], fm.horizontalAdvance(row[std::size_t(c)].display()) + pad);
            text[std::size_t(c)] = row[std::size_t(c)].kind == OverviewCell::Kind::Text;
        }
    }
    double fixed = 0;
    double flexible = 0;
    for (int c = 0; c < n; ++c) {
        (text[std::size_t(c)] ? flexible : fixed) += widths[std::size_t(c)];
    }
    if (fixed + flexible > rect.width() && flexible > 0) {
        const double scale = std::max(0.0, rect.width() - fixed) / flexible;
        for (int c = 0; c < n; ++c) {
            if (text[std::size_t(c)]) {
                widths[std::size_t(c)] *= scale;
            }
        }
    }

    double y = rect.top();
    const QFont normal = p.font();
    p.setFont(bold);
    p.drawText(QPointF(rect.left(), y + fm.ascent()), t.titulo);
    y += line;
    const auto drawRow = [&](const auto& textOf, const auto& alignOf) {
        double x = rect.left();
        for (int c = 0; c < n; ++c) {
            const QRectF cell(x, y, widths[std::size_t(c)] - pad / 2, line);
            p.drawText(cell, alignOf(c) | Qt::AlignVCenter,
                       fm.elidedText(textOf(c), Qt::ElideRight, cell.width()));
            x += widths[std::size_t(c)];
        }
        y += line;
    };
    const auto alignment = [&](int c) { return text[std::size_t(c)] ? Qt::AlignLeft : Qt::AlignRight; };
    drawRow([&](int c) { return t.colunas[c]; }, alignment);
    p.setFont(normal);
    for (const std::vector<OverviewCell>& row : t.linhas) {
        drawRow([&](int c) { return row[std::size_t(c)].display(); }, alignment);
    }
    return y - rect.top() + line * 0.5;
}

}  // namespace

void HoldsOverviewTab::print() {
    const HoldsOverview& o = *figures_;
    std::unique_ptr<QPrinter> printer = dialogs::ReportDestination::printer(10, 10, 10, 10);
    printer->setDocName(QStringLiteral("Painel de Bloqueios"));
    QPainter p(printer.get());
    const QRectF page =
        printer->pageLayout()
            .paintRectPixels(printer->resolution())
            .translated(-printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());

    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(14);
    font.setBold(true);
    p.setFont(font);
    double y = 0;
    const QFontMetricsF titleMetrics(font, printer.get());
    p.drawText(QPointF(0, titleMetrics.ascent()), QStringLiteral("Painel de Bloqueios"));
    y += titleMetrics.height() * 1.3;
    font.setPointSizeF(8.5);
    font.setBold(false);
    p.setFont(font);
    const QFontMetricsF metrics(font, printer.get());
    for (const QString& part : Lbl_ResumoPainel->text().split(QStringLiteral("  |  "))) {
        p.drawText(QPointF(0, y + metrics.ascent()), part);
        y += metrics.height() * 1.2;
    }
    y += metrics.height() * 0.5;

    // The charts, drawn afresh at a size of their own so they print whether or not the tab was seen.
    const double gap = page.width() * 0.02;
    const double w = (page.width() - gap) / 2;
    const double h = w * 0.62;
    QGraphicsScene scene;
    const std::array<QChart*, 4> made = charts(o);
    for (std::size_t i = 0; i < made.size(); ++i) {
        QChart* chart = made[i];
        chart->setTitle(panels_[kChartPanels[i]].box->title());
        scene.addItem(chart);
        chart->setGeometry(QRectF(0, 0, 480, 300));
        const QRectF target((i % 2) * (w + gap), y + (i / 2) * (h + gap), w, h);
        scene.render(&p, target, chart->geometry());
        scene.removeItem(chart);
        delete chart;
    }
    y += 2 * (h + gap);

    // The numbers under the charts: the short tables in two columns, the wide ones across the page,
    // continued on a second page when they run out.
    const std::vector<OverviewTable> tables = overviewTables(o);
    double column[2] = {y, y};
    for (int t :
         {int(PorMotivo), int(PorSetor), int(PorFaixa), int(Liberacoes), int(MaisAntigos), int(Semanas)}) {
        const bool wide = t == MaisAntigos || t == Semanas;
        if (wide) {
            column[0] = column[1] = std::max(column[0], column[1]);
        }
        int c = column[0] <= column[1] ? 0 : 1;
        const double need = metrics.height() * 1.15 * double(tables[std::size_t(t)].linhas.size() + 3);
        if (column[c] + need > page.height()) {
            printer->newPage();
            column[0] = column[1] = 0;
            c = 0;
        }
        const QRectF area(c * (w + gap), column[c], wide ? page.width() : w, page.height() - column[c]);
        column[c] += drawTable(p, area, tables[std::size_t(t)]);
        if (wide) {
            column[1 - c] = column[c];
        }
    }
    p.end();
}

}  // namespace qe::quality
