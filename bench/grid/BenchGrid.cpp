// The data grid over a large query on a private cluster: open time against raw libpq, first
// paint, memory per row, and the times of fitting the column widths, exporting the grid to .xlsx
// (against libxlsxwriter's constant-memory mode writing the same cells), filter, sort and group.
//
//   bench_grid [rows]   (1,000,000 unless given)
#include "data/Database.h"
#include "data/Query.h"
#include "support/AgreeingMessages.h"
#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/Offscreen.h"
#include "support/Timing.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/ExportacaoGrid.h"
#include "ui/grid/GridView.h"
#include "ui/spreadsheet/SpreadsheetWriter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>

namespace {

using qe::bench::timed;

// %1 is replaced by the row count. The status cycles on g % 4, the weight is (g % 1000) * 1.25,
// and the date advances g % 365 days. For g = 1002 that gives 'Vendida', weight 2.5 and 272 days.
const char* const kSql = R"(
    SELECT 0 selecionado, g id,
           CASE g % 4 WHEN 0 THEN 'Produzida' WHEN 1 THEN 'Bloqueada' WHEN 2 THEN 'Vendida'
                ELSE 'Expedida' END status,
           (g % 1000) * 1.25 peso, CAST('2026-01-01' AS timestamp) + (g % 365) * interval '1 day' data_producao,
           'obs ' || g observacao
      FROM generate_series(1, %1) g)";

// Reads the VmRSS line of /proc/self/status, which is in kB, and returns it in MB. "VmRSS:
// 204800 kB" becomes "204800", which prints as 200 MB. The function returns 0 when the file can't
// be opened or has no such line.
double rssMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The grid's cells as the export writes them, ready before the clock starts.
struct Cells {
    // Parallel vectors: index r in each vector holds the same grid row.
    std::vector<double> marks, ids, weights, dates;
    std::vector<QByteArray> statuses, remarks;
};

Cells cellsOf(const qe::Query& query) {
    Cells cells;
    const int mark = query.fieldIndex(QStringLiteral("SELECIONADO"));
    const int id = query.fieldIndex(QStringLiteral("ID"));
    const int status = query.fieldIndex(QStringLiteral("STATUS"));
    const int weight = query.fieldIndex(QStringLiteral("PESO"));
    const int date = query.fieldIndex(QStringLiteral("DATA_PRODUCAO"));
    const int remark = query.fieldIndex(QStringLiteral("OBSERVACAO"));
    // Each date becomes a fractional day count from this origin, computed as milliseconds /
    // 86,400,000. A value 36 hours after the origin gives 1.5.
    const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
    // The conversion runs before any clock starts, so the direct writer's time below excludes
    // reading the query.
    for (int r = 0; r < query.recordCount(); ++r) {
        cells.marks.push_back(query.value(r, mark).toDouble());
        cells.ids.push_back(query.value(r, id).toDouble());
        cells.statuses.push_back(query.text(r, status).toUtf8());
        cells.weights.push_back(query.value(r, weight).toDouble());
        cells.dates.push_back(origin.msecsTo(query.value(r, date).toDateTime()) / 86400000.0);
        cells.remarks.push_back(query.text(r, remark).toUtf8());
    }
    return cells;
}

// The fastest way to the same workbook: libxlsxwriter alone, in constant-memory mode.
void writeDirect(const Cells& cells, const QString& path) {
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes rows as they arrive, so rows must come in
    // ascending order. Here the header is row 0, then the data rows follow in order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Dados");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* weight = workbook_add_format(workbook);
    format_set_num_format(weight, "#,##0.000");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    // Six captions, one for each of the six columns written per row. The check column has an empty
    // caption.
    const char* captions[] = {"", "Código", "Status", "Peso", "Data Produção", "Observação"};
    for (lxw_col_t c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, c, captions[c], bold);
    for (size_t r = 0; r < cells.ids.size(); ++r) {
        // The data rows are offset by one because row 0 holds the header.
        const auto row = lxw_row_t(r + 1);
        worksheet_write_number(sheet, row, 0, cells.marks[r], nullptr);
        worksheet_write_number(sheet, row, 1, cells.ids[r], nullptr);
        worksheet_write_string(sheet, row, 2, cells.statuses[r].constData(), nullptr);
        worksheet_write_number(sheet, row, 3, cells.weights[r], weight);
        worksheet_write_number(sheet, row, 4, cells.dates[r], date);
        worksheet_write_string(sheet, row, 5, cells.remarks[r].constData(), nullptr);
    }
    // workbook_close writes the file to disk. Without it the size compared below would not be
    // final.
    workbook_close(workbook);
}

