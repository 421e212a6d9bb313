#include "data/Database.h"

#include "data/Errors.h"
#include "data/PgResult.h"
#include "data/Query.h"

#include <libpq-fe.h>

#include <QCryptographicHash>
#include <QHash>

#include <poll.h>

#include <algorithm>
#include <stdexcept>

namespace qe {

namespace {

QHash<QString, Database*>& registry() {
    static QHash<QString, Database*> databases;
    return databases;
}

QString registryKey(const QString& name) {
    return name.toCaseFolded();
}

// The ERP's names for the connection parameters that libpq calls otherwise.
QString libpqKeyword(const QString& name) {
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("user name"), QStringLiteral("user")},
        {QStringLiteral("password"), QStringLiteral("password")},
        {QStringLiteral("server name"), QStringLiteral("host")},
        {QStringLiteral("database name"), QStringLiteral("dbname")},
        {QStringLiteral("port"), QStringLiteral("port")},
    };
    const QString key = name.trimmed().toLower();
    if (const auto it = aliases.constFind(key); it != aliases.constEnd()) {
        return *it;
    }
    static const QStringList known = [] {
        QStringList keywords;
        PQconninfoOption* options = PQconndefaults();
        for (PQconninfoOption* o = options; o && o->keyword; ++o) {
            keywords.append(QString::fromLatin1(o->keyword));
        }
        PQconninfoFree(options);
        return keywords;
    }();
    return known.contains(key) ? key : QString();
}

QString quoted(const QString& value) {
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == u'\'' || c == u'\\') {
            out += u'\\';
        }
        out += c;
    }
    out += u'\'';
    return out;
}

QString connectionMessage(PGconn* conn) {
    const QString text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return text.isEmpty() ? QStringLiteral("Falha na conexão com o banco de dados.") : text;
}

bool broken(PGconn* conn) {
    return PQstatus(conn) == CONNECTION_BAD;
}

// Asks the server to stop the statement the connection runs.
void requestCancel(PGconn* conn) {
    if (PGcancel* request = PQgetCancel(conn)) {
        char message[256];
        PQcancel(request, message, sizeof message);
        PQfreeCancel(request);
    }
}

// Whether the server sent something within `ms`.
bool waitReadable(PGconn* conn, int ms) {
    pollfd socket{PQsocket(conn), POLLIN, 0};
    return poll(&socket, 1, ms) > 0;
}

}  // namespace

Database::Database(const QString& name) : name_(name) {
    auto& databases = registry();
    const QString key = registryKey(name);
    if (databases.contains(key)) {
        throw std::logic_error("a database named " + name.toStdString() + " already exists");
    }
    databases.insert(key, this);
}

Database::~Database() {
    release();
    registry().remove(registryKey(name_));
}

Database& Database::named(const QString& name) {
    Database* db = registry().value(registryKey(name));
    if (!db) {
        throw Error(QStringLiteral("Banco de dados \"%1\" não encontrado.").arg(name));
    }
    return *db;
}

void Database::adopt(PGconn* handle) {
    if (!handle) {
        throw std::invalid_argument("Database::adopt: null connection handle");
    }
    release();
    handle_ = handle;
    owned_ = false;
}

void Database::release() {
    if (fetching_) {
        fetching_->cancel();
    }
    if (handle_ && owned_) {
        PQfinish(handle_);
    }
    handle_ = nullptr;
    owned_ = false;
    inTransaction_ = false;
    lost_ = false;
    kept_.clear();
    keptSession_ = 0;
}

PGconn* Database::handle() const {
    if (!handle_) {
        throw DatabaseError(QStringLiteral("Banco de dados \"%1\" sem conexão.").arg(name_));
    }
    return handle_;
}

