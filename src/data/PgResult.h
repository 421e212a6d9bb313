#pragma once

#include <libpq-fe.h>

#include <memory>

namespace qe {

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};

// A result of libpq, cleared when it goes.
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// Throws the DatabaseError for a failed statement: the server's primary message and SQLSTATE, or
// the connection's own message when the server never answered (result null, connection lost).
[[noreturn]] void throwServerError(PGconn* conn, const PGresult* result);

}  // namespace qe
