#pragma once

#include <libpq-fe.h>

#include <QString>

#include <stdexcept>

// The host's database session, set up as the ERP sets up its own.
class HostSession {
public:
    // Connects; throws std::runtime_error with the server's message on failure.
    explicit HostSession(const QString& conninfo);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    PGconn* handle() const { return conn_; }

    // Session formats and current company, as the ERP's login does.
    void prepare(int company);
    // The rows the module reads at DBSync: the connection's parameters (never its password),
    // the language and the default company.
    void writeSessionRows(int language, int company);

private:
    void exec(const char* sql, const QStringList& values);

    PGconn* conn_ = nullptr;
};
