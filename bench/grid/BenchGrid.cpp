// The data grid over a large query on a private cluster: open time against raw libpq, first
// paint, memory per row, and the times of fitting the column widths, filter, sort and group.
//
//   bench_grid [rows]   (1,000,000 unless given)
#include "data/Database.h"
#include "data/Query.h"
#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/Offscreen.h"
#include "support/Timing.h"
#include "ui/grid/ColumnFit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QFile>

#include <libpq-fe.h>

#include <cstdio>
#include <stdexcept>

namespace {

using qe::bench::timed;

const char* const kSql = R"(
    SELECT 0 selecionado, g id,
           CASE g % 4 WHEN 0 THEN 'Produzida' WHEN 1 THEN 'Bloqueada' WHEN 2 THEN 'Vendida'
                ELSE 'Expedida' END status,
           (g % 1000) * 1.25 peso, CAST('2026-01-01' AS timestamp) + (g % 365) * interval '1 day' data_producao,
           'obs ' || g observacao
      FROM generate_series(1, %1) g)";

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

void benchmark(PGconn* conn, int rows) {
    const QByteArray sql = QString::fromLatin1(kSql).arg(rows).toLatin1();

    // Baseline: the same statement through libpq alone, reading one column of every row.
    double rawOpen = 0;
    double rawRead = 0;
    {
        PGresult* result = nullptr;
        rawOpen = timed([&] { result = PQexec(conn, sql.constData()); });
        long long total = 0;
        rawRead = timed([&] {
            for (int r = 0; r < PQntuples(result); ++r)
                total += PQgetlength(result, r, 3);
        });
        PQclear(result);
        std::printf("raw libpq: open %.0f ms, read a column %.1f ms (%lld bytes)\n", rawOpen, rawRead, total);
    }

    qe::Database db(QStringLiteral("Data_Base"));
    db.adopt(conn);
    qe::Query query(db);
    query.setSqlText(QString::fromLatin1(sql));
    const double rssBefore = rssMb();
    const double open = timed([&] { query.open(); });
    const double rssQuery = rssMb();
    std::printf("query: open %.0f ms (%.2fx raw), %d rows, %.1f bytes/row\n", open, open / rawOpen,
                query.recordCount(), (rssQuery - rssBefore) * 1048576.0 / rows);

    qe::ui::DataGrid grid(QStringLiteral("cxGridBench"), QStringLiteral("cxGridBenchDBTV"));
    grid.resize(1200, 700);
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
    const double rssGrid = rssMb();
    std::printf("grid: first paint %.0f ms, grid memory %.1f bytes/row\n", firstPaint,
                (rssGrid - rssQuery) * 1048576.0 / rows);
    const double fit = timed([&] { grid.columnFitter()->fitAll(); });
    std::printf("column widths fitted to the content: %.0f ms\n", fit);

    const double filter = timed([&] {
        grid.setColumnFilter(
            QStringLiteral("STATUS"),
            qe::ui::ColumnFilter::valueList({QStringLiteral("Produzida"), QStringLiteral("Vendida")}));
        grid.grab();
    });
    std::printf("filter (value list): %.0f ms, %d displayed rows\n", filter, grid.displayedRowCount());
    const double customFilter = timed([&] {
        grid.setColumnFilter(
            QStringLiteral("PESO"),
            qe::ui::ColumnFilter::condition(qe::ui::ColumnFilter::Operator::Greater, QStringLiteral("500")));
        grid.grab();
    });
    std::printf("filter (custom condition): %.0f ms, %d displayed rows\n", customFilter,
                grid.displayedRowCount());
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

    query.close();
    db.release();
}

}  // namespace

int main(int argc, char** argv) {
    qe::bench::measureOffscreen();
    QApplication app(argc, argv);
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