void Database::setParams(const QStringList& lines) {
    if (handle_) {
        throw std::logic_error("Database::setParams: the parameter list cannot change while connected");
    }
    params_ = lines;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        const QString lineName = eq < 0 ? line : line.left(eq);
        if (lineName.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return {};
}

void Database::open() {
    if (handle_) {
        return;
    }
    QStringList pairs{QStringLiteral("client_encoding='UTF8'")};
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        const QString keyword = libpqKeyword(line.left(eq));
        const QString value = line.mid(eq + 1);
        if (!keyword.isEmpty() && !value.isEmpty()) {
            pairs.append(keyword + u'=' + quoted(value));
        }
    }
    PGconn* conn = PQconnectdb(pairs.join(u' ').toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = connectionMessage(conn);
        PQfinish(conn);
        throw DatabaseError(message);
    }
    handle_ = conn;
    owned_ = true;
    inTransaction_ = false;
    lost_ = false;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // A session that missed its set-up (role, company) must not serve statements.
            release();
            throw;
        }
    }
}

void Database::startTransaction() {
    if (inTransaction_) {
        throw Error(QStringLiteral("Já existe uma transação ativa."));
    }
    execCommand("BEGIN");
    inTransaction_ = true;
}

void Database::commit() {
    if (!inTransaction_) {
        throw Error(QStringLiteral("Não há transação ativa."));
    }
    if (fetching_) {
        fetching_->drainFetch();
    }
    // The server ends the transaction whatever the outcome of COMMIT.
    inTransaction_ = false;
    PGconn* conn = handle();
    if (!lost_ && !broken(conn)) {
        discardPending();
    }
    if (lost_ || broken(conn)) {
        // Lost before the COMMIT went: the server rolled the transaction back.
        lost_ = true;
        throw ConnectionLost(ConnectionLost::Outcome::NothingWritten, connectionMessage(conn));
    }
    const PgResult res(PQexec(conn, "COMMIT"));
    if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK) {
        failed(res.get(), Statement::Commit);
    }
    // After a failed statement the server answers COMMIT with ROLLBACK: nothing was written.
    if (qstrcmp(PQcmdStatus(res.get()), "ROLLBACK") == 0) {
        throw DatabaseError(
            QStringLiteral("A transação foi desfeita pelo servidor: nenhuma alteração foi gravada."),
            QStringLiteral("25P02"));
    }
}

void Database::rollback() {
    if (!inTransaction_) {
        throw Error(QStringLiteral("Não há transação ativa."));
    }
    inTransaction_ = false;
    if (lost_ || broken(handle())) {
        lost_ = true;
        return;
    }
    try {
        execCommand("ROLLBACK");
    } catch (const ConnectionLost&) {
        // The server ends a transaction whose session is gone.
    }
}

PGconn* Database::ready() {
    if (fetching_) {
        fetching_->drainFetch();
    }
    PGconn* conn = handle();
    if (!lost_ && !broken(conn)) {
        discardPending();
    }
    if (!lost_ && !broken(conn)) {
        return conn;
    }
    lost_ = true;
    if (inTransaction_) {
        throw ConnectionLost(ConnectionLost::Outcome::NothingWritten, connectionMessage(conn));
    }
    reset();
    return handle_;
}

void Database::discardPending() noexcept {
    if (!handle_ || broken(handle_) ||
        (PQtransactionStatus(handle_) != PQTRANS_ACTIVE && !PQisBusy(handle_))) {
        return;
    }
    requestCancel(handle_);
    // A request that reaches the server before it began the statement is dropped there: it is asked
    // again while the statement goes on, so that a cancel never waits for a whole search.
    while (PQconsumeInput(handle_)) {
        if (!PQisBusy(handle_)) {
            if (!PgResult(PQgetResult(handle_))) {
                break;
            }
            continue;
        }
        if (!waitReadable(handle_, 100)) {
            requestCancel(handle_);
        }
    }
    // What is left is read and dropped; a connection that broke meanwhile is mended by the next statement.
    while (PgResult result{PQgetResult(handle_)}) {
    }
    endKeptPlan();
}

void Database::reset() {
    // A new backend knows none of the old one's statements, even one that gets the same process id.
    kept_.clear();
    keptSession_ = 0;
    PQreset(handle_);
    if (broken(handle_)) {
        throw ConnectionLost(ConnectionLost::Outcome::Unreachable, connectionMessage(handle_));
    }
    lost_ = false;
    if (afterReset) {
        try {
            afterReset(*this);
        } catch (...) {
            // A session that missed its set-up must not serve statements: the next one starts over.
            lost_ = true;
            throw;
        }
    }
}

