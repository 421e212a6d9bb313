#pragma once

#include <libpq-fe.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qe::test {

// A server error, with the message exactly as libpq reports it to a client.
class PgError : public std::runtime_error {
public:
    PgError(const std::string& message, std::string sqlState)
        : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

using Row = std::vector<std::optional<std::string>>;
using Params = std::vector<std::optional<std::string>>;

// One statement on a connection someone else owns (a module's own session, say); parameters
// travel as untyped text, as the product's data layer sends them. Throws PgError when it fails.
std::vector<Row> query(PGconn* conn, const std::string& sql, const Params& params = {});
// First column of the first row; nullopt for SQL null; throws when there is no row.
std::optional<std::string> value(PGconn* conn, const std::string& sql, const Params& params = {});
// As value(), with SQL null read as "<null>".
std::string text(PGconn* conn, const std::string& sql, const Params& params = {});

// The test's own libpq connection, closed when the object goes; a Database under test adopts
// handle() and must release it first.
class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo);
    explicit PgConnection(PGconn* adopted);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* handle() const { return conn_; }

    std::vector<Row> query(const std::string& sql, const Params& params = {}) {
        return test::query(conn_, sql, params);
    }
    void exec(const std::string& sql, const Params& params = {}) { query(sql, params); }
    std::optional<std::string> value(const std::string& sql, const Params& params = {}) {
        return test::value(conn_, sql, params);
    }
    std::string text(const std::string& sql, const Params& params = {}) {
        return test::text(conn_, sql, params);
    }

    int backendPid() const { return PQbackendPID(conn_); }

    // Sends a statement without waiting for it, so that another connection can act while this one
    // waits on a lock; finish() collects its outcome and throws PgError when it failed.
    void send(const std::string& sql);
    void finish();

private:
    PGconn* conn_;
};

}  // namespace qe::test
