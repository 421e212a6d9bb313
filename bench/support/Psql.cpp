/*
 * Runs psql and other programs as child processes, either for their trimmed output or for the wall
 * time of one run. Each call starts a fresh process, so every result includes process start and
 * connection, and any failure becomes a std::runtime_error.
 */
#include "support/Psql.h"

#include "support/Timing.h"

#include <QProcess>

#include <stdexcept>

namespace qe::bench {

namespace {

// -X skips the user's startup file, -q silences informational messages, and ON_ERROR_STOP makes a
// failing statement end psql with a nonzero exit code that succeeded() can see.
QStringList psqlArgs(const QString& conninfo, const QString& sql) {
    return {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", conninfo, "-c", sql};
}

bool succeeded(const QProcess& p) {
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

QString runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    // A wait of -1 has no time limit; a crash or a nonzero exit code both count as failure.
    if (!p.waitForFinished(-1) || !succeeded(p)) {
        throw std::runtime_error(
            (program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + " failed").toStdString());
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString psql(const QString& conninfo, const QString& sql) {
    // -At makes psql print unaligned tuples without headers, so a single value comes back as its
    // bare text.
    return runProgram(QStringLiteral("psql"), QStringList{"-At"} + psqlArgs(conninfo, sql));
}

double psqlMs(const QString& conninfo, const QString& sql) {
    QProcess p;
    // Output goes to the null device so that the time measures psql's formatting, not the reading
    // of a pipe; errors still reach this process's stderr.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("psql"), psqlArgs(conninfo, sql));
    p.waitForFinished(-1);
    // The time is taken before the status is checked, so a failed run still throws rather than
    // returning a time.
    const double ms = msSince(t);
    if (!succeeded(p)) {
        throw std::runtime_error("psql failed on: " + sql.left(200).toStdString());
    }
    return ms;
}

}  // namespace qe::bench
