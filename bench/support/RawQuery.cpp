/*
 * Rebuilds a query's statement as psql can run it. The constructor scans the server text for
 * parameters, writes each bound value as a typed literal and substitutes it for "$n". The other
 * methods send that text, or a PREPARE/EXECUTE script that keeps the parameters' types, through
 * psql. They then read the timings from EXPLAIN output.
 */
#include "support/RawQuery.h"

#include "data/NumberText.h"
#include "data/ParameterScanner.h"
#include "data/Query.h"
#include "support/Psql.h"

#include <stdexcept>

namespace qe::bench {

namespace {

// Doubles each single quote, so "O'Brien" becomes 'O''Brien'.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Integers travel as int8 and dates as timestamp; the rest untyped, which a quoted literal is too.
QString literal(const Param& p) {
    switch (p.type()) {
        case ParamType::Integer:
            // A null still gets a typed cast, so the server sees the same parameter type as when a
            // value is bound.
            return p.isNull() ? QStringLiteral("CAST(NULL AS BIGINT)")
                              : QStringLiteral("CAST(%1 AS BIGINT)").arg(p.value().toInt64());
        case ParamType::Date:
            // A Date keeps only its day: 2026-12-16 08:30 becomes CAST('2026-12-16' AS TIMESTAMP).
            return p.isNull()
                       ? QStringLiteral("CAST(NULL AS TIMESTAMP)")
                       : QStringLiteral("CAST(%1 AS TIMESTAMP)")
                             .arg(quoted(p.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd"))));
        case ParamType::DateTime:
            return p.isNull() ? QStringLiteral("CAST(NULL AS TIMESTAMP)")
                              : QStringLiteral("CAST(%1 AS TIMESTAMP)")
                                    .arg(quoted(p.value().toDateTime().toString(
                                        QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))));
        case ParamType::Float:
            // The value is written quoted and left untyped, as an unknown literal the server types
            // from its context.
            return p.isNull() ? QStringLiteral("NULL") : quoted(numberText(p.value().toDouble()));
        default:
            return p.isNull() ? QStringLiteral("NULL") : quoted(p.value().toString());
    }
}

// The type a query sends a parameter as; "unknown" lets the server take it from the statement.
QString typeName(const Param& p) {
    switch (p.type()) {
        case ParamType::Integer:
            return QStringLiteral("bigint");
        case ParamType::Date:
        case ParamType::DateTime:
            return QStringLiteral("timestamp");
        default:
            return QStringLiteral("unknown");
    }
}

RawQuery::ServerTimes timesIn(const QString& plan) {
    // Reads the number after the last occurrence of the label, up to the next space; "Execution
    // Time: 1.234 ms" gives 1.234. lastIndexOf picks the final statement's summary when a script
    // runs several EXPLAINs.
    const auto ms = [&plan](QLatin1String label) {
        const qsizetype at = plan.lastIndexOf(label);
        if (at < 0) {
            throw std::runtime_error("no " + std::string(label.data()) + " in the plan");
        }
        return plan.mid(at + label.size()).section(QLatin1Char(' '), 0, 0).toDouble();
    };
    return {ms(QLatin1String("Planning Time: ")), ms(QLatin1String("Execution Time: "))};
}

}  // namespace

RawQuery::RawQuery(const Query& query) {
    const ParameterScanner::Result scanned = ParameterScanner::scan(query.sqlText());
    QStringList literals;
    // Parameters are taken in the order the scanner found them, so literals[n - 1] belongs to
    // "$n".
    for (const QString& name : scanned.names) {
        const Param* p = nullptr;
        for (const Param& candidate : query.params()) {
            // Names match regardless of case, and when several parameters match, the last one
            // wins.
            if (candidate.name().compare(name, Qt::CaseInsensitive) == 0) {
                p = &candidate;
            }
        }
        // An unbound or missing parameter stops the build, since psql could not run the statement
        // without it.
        if (!p || !p->isBound()) {
            throw std::runtime_error("parameter without a value: " + name.toStdString());
        }
        literals << literal(*p);
        types_ << typeName(*p);
    }
    literals_ = literals;
    serverText_ = scanned.serverText;
    // "$n" outside quoted text is the n-th parameter.
    const QString& text = scanned.serverText;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped quote '' toggles twice and leaves the state unchanged, so a "$1" inside a
        // string literal is copied as written.
        if (c == QLatin1Char('\'')) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == QLatin1Char('$') && i + 1 < text.size() && text[i + 1].isDigit()) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].isDigit()) {
                ++end;
            }
            // All the digits are read, so "$12" is parameter 12, not parameter 1 followed by "2".
            const int n = text.mid(i + 1, end - i - 1).toInt();
            if (n < 1 || n > literals.size()) {
                throw std::runtime_error("unknown parameter $" + std::to_string(n));
            }
            sql_ += literals[n - 1];
            // The loop's ++i then lands on the first character after the number.
            i = end - 1;
            continue;
        }
        sql_ += c;
    }
}

double RawQuery::timePsql(const QString& conninfo) const {
    return psqlMs(conninfo, sql_);
}

double RawQuery::processStart(const QString& conninfo) {
    // The cost of a psql run with a trivial statement, to subtract from timePsql's figures.
    return psqlMs(conninfo, QStringLiteral("select 1"));
}

QString RawQuery::plan(const QString& conninfo) const {
    return psql(conninfo, "EXPLAIN (ANALYZE, BUFFERS) " + sql_);
}

RawQuery::ServerTimes RawQuery::serverTimesOf(const QString& conninfo, const QString& sql) {
    // TIMING OFF drops the per-node clock reads that would inflate execution, and SUMMARY ON keeps
    // the Planning and Execution lines that timesIn needs.
    return timesIn(psql(conninfo, "EXPLAIN (ANALYZE, TIMING OFF, SUMMARY ON) " + sql));
}

qint64 RawQuery::rows(const QString& conninfo) const {
    // Wrapping the statement as a subquery counts its rows on the server without sending them.
    return psql(conninfo, "SELECT count(*) FROM (" + sql_ + ") q").toLongLong();
}

QString RawQuery::keptPlanScript(const QString& explain, bool warm) const {
    // With types bigint and unknown, PREPARE reads "PREPARE kept(bigint,unknown) AS …"; with no
    // parameters, both lists are omitted.
    const QString types = types_.isEmpty() ? QString() : "(" + types_.join(QLatin1Char(',')) + ")";
    const QString arguments = literals_.isEmpty() ? QString() : "(" + literals_.join(QLatin1Char(',')) + ")";
    QString script =
        "SET plan_cache_mode = force_generic_plan;\nPREPARE kept" + types + " AS " + serverText_ + ";\n";
    if (warm) {
        // As in a session that ran it before: plan made, catalogue caches filled.
        script += "EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF, SUMMARY OFF) EXECUTE kept" + arguments + ";\n";
    }
    // The EXPLAIN comes last, so its Planning and Execution lines are the last ones in psql's
    // output, which timesIn reads.
    return script + explain + " EXECUTE kept" + arguments;
}

RawQuery::ServerTimes RawQuery::keptPlanTimes(const QString& conninfo, bool warm) const {
    return timesIn(
        psql(conninfo, keptPlanScript(QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF, SUMMARY ON)"), warm)));
}

QString RawQuery::keptPlan(const QString& conninfo) const {
    return psql(conninfo, keptPlanScript(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS)"), false));
}

}  // namespace qe::bench
