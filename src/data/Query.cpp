/*
 * Runs SQL statements through a Database and keeps an opened query's rows with a cursor over them.
 * Named parameters become positional ones and are sent with their texts and type OIDs. Rows come
 * back in single-row mode into a ColumnStore held by a Fetch, which open reads at once and
 * openAsync reads slice by slice as the socket signals. install moves the store into a Result,
 * shapes it and places the cursor. The database's fetching_ names the query whose rows are still
 * arriving, and cancel, drainFetch, abandonFetch and finishAsync clear it so that one statement at
 * a time is in flight.
 */
#include "data/Query.h"

#include "data/ColumnStore.h"
#include "data/Database.h"
#include "data/Errors.h"
#include "data/NumberText.h"
#include "data/ParameterScanner.h"
#include "data/PgResult.h"
#include "data/PgTypes.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace qe {

using namespace pgtype;

namespace {

// Maps the server's type OID to a field category. Any OID not listed here is Unknown.
FieldType fieldTypeOf(Oid oid) {
    switch (oid) {
        case kInt2:
        case kInt4:
        case kInt8:
            return FieldType::Integer;
        case kNumeric:
        case kFloat4:
        case kFloat8:
            return FieldType::Float;
        case kText:
        case kVarchar:
        case kBpchar:
        case kName:
        case kChar:
            return FieldType::Text;
        case kTimestamp:
        case kTimestampTz:
        case kDate:
            return FieldType::DateTime;
        case kBool:
            return FieldType::Boolean;
        default:
            return FieldType::Unknown;
    }
}

// A value at exactly midnight prints as "dd/MM/yyyy" alone, so a date column shows no time; any
// other time adds "hh:mm:ss". An invalid value gives empty text.
QString displayText(const QDateTime& v) {
    if (!v.isValid()) {
        return {};
    }
    return v.time() == QTime(0, 0) ? v.toString(QStringLiteral("dd/MM/yyyy"))
                                   : v.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

[[noreturn]] void notOpen() {
    throw Error(QStringLiteral("Operação inválida: a consulta não está aberta."));
}

// The notifier may be the sender whose signal is being handled: it goes once the event loop is back.
struct LaterDelete {
    // Disabling first stops further activations before the deferred deletion takes effect.
    void operator()(QSocketNotifier* notifier) const {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
};

}  // namespace

// The results of a statement sent, as they are read.
struct Query::Fetch {
    // Built from the first result that carries rows, taking its columns; later row results are
    // appended to it.
    std::unique_ptr<ColumnStore> store;
    PgResult failure;     // the first failure the server or the connection reported
    bool noRows = false;  // the statement returns no rows
    // Asynchronous openings: the connection's socket, watched while rows are to come.
    std::unique_ptr<QSocketNotifier, LaterDelete> notifier;
    bool complete = false;  // every result read; the opening waits for the event loop
    // Which opening of the query this is: a step queued for an earlier one does nothing to it.
    quint64 serial = 0;
    std::exception_ptr error;  // what stopped the reading on the workstation's side

    // Sorts one result into store, noRows or failure, according to its status.
    void collect(PgResult result);
};

// The rows in the query's own store; edits live beside them, per column and only for the rows
// edited, so a mark on a million-row grid costs one entry per marked row.
struct Query::Result {
    // One FieldType per column, derived once from the store's OIDs, and one empty edit map per
    // column.
    explicit Result(std::unique_ptr<ColumnStore> rows) : store(std::move(rows)) {
        for (int c = 0; c < store->columns(); ++c) {
            types.push_back(fieldTypeOf(store->oid(c)));
        }
        edits.resize(size_t(store->columns()));
    }
    std::unique_ptr<ColumnStore> store;
    std::vector<FieldType> types;
    std::vector<std::unordered_map<int, Variant>> edits;

    int rows() const { return store->rows(); }
    int columns() const { return store->columns(); }
    const Variant* edited(int row, int column) const {
        const auto& map = edits[size_t(column)];
        // An empty map skips the hash lookup for columns never edited.
        if (map.empty()) {
            return nullptr;
        }
        const auto it = map.find(row);
        return it == map.end() ? nullptr : &it->second;
    }
    // A cell as the server sent it: neither NULL nor edited.
    bool stored(int row, int column) const { return !edited(row, column) && !store->isNull(row, column); }
};

// Param ---------------------------------------------------------------------------------------

void Param::setAsFloat(double v) {
    type_ = ParamType::Float;
    value_ = Variant::real(v);
}

// Typed Float but holding the exact integer: send writes an Int64 value under Float with its
// integer digits, so 1000000 goes as "1000000" and untyped.
void Param::setAsNumber(qint64 v) {
    type_ = ParamType::Float;
    value_ = Variant::int64(v);
}

void Param::setAsInteger(qint64 v) {
    type_ = ParamType::Integer;
    value_ = Variant::int64(v);
}

void Param::setAsDate(const QDate& v) {
    type_ = ParamType::Date;
    value_ = v.isValid() ? Variant::dateTime(wallClock(v, QTime(0, 0))) : Variant::null();
}

void Param::setAsDateTime(const QDateTime& v) {
    type_ = ParamType::DateTime;
    value_ = v.isValid() ? Variant::dateTime(v) : Variant::null();
}

void Param::setAsString(const QString& v) {
    type_ = ParamType::Text;
    value_ = Variant::text(v);
}

// Unknown becomes Text. Both are sent untyped, so the statement decides the parameter's type.
void Param::setNull(ParamType type) {
    type_ = type == ParamType::Unknown ? ParamType::Text : type;
    value_ = Variant::null();
}

void Param::setValue(const Variant& v) {
    using K = Variant::Kind;
    // Empty and Null keep the current type. A UInt64 above the largest qint64 becomes a Float, so
    // 2^64-1 is sent in exponent form rather than converted to qint64. A Boolean goes as the
    // integer 1 or 0, and any kind not listed is read as an integer.
    switch (v.kind()) {
        case K::Empty:
        case K::Null:
            setNull(type_);
            return;
        case K::Single:
        case K::Double:
        case K::Currency:
            setAsFloat(v.toDouble());
            return;
        case K::UInt64:
            if (v.toDouble() > double(std::numeric_limits<qint64>::max())) {
                setAsFloat(v.toDouble());
                return;
            }
            setAsInteger(v.toInt64());
            return;
        case K::DateTime:
            setAsDateTime(v.toDateTime());
            return;
        case K::Boolean:
            setAsInteger(v.toBool() ? 1 : 0);
            return;
        case K::Text:
        case K::WideText:
            setAsString(v.toString());
            return;
        default:
            setAsInteger(v.toInt64());
            return;
    }
}

// Field ---------------------------------------------------------------------------------------

const QString& Field::name() const {
    return query_->fieldName(column_);
}

FieldType Field::type() const {
    return query_->fieldType(column_);
}

bool Field::isNull() const {
    // A Field made without a row follows the query's cursor. A negative row, meaning no current
    // row, reads as null.
    const int row = row_ >= 0 ? row_ : query_->recNo();
    return row < 0 || query_->isNull(row, column_);
}

Variant Field::value() const {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    if (row < 0) {
        query_->fieldName(column_);  // a closed query or an unknown column still fails
        return Variant::null();
    }
    return query_->value(row, column_);
}

QString Field::asString() const {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    if (row < 0) {
        // As in value(), fieldName here only checks that the query is open and the column exists.
        query_->fieldName(column_);
        return {};
    }
    return query_->text(row, column_);
}

qint64 Field::asInteger() const {
    // NULL reads as 0 here; it reads as 0.0 and as an invalid QDateTime in the other accessors.
    const Variant v = value();
    return v.isEmptyOrNull() ? 0 : v.toInt64();
}

double Field::asFloat() const {
    const Variant v = value();
    return v.isEmptyOrNull() ? 0.0 : v.toDouble();
}

QDateTime Field::asDateTime() const {
    const Variant v = value();
    return v.isEmptyOrNull() ? QDateTime() : v.toDateTime();
}

void Field::setValue(const Variant& v) {
    const int row = row_ >= 0 ? row_ : query_->recNo();
    query_->setValue(row, column_, v);
}

QString Field::displayFormat() const {
    return query_->displayFormat(column_);
}

void Field::setDisplayFormat(const QString& format) {
    // Formats are kept by field name, not by column number.
    query_->setDisplayFormat(name(), format);
}

// Query ---------------------------------------------------------------------------------------

Query::Query(Database& db, QObject* parent) : QObject(parent), db_(&db) {
    // Registers with the database so that closeDataSets can reach this query.
    db_->attach(this);
}

Query::~Query() {
    // Cancels first: while this query's rows are still arriving, the database's fetching_ points
    // at it and must be cleared before the query goes.
    cancel();
    db_->detach(this);
}

void Query::setSql(const QStringList& lines) {
    // Closing first keeps rows of the old text from outliving it under the new parameters.
    close();
    sql_ = lines;
    reparseParams();
}

void Query::setSqlText(const QString& text) {
    QString normalized = text;
    // CRLF becomes LF before splitting, so no line keeps a trailing carriage return.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setSql(normalized.split(u'\n'));
}

QString Query::sqlText() const {
    return sql_.join(u'\n');
}

void Query::reparseParams() {
    ParameterScanner::Result scanned = ParameterScanner::scan(sqlText());
    std::vector<Param> params;
    params.reserve(scanned.names.size());
    for (const QString& name : scanned.names) {
        // A name that recurs, in any case, keeps its earlier value and type. New names start as
        // fresh Params, and names no longer present are dropped.
        Param* old = findParam(name);
        params.push_back(old ? *old : Param(name));
    }
    params_ = std::move(params);
    serverText_ = std::move(scanned.serverText);
}

Param* Query::findParam(const QString& name) {
    for (Param& p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) {
            return &p;
        }
    }
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p) {
        throw Error(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(name));
    }
    return *p;
}

