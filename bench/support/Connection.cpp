/*
 * Wraps one libpq connection for the benchmarks: the constructor connects or throws, the
 * destructor closes it, and scalar runs a statement and returns its first cell as text.
 */
#include "support/Connection.h"

#include <stdexcept>
#include <string>

namespace qe::bench {

Connection::Connection(const QString& conninfo) : conn_(PQconnectdb(conninfo.toUtf8().constData())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it.
        const std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        throw std::runtime_error("no connection: " + message);
    }
}

Connection::~Connection() {
    PQfinish(conn_);
}

QString Connection::scalar(const QString& sql) const {
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Copied before PQclear, which frees the result that owns the text.
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(message);
    }
    // A statement that returns no rows, such as a command, yields an empty QString rather than an
    // error.
    const QString value = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return value;
}

}  // namespace qe::bench
