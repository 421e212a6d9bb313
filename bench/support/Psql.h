#pragma once

#include <QString>
#include <QStringList>

namespace qe::bench {

// Runs a program to its end; its standard output, trimmed. Throws std::runtime_error when it
// fails.
QString runProgram(const QString& program, const QStringList& args);

// psql on one statement, stopping at the first error: the output as unaligned tuples, trimmed.
QString psql(const QString& conninfo, const QString& sql);
// Wall time of one psql run of the statement, its output aligned as psql prints for a user and
// sent to /dev/null, process start and connection included: the baseline a client of ours is
// held against.
double psqlMs(const QString& conninfo, const QString& sql);

}  // namespace qe::bench