// The save dialog answered with the file, the closing message taken.
class SavingTo : public qe::bench::AgreeingMessages {
public:
    explicit SavingTo(QString path) : path_(std::move(path)) {}
    // Answers every save request with the fixed path, whatever the request holds.
    QString saveFileName(const qe::ui::SaveFileRequest&) override { return path_; }

private:
    QString path_;
};

// Times three ways of producing the same workbook: libxlsxwriter on cells prepared in advance,
// EscreverGrid into a SpreadsheetWriter, and ExportarGrid with the save dialog answered by
// SavingTo. The last two are printed as ratios of the first.
void benchmarkExport(qe::ui::DataGrid& grid, const qe::Query& query) {
    QTemporaryDir folder;
    const QString direct = folder.filePath(QStringLiteral("direto.xlsx"));
    const QString exported = folder.filePath(QStringLiteral("grid.xlsx"));
    const Cells cells = cellsOf(query);
    const double baseline = timed([&] { writeDirect(cells, direct); });
    int progressCalls = 0;
    const double exporting = timed([&] {
        auto writer = qe::SpreadsheetWriter::create(qe::SpreadsheetWriter::Format::Xlsx, exported);
        // The progress callback counts its calls and returns true on each one.
        qe::EscreverGrid(grid, *writer, QStringLiteral("Dados"), [&](int) { return ++progressCalls > 0; });
        writer->close();
    });
    const QString chosen = folder.filePath(QStringLiteral("exportado.xlsx"));
    const double asTheUser = timed([&] {
        SavingTo messages(chosen);
        // Installed only for the ExportarGrid call and removed afterwards, so the service never
        // keeps a pointer to the local messages once it goes out of scope.
        qe::ui::MessageService::install(&messages);
        qe::ExportarGrid(grid);
        qe::ui::MessageService::install(nullptr);
    });
    // Ratios divide by the direct writer's time: 900 ms against 300 ms prints 3.00x. File sizes
    // are bytes / 1,048,576.
    std::printf(
        "export %d rows to .xlsx: %.0f ms (%.2fx libxlsxwriter constant-memory alone, %.0f ms; "
        "%.1f MB against %.1f MB); as the user does, with its progress: %.0f ms (%.2fx)\n",
        query.recordCount(), exporting, exporting / baseline, baseline,
        QFileInfo(exported).size() / 1048576.0, QFileInfo(direct).size() / 1048576.0, asTheUser,
        asTheUser / baseline);
}

