#include "StoreFigures.h"

#include "data/ColumnStore.h"
#include "data/Database.h"
#include "data/PgResult.h"
#include "data/Query.h"
#include "support/Connection.h"
#include "support/EventWait.h"
#include "support/Timing.h"

#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qe::bench {

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

namespace {

// The server's text as a query's text: a colon outside quotes is doubled, so none reads as a parameter.
QString queryText(const QString& serverText) {
    QString out;
    bool quoted = false;
    for (const QChar c : serverText) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        out += c;
        if (c == u':' && !quoted) {
            out += c;
        }
    }
    return out;
}

void waitWhileFetching(const Query& q) {
    if (!waitForEvents([&q] { return !q.fetching(); }, 600000)) {
        throw std::runtime_error("the rows never arrived");
    }
}

}  // namespace

StoreFigures measureStore(const QString& conninfo, const QString& sql, int repeat) {
    StoreFigures f;
    const QByteArray text = sql.toUtf8();
    std::vector<double> libpq, open;
    for (int i = 0; i < repeat; ++i) {
        // libpq's whole result, then the same rows appended into a store.
        Connection raw(conninfo);
        malloc_trim(0);
        const double before = heapBytes();
        QElapsedTimer t;
        t.start();
        PgResult result(PQexec(raw.handle(), text.constData()));
        libpq.push_back(msSince(t));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
            throw std::runtime_error(PQresultErrorMessage(result.get()));
        }
        f.rows = PQntuples(result.get());
        f.libpqBytes = heapBytes() - before;
        const double beforeStore = heapBytes();
        {
            ColumnStore store(result.get());
            store.append(result.get());
            f.storeBytes = heapBytes() - beforeStore;
        }
        result.reset();

        // The query itself, waiting for its rows, on a connection of its own.
        Connection own(conninfo);
        Database db(QStringLiteral("bench_store"));
        db.adopt(own.handle());
        Query q(db);
        q.setSqlText(queryText(sql));
        t.restart();
        q.open();
        open.push_back(msSince(t));
        q.close();

        // Asynchronously: the heap sampled as the rows arrive.
        malloc_trim(0);
        const double base = heapBytes();
        double peak = base;
        QObject::connect(&q, &Query::fetchProgress, [&peak] { peak = std::max(peak, heapBytes()); });
        q.openAsync();
        waitWhileFetching(q);
        const double after = heapBytes();
        f.peakOverStore = std::max(0.0, peak - after);

        // A cancel in the middle of the rows.
        q.close();
        q.openAsync();
        waitForEvents([&] { return !q.fetching() || q.rowsFetched() >= f.rows / 2; }, 60000);
        if (q.fetching()) {
            t.restart();
            q.cancel();
            Query next(db);
            next.setSqlText(QStringLiteral("select 1"));
            next.open();
            f.cancelMs = msSince(t);
        }
        q.close();
        db.release();
    }
    f.libpqMs = median(libpq);
    f.openMs = median(open);
    return f;
}

}  // namespace qe::bench
