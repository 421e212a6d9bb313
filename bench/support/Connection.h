#pragma once

#include <libpq-fe.h>

#include <QString>

namespace qe::bench {

// A libpq connection of the benchmark's own, closed when the object goes.
class Connection {
public:
    explicit Connection(const QString& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    PGconn* handle() const { return conn_; }

    // Runs a statement; the first column of its first row, "" when it returns none. Throws
    // std::runtime_error with the server's message when it fails.
    QString scalar(const QString& sql) const;

private:
    PGconn* conn_;
};

}  // namespace qe::bench
