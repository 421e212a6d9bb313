#pragma once

#include <QString>
#include <QStringList>

#include <QSet>

#include <functional>
#include <vector>

struct pg_conn;
typedef struct pg_conn PGconn;
struct pg_result;
typedef struct pg_result PGresult;

namespace qe {

class Query;

// The database component "Data_Base": every statement of the library runs through it. It either
// adopts a connection opened by someone else (the host), which it never closes, or opens its own
// from its parameter list. It knows its open data sets and runs explicit transactions; outside one,
// each statement commits at once.
//
// A statement that finds the connection broken fails with ConnectionLost. The next statement
// outside a transaction tries once to mend it (libpq's reset, which for an adopted handle mends the
// owner's handle too) and runs afterReset before anything else; inside the transaction that lost
// it, every statement fails until the transaction is ended, so no part of it can run in a new
// session.
class Database {
public:
    explicit Database(const QString& name = QStringLiteral("Data_Base"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& name() const { return name_; }

    // The database of that name, as the platform's session finds it (the library's queries and
    // routines use "Data_Base"); throws qe::Error when none exists.
    static Database& named(const QString& name);

    // Runs every statement in the session of a connection that the caller owns and keeps open.
    void adopt(PGconn* handle);
    // Drops the connection: an adopted one is forgotten, an own one is closed.
    void release();
    bool connected() const { return handle_ != nullptr; }
    bool ownsConnection() const { return owned_; }
    // The connection in use; throws DatabaseError when there is none.
    PGconn* handle() const;

    // Parameter list: lines "name=value". May only be replaced while there is no connection
    // (throws std::logic_error otherwise).
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    // Value of the first line whose name matches (case-insensitive); the line splits at its first
    // "=". Empty when there is no such line.
    QString paramValue(const QString& name) const;

    // Opens a connection of its own from the parameter list (names that libpq knows are passed on,
    // the rest is kept for the library) and then runs afterConnect. Never used with an adopted handle.
    void open();
    std::function<void(Database&)> afterConnect;
    // Runs on a mended connection: what a new session needs (role, settings). A failure leaves the
    // connection counted as lost, so the next statement tries again.
    std::function<void(Database&)> afterReset;
    // The connection broke and was not mended yet.
    bool connectionLost() const { return lost_; }

    void startTransaction();
    // A commit whose answer never came throws ConnectionLost with an unknown outcome.
    void commit();
    // On a lost connection the server has rolled back already: only the state is cleared.
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Closes every open query of this database (their "after close" events run).
    void closeDataSets();

    // Sends a statement to run on a plan the session keeps: prepared on the session's first use of
    // this text with these parameter types (named by a hash of both, so equal texts share one plan)
    // and planned once for any values, so later runs skip the server's planning. A new session (a
    // mended connection, another handle) prepares again. Its results are read as any sent
    // statement's, then endKeptPlan() gives the session its own planning back. Returns nullptr when
    // sent, else what refused it (preparing, the planning mode), unchecked like PQexecParams.
    PGresult* sendKeptPlan(const QByteArray& text, int count, const unsigned int* types,
                           const char* const* values);
    // After the last result of a statement sent on a kept plan; nothing otherwise.
    void endKeptPlan();

private:
    friend class Query;
    // What a statement was, for what a lost connection means to it.
    enum class Statement { Read, Write, Commit, Control };
    void attach(Query* query);
    void detach(Query* query);
    void execCommand(const char* sql);
    // The connection for the next statement, mended first when it was lost; rows still arriving for
    // another query are read first, and what a statement nobody reads any more still sends is
    // dropped: only one statement is ever in flight on the connection.
    PGconn* ready();
    // Stops the statement in flight that nobody reads and drops its results.
    void discardPending() noexcept;
    void reset();
    // Throws for a failed statement: ConnectionLost when the connection broke, else the server's error.
    [[noreturn]] void failed(const PGresult* result, Statement statement);

    QString name_;
    PGconn* handle_ = nullptr;
    bool owned_ = false;
    bool inTransaction_ = false;
    bool lost_ = false;
    QStringList params_;
    std::vector<Query*> queries_;
    Query* fetching_ = nullptr;  // the query whose rows are still arriving, if any
    // Statements prepared in the session of the backend keptSession_, and that session's own
    // plan cache mode, put back after each run on a kept plan.
    QSet<QByteArray> kept_;
    int keptSession_ = 0;
    QByteArray sessionPlanMode_;
    bool keptRunning_ = false;  // a statement on a kept plan was sent and its results are unread
};

// The library's one database, "Data_Base".
inline Database& dataBase() {
    return Database::named(QStringLiteral("Data_Base"));
}

}  // namespace qe
