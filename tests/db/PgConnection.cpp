#include "PgConnection.h"

namespace qe::test {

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

std::vector<Row> PgConnection::query(const std::string& sql,
                                     const std::vector<std::optional<std::string>>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) {
        values.push_back(p ? p->c_str() : nullptr);
    }
    PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0);
    const auto status = PQresultStatus(res);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        PgError error(PQresultErrorMessage(res), state ? state : "");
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

void PgConnection::send(const std::string& sql) {
    if (PQsendQuery(conn_, sql.c_str()) != 1) {
        throw std::runtime_error(std::string("send failed: ") + PQerrorMessage(conn_));
    }
}

void PgConnection::finish() {
    std::optional<PgError> error;
    while (PGresult* res = PQgetResult(conn_)) {
        const auto status = PQresultStatus(res);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !error) {
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            error.emplace(PQresultErrorMessage(res), state ? state : "");
        }
        PQclear(res);
    }
    if (error) {
        throw *error;
    }
}

std::optional<std::string> PgConnection::value(const std::string& sql,
                                               const std::vector<std::optional<std::string>>& params) {
    auto rows = query(sql, params);
    if (rows.empty() || rows.front().empty()) {
        throw std::runtime_error("no row from: " + sql);
    }
    return rows.front().front();
}

std::string PgConnection::text(const std::string& sql,
                               const std::vector<std::optional<std::string>>& params) {
    return value(sql, params).value_or("<null>");
}

}  // namespace qe::test