// Sends the statement with its parameters; its results are read by the caller. In single-row
// mode the rows come one by one, so no result is ever held whole.
void Query::send(bool singleRow, Fetch* fetch) {
    const int count = int(params_.size());
    std::vector<QByteArray> texts(count);
    std::vector<const char*> values(count, nullptr);
    std::vector<Oid> types(count, kUntyped);
    for (int i = 0; i < count; ++i) {
        const Param& p = params_[i];
        // Each parameter must have been given a value, null included. The check runs before
        // anything is sent.
        if (!p.isBound()) {
            throw Error(QStringLiteral("O parâmetro \"%1\" não recebeu valor.").arg(p.name()));
        }
        // Integer parameters go as int8 and dates as timestamp. Float and Text go untyped, so the
        // server infers their type from the statement.
        switch (p.type()) {
            case ParamType::Integer:
                types[i] = kInt8;
                break;
            case ParamType::Date:
            case ParamType::DateTime:
                types[i] = kTimestamp;
                break;
            default:
                types[i] = kUntyped;
                break;
        }
        // A null keeps its value pointer null, which libpq sends as SQL NULL, while the type OID
        // set above still goes.
        if (p.isNull()) {
            continue;
        }
        switch (p.type()) {
            case ParamType::Integer:
                texts[i] = QByteArray::number(p.value().toInt64());
                break;
            case ParamType::Float:
                // An integer held under Float is written with its exact digits. A double goes
                // through numberText, so 2.5 becomes "2.5" whatever the locale.
                texts[i] = p.value().kind() == Variant::Kind::Int64
                               ? QByteArray::number(p.value().toInt64())
                               : numberText(p.value().toDouble()).toLatin1();
                break;
            case ParamType::Date:
                // A Date sends the day alone; a DateTime sends milliseconds and no zone.
                texts[i] = p.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                break;
            case ParamType::DateTime:
                texts[i] =
                    p.value().toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
                break;
            default:
                texts[i] = p.value().toString().toUtf8();
                break;
        }
        values[i] = texts[i].constData();
    }
    const QByteArray sql = serverText_.toUtf8();
    if (keepPlan_ && fetch) {
        // Kept plans serve small lookups: their answer comes whole.
        fetch->failure = PgResult(db_->sendKeptPlan(sql, count, types.data(), values.data()));
        return;
    }
    PGconn* conn = db_->ready();
    if (!PQsendQueryParams(conn, sql.constData(), count, types.data(), values.data(), nullptr, nullptr, 0)) {
        // Without a fetch (execSql) a send failure counts as a Write for what a lost connection
        // means; openings count as a Read.
        db_->failed(nullptr, singleRow ? Database::Statement::Read : Database::Statement::Write);
    }
    if (singleRow) {
        // Single-row mode must be chosen right after sending, before any result is read. That is
        // what lets rows be appended as they arrive.
        PQsetSingleRowMode(conn);
    }
}