void benchmark(PGconn* conn, int rows) {
    // With 1,000,000 rows the statement reads generate_series(1, 1000000).
    const QByteArray sql = QString::fromLatin1(kSql).arg(rows).toLatin1();

    // Baseline: the same statement through libpq alone, reading one column of every row.
    double rawOpen = 0;
    double rawRead = 0;
    {
        PGresult* result = nullptr;
        rawOpen = timed([&] { result = PQexec(conn, sql.constData()); });
        long long total = 0;
        rawRead = timed([&] {
            // Column 3 is peso. Summing its text lengths makes the loop touch every row, and the
            // byte total is printed.
            for (int r = 0; r < PQntuples(result); ++r)
                total += PQgetlength(result, r, 3);
        });
        // The result is freed before the same connection is given to the Database.
        PQclear(result);
        std::printf("raw libpq: open %.0f ms, read a column %.1f ms (%lld bytes)\n", rawOpen, rawRead, total);
    }

    qe::Database db(QStringLiteral("Data_Base"));
    db.adopt(conn);
    qe::Query query(db);
    query.setSqlText(QString::fromLatin1(sql));
    // The bytes per row come from the RSS growth across open(): 120 MB over 1,000,000 rows prints
    // about 125.8 bytes/row.
    const double rssBefore = rssMb();
    const double open = timed([&] { query.open(); });
    const double rssQuery = rssMb();
    std::printf("query: open %.0f ms (%.2fx raw), %d rows, %.1f bytes/row\n", open, open / rawOpen,
                query.recordCount(), (rssQuery - rssBefore) * 1048576.0 / rows);

    qe::ui::DataGrid grid(QStringLiteral("cxGridBench"), QStringLiteral("cxGridBenchDBTV"));
    grid.resize(1200, 700);
    // First paint covers column setup, setQuery, show and grab. grab renders the widget directly,
    // so the paint is finished when the lambda returns.
    double firstPaint = timed([&] {
        grid.addColumn(QStringLiteral("SELECIONADO"))->setCheckColumn();
        grid.addColumn(QStringLiteral("ID"), QStringLiteral("Código"));
        grid.addColumn(QStringLiteral("STATUS"), QStringLiteral("Status"));
        grid.addColumn(QStringLiteral("PESO"), QStringLiteral("Peso"))
            ->setDisplayFormat(QStringLiteral(",0.000"));
        grid.addColumn(QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"));
        grid.addColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Observação"));
        grid.addFooterSummary(
            {QStringLiteral("PESO"), qe::ui::GridSummary::Kind::Sum, QStringLiteral(",0.000")});
        grid.setFooterVisible(true);
        grid.setQuery(&query);
        grid.show();
        grid.grab();
    });
    // Grid memory is measured as RSS growth since the query opened, so it excludes the query's own
    // rows.
    const double rssGrid = rssMb();
    std::printf("grid: first paint %.0f ms, grid memory %.1f bytes/row\n", firstPaint,
                (rssGrid - rssQuery) * 1048576.0 / rows);
    const double fit = timed([&] { grid.columnFitter()->fitAll(); });
    std::printf("column widths fitted to the content: %.0f ms\n", fit);
    benchmarkExport(grid, query);

    const double filter = timed([&] {
        // The value list matches statuses 'Produzida' (g % 4 == 0) and 'Vendida' (g % 4 == 2),
        // that is every even id: 500,000 of 1,000,000.
        grid.setColumnFilter(
            QStringLiteral("STATUS"),
            qe::ui::ColumnFilter::valueList({QStringLiteral("Produzida"), QStringLiteral("Vendida")}));
        grid.grab();
    });
    std::printf("filter (value list): %.0f ms, %d displayed rows\n", filter, grid.displayedRowCount());
    const double customFilter = timed([&] {
        // On its own, weight > 500 needs g % 1000 of 401 or more, which holds for 599 of every
        // 1,000 ids.
        grid.setColumnFilter(
            QStringLiteral("PESO"),
            qe::ui::ColumnFilter::condition(qe::ui::ColumnFilter::Operator::Greater, QStringLiteral("500")));
        grid.grab();
    });
    std::printf("filter (custom condition): %.0f ms, %d displayed rows\n", customFilter,
                grid.displayedRowCount());
    // The filters are cleared so the sorts and the grouping run over every row.
    grid.clearFilters();
    const double sortNumber = timed([&] {
        grid.sortBy(QStringLiteral("PESO"), Qt::DescendingOrder);
        grid.grab();
    });
    const double sortText = timed([&] {
        grid.sortBy(QStringLiteral("OBSERVACAO"), Qt::AscendingOrder);
        grid.grab();
    });
    std::printf("sort %d rows: number %.0f ms, text %.0f ms\n", rows, sortNumber, sortText);
    const double group = timed([&] {
        grid.groupBy(QStringLiteral("STATUS"));
        grid.grab();
    });
    const double expand = timed([&] {
        grid.expandAll();
        grid.grab();
    });
    const double footer = timed([&] { grid.footerValue(0); });
    std::printf("group by status: %.0f ms, expand all %.0f ms, footer sum %.0f ms\n", group, expand, footer);
    std::printf("rss total %.0f MB\n", rssMb());

    // The query is closed and the connection released before main's Connection is destroyed.
    query.close();
    db.release();
}

}  // namespace

int main(int argc, char** argv) {
    // Called before QApplication is constructed.
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
    // toInt returns 0 for text that isn't a number, so that case and negative counts both reach
    // the check below and exit with 2. Runtime failures exit with 1.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    if (rows <= 0) {
        std::fprintf(stderr, "bench_grid: the row count is a positive whole number\n");
        return 2;
    }
    try {
        const qe::bench::Cluster cluster(0);
        const qe::bench::Connection conn(cluster.conninfo());
        benchmark(conn.handle(), rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_grid: %s\n", e.what());
        return 1;
    }
    return 0;
}
