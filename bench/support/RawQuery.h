#pragma once

#include <QString>
#include <QStringList>

namespace qe {
class Query;
}

namespace qe::bench {

// The statement a query sent, as psql runs it: the same server text with each parameter written
// as a literal of the type the query bound it with.
class RawQuery {
public:
    explicit RawQuery(const Query& query);

    const QString& sql() const { return sql_; }

    // Wall time of one psql run of the statement, output to /dev/null, process start included.
    double timePsql(const QString& conninfo) const;
    // Wall time of psql running "select 1": what every psql time above includes besides the query.
    static double processStart(const QString& conninfo);
    // The server's own execution time (EXPLAIN ANALYZE without per-node timing): no rows sent.
    double serverTime(const QString& conninfo) const { return serverTimes(conninfo).execution; }
    // The same run's planning and execution times.
    struct ServerTimes {
        double planning = 0;
        double execution = 0;
    };
    ServerTimes serverTimes(const QString& conninfo) const { return serverTimesOf(conninfo, sql_); }
    // The same for any statement.
    static ServerTimes serverTimesOf(const QString& conninfo, const QString& sql);
    // The plan as the server ran it (EXPLAIN ANALYZE, BUFFERS).
    QString plan(const QString& conninfo) const;
    // The statement's row count, through psql.
    qint64 rows(const QString& conninfo) const;

    // The same for the statement as a session that keeps its plan runs it: prepared with the
    // query's parameter types and executed on its generic plan. Cold: the session's first run,
    // whose planning is the making of that plan; warm: a later run.
    ServerTimes keptPlanTimes(const QString& conninfo, bool warm) const;
    QString keptPlan(const QString& conninfo) const;

private:
    QString keptPlanScript(const QString& explain, bool warm) const;

    QString sql_;
    QString serverText_;
    QStringList types_;
    QStringList literals_;
};

}  // namespace qe::bench
