/*
 * Owns the host's libpq connection and sets up the session as the module expects to find it. The
 * calls go in order: connect, prepare (session formats, then company), then writeSessionRows. That
 * last call replaces the "*BDE*" rows with the connection's visible parameters, the language and
 * the company. Every statement goes through exec, which throws the server's message on failure.
 */
#include "HostSession.h"

#include <QByteArrayList>
#include <QStringList>

#include <cstring>
#include <string>

HostSession::HostSession(const QString& conninfo) : conn_(PQconnectdb(conninfo.toUtf8().constData())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn_);
        PQfinish(conn_);
        // Cleared so the destructor cannot finish the connection a second time; the destructor
        // only runs for fully built objects anyway.
        conn_ = nullptr;
        throw std::runtime_error("connection failed: " + message);
    }
}

HostSession::~HostSession() {
    if (conn_) {
        PQfinish(conn_);
    }
}

void HostSession::exec(const char* sql, const QStringList& values) {
    QByteArrayList bytes;
    std::vector<const char*> params;
    for (const QString& value : values) {
        // The UTF-8 copies live in bytes until the call returns, so the pointers taken below stay
        // valid.
        bytes.append(value.toUtf8());
    }
    for (const QByteArray& value : bytes) {
        params.push_back(value.constData());
    }
    // All parameters are sent as text with no declared types, so the server infers each type from
    // the statement.
    PGresult* result = PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, params.data(),
                                    nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // Copied before PQclear frees the result that owns it.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(message);
    }
}

void HostSession::prepare(int company) {
    // The session formats are set before the company is chosen, in the same order as the ERP's
    // login.
    exec("select quila.set_nls_parameters()", {});
    exec("select quila.pkg_quila_set_empresa($1)", {QString::number(company)});
}

void HostSession::writeSessionRows(int language, int company) {
    QStringList names;
    QStringList values;
    PQconninfoOption* options = PQconninfo(conn_);
    // PQconninfo lists the parameters the connection actually used; the array ends at an entry
    // whose keyword is null.
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        // "*" marks a password-like parameter and "D" a debug one: neither travels.
        const bool secret =
            o->dispchar && (std::strcmp(o->dispchar, "*") == 0 || std::strcmp(o->dispchar, "D") == 0);
        if (!secret && o->val && *o->val) {
            names.append(QString::fromUtf8(o->keyword));
            values.append(QString::fromUtf8(o->val));
        }
    }
    PQconninfoFree(options);
    // These two entries always come last, after the connection parameters.
    names << QStringLiteral("LANGUAGE") << QStringLiteral("DEFAULT COMPANY");
    values << QString::number(language) << QString::number(company);

    // The old rows are deleted first, so a second call does not leave duplicates behind.
    exec("delete from quila.quila_session where name like '*BDE*%'", {});
    for (int i = 0; i < names.size(); ++i) {
        // Each row is named with the "*BDE*" prefix, holds its value as text and gets its 1-based
        // position as n_value; with three connection parameters, LANGUAGE is number 4.
        exec("insert into quila.quila_session (name, c_value, n_value) values ($1, $2, $3)",
             {QStringLiteral("*BDE*") + names[i], values[i], QString::number(i + 1)});
    }
}