// Reads the results of the statement sent, rows into the store (or nowhere without a fetch), until
// the last one (true) or, when not waiting, until the connection has nothing more at hand (false).
bool Query::readResults(Fetch* fetch, bool wait) {
    PGconn* conn = db_->handle();
    // A non-waiting read first pulls what the socket holds, then stops when libpq would block. A
    // waiting read lets PQgetResult block until the next result.
    if (!wait) {
        PQconsumeInput(conn);
    }
    for (;;) {
        if (!wait && PQisBusy(conn)) {
            return false;
        }
        PgResult result(PQgetResult(conn));
        // A null result ends the statement. endKeptPlan restores the session's planning when a
        // kept plan ran, and does nothing otherwise.
        if (!result) {
            db_->endKeptPlan();
            return true;
        }
        // Without a fetch the results are still read to the end and dropped, so the connection is
        // free for the next statement.
        if (!fetch) {
            continue;
        }
        fetch->collect(std::move(result));
    }
}

void Query::Fetch::collect(PgResult result) {
    switch (PQresultStatus(result.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            if (!store) {
                store = std::make_unique<ColumnStore>(result.get());
            }
            store->append(result.get());
            break;
        case PGRES_COMMAND_OK:
            noRows = true;
            break;
        default:
            // The first failure is kept and later ones are dropped. Rows stored before it stay,
            // but install gives the failure priority.
            if (!failure) {
                failure = std::move(result);
            }
            break;
    }
}

void Query::open(Rows rows) {
    // An open query is left as it is: new parameters take effect only after close. beforeOpen runs
    // before anything is sent, so an Abort there leaves the query closed.
    if (active_) {
        return;
    }
    cancel();
    if (beforeOpen) {
        beforeOpen(*this);
    }
    Fetch fetch;
    send(true, &fetch);
    // Waits for all rows. The fetch is local, so a throw from reading or from install drops
    // whatever was read.
    readResults(&fetch, true);
    install(fetch, rows);
}

void Query::openAsync() {
    // An opening that is still reading is left alone, so a second call does not restart it.
    if (active_ || (fetch_ && !fetch_->complete)) {
        return;
    }
    // Rows read whole for another statement and not yet taken belong to an opening that is over.
    cancel();
    if (beforeOpen) {
        beforeOpen(*this);
    }
    auto fetch = std::make_unique<Fetch>();
    // The serial lets queued steps tell this opening from a later one.
    fetch->serial = ++fetchSerial_;
    send(true, fetch.get());
    fetch_ = std::move(fetch);
    // Watches the connection's socket; each readable event pulls what has arrived.
    fetch_->notifier.reset(new QSocketNotifier(PQsocket(db_->handle()), QSocketNotifier::Read));
    connect(fetch_->notifier.get(), &QSocketNotifier::activated, this, &Query::readAvailable);
    // Marks this query as the one whose rows are still arriving on the connection.
    db_->fetching_ = this;
    if (fetch_->failure) {
        // Refused before anything was sent: no socket event will announce it.
        QMetaObject::invokeMethod(this, &Query::readAvailable, Qt::QueuedConnection);
    }
}

int Query::rowsFetched() const {
    return fetch_ && fetch_->store ? fetch_->store->rows() : 0;
}

void Query::readAvailable() {
    if (!fetch_ || fetch_->complete) {
        return;
    }
    // A socket event runs outside every handler's guard: nothing may escape it to the event loop.
    try {
        readSlices();
    } catch (...) {
        // abandonFetch marks the fetch complete, so finishAsync goes on to report the error
        // through fetchFailed.
        abandonFetch(std::current_exception());
        finishAsync();
    }
}

// Drops the partial rows and keeps the error for finishAsync. The statement's remaining results
// are discarded only while this query still holds the connection.
void Query::abandonFetch(std::exception_ptr failure) {
    fetch_->notifier.reset();
    fetch_->complete = true;
    fetch_->store.reset();
    fetch_->error = failure;
    if (db_->fetching_ == this) {
        db_->fetching_ = nullptr;
        db_->discardPending();
    }
}

void Query::readSlices() {
    // libpq reads a few KB per call: while rows keep coming, reading on within one wake-up of the
    // event loop saves a round of it per few KB; after a slice the loop runs, so the window still
    // repaints and a cancel is heard.
    constexpr qint64 kSliceNs = 5'000'000;
    QElapsedTimer slice;
    slice.start();
    const int before = rowsFetched();
    // Each round reads what is at hand. The loop stops when a round brings no new row or when the
    // 5 ms slice is spent, and progress is signalled once per wake-up, only when rows grew.
    for (int read = before;;) {
        if (readResults(fetch_.get(), false)) {
            fetch_->complete = true;
            fetch_->notifier.reset();
            finishAsync();
            return;
        }
        const int now = rowsFetched();
        if (now == read || slice.nsecsElapsed() >= kSliceNs) {
            break;
        }
        read = now;
    }
    if (rowsFetched() != before) {
        emit fetchProgress(rowsFetched());
    }
}

// Reads the rest of this opening's rows at once, waiting for them, so that the connection is free.
// install is deferred to the event loop.
void Query::drainFetch() {
    if (!fetch_ || fetch_->complete) {
        return;
    }
    fetch_->notifier.reset();
    // fetching_ is cleared before reading. On failure it is set back so that abandonFetch discards
    // the rest of the statement.
    db_->fetching_ = nullptr;
    fetch_->complete = true;
    try {
        readResults(fetch_.get(), true);
    } catch (...) {
        // The statement that waited goes on; this opening reports what stopped it.
        db_->fetching_ = this;
        abandonFetch(std::current_exception());
    }
    // The opening's events run from the event loop, not inside the statement that waited; a later
    // opening of this query is none of this step's business.
    QMetaObject::invokeMethod(
        this,
        [this, serial = fetch_->serial] {
            // The serial check keeps this queued step from finishing a later opening started in
            // the meantime.
            if (fetch_ && fetch_->serial == serial) {
                finishAsync();
            }
        },
        Qt::QueuedConnection);
}

void Query::finishAsync() {
    if (!fetch_ || !fetch_->complete) {
        return;
    }
    // The fetch leaves fetch_ before install, so a handler that opens the query again starts a
    // fresh fetch. Errors from reading or from install go to fetchFailed, and are dropped when
    // none is set.
    const std::unique_ptr<Fetch> fetch = std::move(fetch_);
    if (db_->fetching_ == this) {
        db_->fetching_ = nullptr;
    }
    try {
        if (fetch->error) {
            std::rethrow_exception(fetch->error);
        }
        install(*fetch, Rows::Any);
    } catch (...) {
        if (fetchFailed) {
            fetchFailed(std::current_exception());
        }
    }
}

void Query::cancel() {
    if (!fetch_) {
        return;
    }
    // A fetch already read whole only needs dropping. One still reading also has its partial rows
    // freed and its statement's results discarded.
    const std::unique_ptr<Fetch> fetch = std::move(fetch_);
    fetch->notifier.reset();
    if (db_->fetching_ != this) {
        return;  // read whole already
    }
    db_->fetching_ = nullptr;
    fetch->store.reset();
    db_->discardPending();
}

// Makes the rows read the query's rows, or throws what the server answered.
void Query::install(Fetch& fetch, Rows rows) {
    if (fetch.failure || !fetch.store) {
        // A command result with no rows and no failure means a statement without rows was opened.
        // Otherwise failed() throws: ConnectionLost when the connection broke, else the server's
        // error.
        if (!fetch.failure && fetch.noRows) {
            throw Error(
                QStringLiteral("A instrução não retorna registros: use a execução em vez da abertura."));
        }
        db_->failed(fetch.failure.get(), Database::Statement::Read);
    }
    const int count = fetch.store->rows();
    // AtMostOne accepts 0 or 1 rows and ExactlyOne accepts 1. A result of 2 rows throws here, and
    // the query stays closed because nothing is installed yet.
    if ((rows == Rows::ExactlyOne && count != 1) || (rows == Rows::AtMostOne && count > 1)) {
        throw RowCountError(QStringLiteral("A consulta deveria retornar %1 registro, mas retornou %2.")
                                .arg(rows == Rows::ExactlyOne ? QStringLiteral("exatamente um")
                                                              : QStringLiteral("no máximo um"))
                                .arg(count));
    }
    // Shaping runs on the store before the Result is built, so the Result's column types come from
    // the shaped store.
    shape(*fetch.store);
    result_ = std::make_unique<Result>(std::move(fetch.store));
    active_ = true;
    // The cursor starts on row 0 with bof true. An empty result leaves row -1 with eof true, and
    // no scroll event fires.
    bof_ = true;
    eof_ = result_->rows() == 0;
    row_ = result_->rows() > 0 ? 0 : -1;
    emit opened();
    if (afterOpen) {
        afterOpen(*this);
    }
    if (row_ >= 0) {
        emit currentRowChanged(row_);
        if (afterScroll) {
            afterScroll(*this);
        }
    }
}

void Query::shape(ColumnStore& store) const {
    // A shaping field missing from the result throws logic_error, not a user-facing Error.
    // Counting runs before ordering, so the ordering can use the counted column.
    const auto column = [&store](const QString& name) {
        for (int c = 0; c < store.columns(); ++c) {
            if (store.name(c).compare(name, Qt::CaseInsensitive) == 0) {
                return c;
            }
        }
        throw std::logic_error("Query: the result has no field " + name.toStdString() + " to shape it by");
    };
    if (!shaping_.countInto.isEmpty()) {
        store.countPerValue(column(shaping_.countInto), column(shaping_.countOf));
    }
    if (!shaping_.orderBy.isEmpty()) {
        std::vector<int> columns;
        for (const QString& name : shaping_.orderBy) {
            columns.push_back(column(name));
        }
        store.orderBy(columns);
    }
}

qint64 Query::execSql() {
    send(false, nullptr);
    PgResult last;
    PgResult failure;
    // Reads the results until the last one. The first failure wins; otherwise the last success
    // supplies the count.
    while (PgResult result{PQgetResult(db_->handle())}) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (!failure) {
                failure = std::move(result);
            }
        } else {
            last = std::move(result);
        }
    }
    if (failure || !last) {
        db_->failed(failure.get(), Database::Statement::Write);
    }
    qint64 affected = 0;
    const char* tuples = PQcmdTuples(last.get());
    // PQcmdTuples gives empty text for a command that counts no rows; from_chars then fails and
    // leaves 0.
    std::from_chars(tuples, tuples + std::strlen(tuples), affected);
    return affected;
}

