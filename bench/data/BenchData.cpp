// Measures the data layer against its plain alternatives on a private cluster of its own:
//   key lists: GravarClausulaIn key by key against one multi-row INSERT of the same keys;
//   reading:   a 100,000-row query through Query (cursor and one field per row) against psql.

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"

#include "support/Cluster.h"
#include "support/Connection.h"
#include "support/Psql.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace {

using qe::bench::msSince;

// Runs one query and returns the first field of its first row as an integer. Used with count(*),
// so each printed row count shows how many keys a pass actually stored.
qint64 count(qe::Database& db, const QString& sql) {
    qe::Query q(db);
    q.setSqlText(sql);
    q.open();
    return q.field(0).asInteger();
}

void keyLists(qe::Database& db) {
    // Both passes write keys 1 to 10,000 under the same first value 1, so the count and the
    // cleanup after each pass look at the same rows.
    constexpr int keys = 10000;
    QElapsedTimer t;
    t.start();
    for (int i = 1; i <= keys; ++i) {
        qe::GravarClausulaIn(1, qe::Variant::int32(i));
    }
    // Only the GravarClausulaIn calls are inside this time; the count below runs after the clock
    // stops.
    const double oneByOne = msSince(t);
    const qint64 written = count(db, "select count(*) from quila.clausula_in where chave = 1");
    // Clearing the rows between the passes keeps each count to its own pass's rows.
    qe::LimparClausulaIn(1);

    // The VALUES list is built before the clock restarts, so the second time covers only sending
    // and executing the one statement; key 3, for example, becomes "(1, 3)".
    QStringList rows;
    rows.reserve(keys);
    for (int i = 1; i <= keys; ++i) {
        rows.append(QStringLiteral("(1, %1)").arg(i));
    }
    t.restart();
    qe::Query insert(db);
    insert.setSqlText("INSERT INTO QUILA.CLAUSULA_IN (CHAVE, NUMERO) VALUES " +
                      rows.join(QLatin1String(", ")));
    insert.execSql();
    const double together = msSince(t);
    const qint64 writtenTogether = count(db, "select count(*) from quila.clausula_in where chave = 1");
    qe::LimparClausulaIn(1);

    // The per-key figure is oneByOne * 1000 / keys: 250 ms over 10,000 keys prints 25.0 us/key.
    std::printf(
        "key list of %d keys: GravarClausulaIn one by one %.1f ms (%.1f us/key, %lld rows);"
        " one multi-row INSERT %.1f ms (%lld rows)\n",
        keys, oneByOne, oneByOne * 1000.0 / keys, written, together, writtenTogether);
}

void reading(qe::Database& db, const QString& conninfo) {
    const QString sql = QStringLiteral(R"(
        select g id, g * 1.5 peso, 'Etiqueta ' || g nome,
               CAST('2026-12-16' AS timestamp) + g * interval '1 second' data
          from generate_series(1, 100000) g)");
    QElapsedTimer t;
    t.start();
    qe::Query q(db);
    q.setSqlText(sql);
    q.open();
    double total = 0;
    int rows = 0;
    // The row count and the sum are printed so a reader can check that all 100,000 rows were read.
    for (q.first(); !q.eof(); q.next()) {
        total += q.fieldByName("peso").asFloat();
        ++rows;
    }
    // This time covers the open, the cursor walk and the field lookup by name on each row.
    const double query = msSince(t);

    const double viaPsql = qe::bench::psqlMs(conninfo, sql);

    std::printf(
        "100,000-row query: Query open + cursor + one field per row %.1f ms (%d rows, sum %.1f);"
        " psql to /dev/null %.1f ms (process start included)\n",
        query, rows, total, viaPsql);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const qe::bench::Cluster cluster(0);
        const qe::bench::Connection conn(cluster.conninfo());
        qe::Database db;
        // The Database works on the connection's handle, and release() on the success path returns
        // it before conn is destroyed at the end of the try block.
        db.adopt(conn.handle());
        keyLists(db);
        reading(db, cluster.conninfo());
        db.release();
        return 0;
    } catch (const qe::Error& e) {
        std::fprintf(stderr, "bench_data: %s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_data: %s\n", e.what());
    }
    return 1;
}
