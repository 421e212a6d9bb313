/*
 * Wraps libpq for tests. The free functions run one parameterised statement on any connection and
 * turn its result into rows of optional strings, and PgConnection owns a connection and forwards
 * to them. Failures carry the server message and SQLSTATE in a PgError. send and finish split a
 * statement into an asynchronous send and a later collection of all its results, so a test can
 * leave one session blocked on a lock while another acts.
 */
#include "support/PgConnection.h"

namespace qe::test {

namespace {

PgError errorOf(const PGresult* res) {
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    // The SQLSTATE is empty when the result carries no code.
    return PgError(PQresultErrorMessage(res), state ? state : "");
}

bool failed(const PGresult* res) {
    const auto status = PQresultStatus(res);
    return status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
}

}  // namespace

std::vector<Row> query(PGconn* conn, const std::string& sql, const Params& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) {
        // A null optional becomes a null pointer, which libpq sends as SQL null.
        values.push_back(p ? p->c_str() : nullptr);
    }
    // Null type oids let the server infer each parameter's type; the final 0 asks for text
    // results.
    PGresult* res = PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    if (failed(res)) {
        PgError error = errorOf(res);
        // The result is cleared before throwing so it is not leaked.
        PQclear(res);
        throw error;
    }
    std::vector<Row> rows;
    for (int r = 0; r < PQntuples(res); ++r) {
        Row row;
        for (int c = 0; c < PQnfields(res); ++c) {
            if (PQgetisnull(res, r, c)) {
                row.emplace_back(std::nullopt);
            } else {
                row.emplace_back(PQgetvalue(res, r, c));
            }
        }
        rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
}

std::optional<std::string> value(PGconn* conn, const std::string& sql, const Params& params) {
    auto rows = query(conn, sql, params);
    // An empty result set or a row with no columns is an error, unlike an SQL null, which comes
    // back as nullopt.
    if (rows.empty() || rows.front().empty()) {
        throw std::runtime_error("no row from: " + sql);
    }
    return rows.front().front();
}

std::string text(PGconn* conn, const std::string& sql, const Params& params) {
    return value(conn, sql, params).value_or("<null>");
}

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        throw std::runtime_error("connection failed: " + message);
    }
}

PgConnection::PgConnection(PGconn* adopted) : conn_(adopted) {}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

void PgConnection::send(const std::string& sql) {
    if (PQsendQuery(conn_, sql.c_str()) != 1) {
        throw std::runtime_error(std::string("send failed: ") + PQerrorMessage(conn_));
    }
}

void PgConnection::finish() {
    std::optional<PgError> error;
    // Draining until PQgetResult returns null readies the connection for its next statement; only
    // the first failure is kept and rethrown after the drain.
    while (PGresult* res = PQgetResult(conn_)) {
        if (failed(res) && !error) {
            error.emplace(errorOf(res));
        }
        PQclear(res);
    }
    if (error) {
        throw *error;
    }
}

}  // namespace qe::test