void Database::failed(const PGresult* result, Statement statement) {
    if (!broken(handle_)) {
        throwServerError(handle_, result);
    }
    lost_ = true;
    using Outcome = ConnectionLost::Outcome;
    Outcome outcome = Outcome::NothingWritten;
    if (statement == Statement::Commit || (statement == Statement::Write && !inTransaction_)) {
        outcome = Outcome::Unknown;
    } else if (statement == Statement::Read && !inTransaction_) {
        outcome = Outcome::ReadInterrupted;
    }
    throw ConnectionLost(outcome, connectionMessage(handle_));
}

void Database::closeDataSets() {
    std::exception_ptr first;
    const std::vector<Query*> open = queries_;
    for (Query* query : open) {
        // A query closed by an earlier handler is gone from the list already.
        if (std::find(queries_.begin(), queries_.end(), query) == queries_.end()) {
            continue;
        }
        try {
            query->close();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

PGresult* Database::sendKeptPlan(const QByteArray& text, int count, const Oid* types,
                                 const char* const* values) {
    PGconn* conn = ready();
    if (PQbackendPID(conn) != keptSession_) {
        // A session not seen before: new, mended by the owner of an adopted handle, or adopted
        // again with the statements of its earlier use, which preparing again would refuse.
        kept_.clear();
        keptSession_ = PQbackendPID(conn);
        PgResult session(PQexec(conn,
                                "SELECT current_setting('plan_cache_mode'), s.name FROM (SELECT 1) one "
                                "LEFT JOIN pg_prepared_statements s ON s.name LIKE 'qe\\_%'"));
        if (PQresultStatus(session.get()) != PGRES_TUPLES_OK) {
            keptSession_ = 0;
            return session.release();
        }
        sessionPlanMode_ = PQgetvalue(session.get(), 0, 0);
        for (int row = 0; row < PQntuples(session.get()); ++row) {
            if (!PQgetisnull(session.get(), row, 1)) {
                kept_.insert(PQgetvalue(session.get(), row, 1));
            }
        }
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(types), qsizetype(sizeof(Oid)) * count));
    hash.addData(text);
    const QByteArray name = "qe_" + hash.result().toHex().left(48);
    if (!kept_.contains(name)) {
        PgResult prepared(PQprepare(conn, name.constData(), text.constData(), count, types));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            return prepared.release();
        }
        kept_.insert(name);
    }
    // The server plans a prepared statement anew for its first five runs unless told otherwise;
    // only this run is told, the session's own setting comes back after it.
    PgResult generic(PQexec(conn, "SET plan_cache_mode = force_generic_plan"));
    if (PQresultStatus(generic.get()) != PGRES_COMMAND_OK) {
        return generic.release();
    }
    if (!PQsendQueryPrepared(conn, name.constData(), count, values, nullptr, nullptr, 0)) {
        failed(nullptr, Statement::Read);
    }
    keptRunning_ = true;
    return nullptr;
}

void Database::endKeptPlan() {
    if (!keptRunning_) {
        return;
    }
    keptRunning_ = false;
    PGconn* conn = handle();
    // A run that failed inside a transaction takes the SET with it when the transaction ends; a
    // broken session is gone with its setting.
    if (!broken(conn) && PQtransactionStatus(conn) != PQTRANS_INERROR) {
        const char* restore[] = {sessionPlanMode_.constData()};
        PQclear(PQexecParams(conn, "SELECT set_config('plan_cache_mode', $1, false)", 1, nullptr, restore,
                             nullptr, nullptr, 0));
    }
}

void Database::attach(Query* query) {
    queries_.push_back(query);
}

void Database::detach(Query* query) {
    std::erase(queries_, query);
}

void Database::execCommand(const char* sql) {
    const PgResult res(PQexec(ready(), sql));
    if (!res || PQresultStatus(res.get()) != PGRES_COMMAND_OK) {
        failed(res.get(), Statement::Control);
    }
}

}  // namespace qe