void Query::close() {
    // Cancelling before the active check stops a pending asynchronous opening even while nothing
    // is open.
    cancel();
    if (!active_) {
        return;
    }
    result_.reset();
    active_ = false;
    row_ = -1;
    bof_ = true;
    eof_ = true;
    emit closed();
    if (afterClose) {
        afterClose(*this);
    }
}

int Query::recordCount() const {
    return active_ ? result_->rows() : 0;
}

void Query::first() {
    if (!active_) {
        notOpen();
    }
    // On an empty result there is no row to move to, and both bof and eof end true.
    if (result_->rows() > 0) {
        scrollTo(0);
    }
    bof_ = true;
    eof_ = result_->rows() == 0;
}

void Query::next() {
    if (!active_) {
        notOpen();
    }
    // At the last row the cursor stays and eof is set, so a loop of next() while eof is false
    // visits each row once.
    if (row_ + 1 < result_->rows()) {
        scrollTo(row_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    if (!active_) {
        notOpen();
    }
    if (row_ > 0) {
        scrollTo(row_ - 1);
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::last() {
    if (!active_) {
        notOpen();
    }
    if (result_->rows() > 0) {
        scrollTo(result_->rows() - 1);
    }
    eof_ = true;
    bof_ = result_->rows() == 0;
}

void Query::moveTo(int row) {
    if (!active_) {
        notOpen();
    }
    if (result_->rows() == 0) {
        return;
    }
    // Out-of-range rows are clamped, and the matching flag is set. On 10 rows, moveTo(-5) goes to
    // row 0 with bof true, and moveTo(12) goes to row 9 with eof true.
    const int target = std::clamp(row, 0, result_->rows() - 1);
    scrollTo(target);
    bof_ = row < 0;
    eof_ = row >= result_->rows();
}

void Query::scrollTo(int row) {
    // Signals fire only when the row actually changes.
    if (row == row_) {
        return;
    }
    row_ = row;
    emit currentRowChanged(row_);
    if (afterScroll) {
        afterScroll(*this);
    }
}

int Query::fieldCount() const {
    return active_ ? result_->columns() : 0;
}

int Query::fieldIndex(const QString& name) const {
    if (!active_) {
        return -1;
    }
    for (int c = 0; c < result_->columns(); ++c) {
        if (result_->store->name(c).compare(name, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

const QString& Query::fieldName(int column) const {
    // Row 0 with checkRow false checks the column only, so this works on an empty result.
    checkCell(0, column, false);
    return result_->store->name(column);
}

FieldType Query::fieldType(int column) const {
    checkCell(0, column, false);
    return result_->types[size_t(column)];
}

Field Query::fieldByName(const QString& name) {
    if (!active_) {
        notOpen();
    }
    const int column = fieldIndex(name);
    if (column < 0) {
        throw Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(name));
    }
    return Field(*this, column);
}

void Query::checkCell(int row, int column, bool checkRow) const {
    if (!active_) {
        notOpen();
    }
    if (column < 0 || column >= result_->columns()) {
        throw Error(QStringLiteral("Coluna %1 inexistente na consulta.").arg(column));
    }
    if (checkRow && (row < 0 || row >= result_->rows())) {
        throw Error(QStringLiteral("Registro %1 inexistente na consulta.").arg(row));
    }
}

bool Query::isNull(int row, int column) const {
    checkCell(row, column, true);
    // An edit wins over the stored cell, so an edited null reads as null even where the server
    // sent a value.
    if (const Variant* v = result_->edited(row, column)) {
        return v->isEmptyOrNull();
    }
    return result_->store->isNull(row, column);
}

Variant Query::value(int row, int column) const {
    checkCell(row, column, true);
    if (const Variant* v = result_->edited(row, column)) {
        return *v;
    }
    return result_->store->value(row, column);
}

QString Query::text(int row, int column) const {
    checkCell(row, column, true);
    if (const Variant* v = result_->edited(row, column)) {
        // Edited DateTime values are formatted like stored ones. Stored booleans show as True or
        // False, and other stored cells show the server's own text.
        return v->kind() == Variant::Kind::DateTime ? displayText(v->toDateTime()) : v->toString();
    }
    if (result_->store->isNull(row, column)) {
        return {};
    }
    switch (result_->types[size_t(column)]) {
        case FieldType::DateTime:
            return displayText(result_->store->value(row, column).toDateTime());
        case FieldType::Boolean:
            return result_->store->value(row, column).toBool() ? QStringLiteral("True")
                                                               : QStringLiteral("False");
        default:
            return result_->store->serverText(row, column);
    }
}

const char* Query::rawText(int row, int column) const {
    checkCell(row, column, true);
    // Null and edited cells give nullptr, so raw bytes always come from what the server sent.
    return result_->stored(row, column) ? result_->store->text(row, column) : nullptr;
}

bool Query::storedNumber(int row, int column, double& out) const {
    checkCell(row, column, true);
    // These accessors answer only for unedited, non-null cells the store can read as asked. On
    // false the caller has to use value().
    return result_->stored(row, column) && result_->store->number(row, column, out);
}

bool Query::storedInteger(int row, int column, qint64& out) const {
    checkCell(row, column, true);
    return result_->stored(row, column) && result_->store->integer(row, column, out);
}

bool Query::storedDateKey(int row, int column, qint64& out) const {
    checkCell(row, column, true);
    return result_->stored(row, column) && result_->store->dateKey(row, column, out);
}

void Query::setValue(int row, int column, const Variant& v) {
    checkCell(row, column, true);
    // A new edit replaces any earlier one for the same cell. Storing a null Variant makes the cell
    // read as null.
    result_->edits[size_t(column)][row] = v;
    emit valueChanged(row, column);
}

void Query::discardEdits() {
    if (!active_) {
        return;
    }
    for (int c = 0; c < result_->columns(); ++c) {
        // The edits are moved out and the map is cleared before signalling, so slots that read a
        // cell see its stored value.
        auto edits = std::move(result_->edits[size_t(c)]);
        result_->edits[size_t(c)].clear();
        for (const auto& [row, value] : edits) {
            emit valueChanged(row, c);
        }
    }
}

QString Query::displayFormat(int column) const {
    // fieldName checks the column first, so a closed query or a bad column throws before any
    // lookup.
    const QString& name = fieldName(column);
    for (const auto& [field, format] : displayFormats_) {
        if (field.compare(name, Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return {};
}

void Query::setDisplayFormat(const QString& fieldName, const QString& format) {
    for (auto& [field, current] : displayFormats_) {
        // Names compare without regard to case. Setting a field that already has a format replaces
        // the format and keeps the first spelling of the name.
        if (field.compare(fieldName, Qt::CaseInsensitive) == 0) {
            current = format;
            return;
        }
    }
    displayFormats_.emplace_back(fieldName, format);
}

}  // namespace qe
