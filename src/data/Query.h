#pragma once

#include "data/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

struct pg_result;
typedef struct pg_result PGresult;

namespace qe {

class ColumnStore;
class Database;
class Query;

// How many rows a caller requires of a query.
enum class Rows { Any, AtMostOne, ExactlyOne };

// How a parameter travels to the server.
enum class ParamType { Unknown, Integer, Float, Date, DateTime, Text };

// Kind of a result column.
enum class FieldType { Unknown, Integer, Float, Text, DateTime, Boolean };

// A named parameter of a query: a colon and a name in the SQL text. Every occurrence of a name
// (compared without regard to case) takes the same value.
class Param {
public:
    explicit Param(const QString& name) : name_(name) {}
    const QString& name() const { return name_; }
    ParamType type() const { return type_; }
    const Variant& value() const { return value_; }
    bool isBound() const { return type_ != ParamType::Unknown; }
    bool isNull() const { return value_.isEmptyOrNull(); }

    void setAsFloat(double v);
    // A whole number that travels as setAsFloat's do (taking the type of what it meets), digit for
    // digit at any size: a double holds codes exactly only up to 2^53.
    void setAsNumber(qint64 v);
    void setAsInteger(qint64 v);
    void setAsDate(const QDate& v);  // a date without time
    void setAsDateTime(const QDateTime& v);
    void setAsString(const QString& v);
    // Binds SQL NULL of the given type.
    void setNull(ParamType type);
    // Binds a variant by its kind (numbers, dates, texts; Empty and Null give NULL).
    void setValue(const Variant& v);

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    Variant value_;
};

// A column of the current row of a query, or of a given row.
class Field {
public:
    Field(Query& query, int column, int row = -1) : query_(&query), column_(column), row_(row) {}
    const QString& name() const;
    int index() const { return column_; }
    FieldType type() const;

    bool isNull() const;
    // Integer columns read as 16-bit (smallint) or 32-bit integers, as 64-bit ones only beyond
    // 32 bits; numeric and floating columns as doubles; NULL (and an empty query) as Null.
    Variant value() const;
    // Text as the user reads it: numbers as the server wrote them, dates "dd/mm/yyyy" with
    // " hh:mm:ss" when the time is not midnight; "" for NULL.
    QString asString() const;
    qint64 asInteger() const;      // NULL reads 0
    double asFloat() const;        // NULL reads 0
    QDateTime asDateTime() const;  // NULL reads an invalid date-time
    // Edits the row in memory only (a cached update); nothing ever reaches the server.
    void setValue(const Variant& v);

    // Display format of the column ("" none), e.g. ",0.000"; kept by the query across openings.
    QString displayFormat() const;
    void setDisplayFormat(const QString& format);

private:
    Query* query_;
    int column_;
    int row_;
};

// A statement with named parameters on a Database, holding its result rows in a store of its own
// (read as they arrive, column by column and typed) with a cursor and in-memory edits.
//
// SQL conventions: ":name" is a parameter, "::" a literal colon; comments are scanned like the
// rest, text inside single quotes is not.
//
// Events (run by the query itself, in the screen's handlers; they may throw):
//   beforeOpen  - before the statement is sent; an exception keeps the query closed;
//   afterOpen   - after the rows arrived; then afterScroll when there is a row;
//   afterScroll - after the cursor moved to another row;
//   afterClose  - after an open query was closed.
// Signals are for passive observers (grids): they never throw.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(Database& db, QObject* parent = nullptr);
    ~Query() override;

    Database& database() const { return *db_; }

    // Changing the text closes the query and re-reads the parameter list; parameters that keep
    // their name keep their value.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);  // split at line breaks
    QString sqlText() const;               // lines joined by "\n"

    // A statement run often with the same text, whose best plan does not depend on the values (a
    // lookup by key), may keep its plan for the session: the server then plans it once per
    // connection instead of on every run.
    void setKeepPlan(bool keep) { keepPlan_ = keep; }
    bool keepPlan() const { return keepPlan_; }

    // Work the workstation does on the whole result, in place of the server, before the query
    // opens (so that the server streams rows as it finds them): the rows put in the order of the
    // fields `orderBy` (numbers and dates, ascending, NULLs last, as ORDER BY), and the whole-number
    // field `countInto` filled with how many rows share the row's value of `countOf`, as
    // COUNT(countOf) OVER (PARTITION BY countOf). Kept until changed; a field named that the
    // result lacks is a fault of the caller (std::logic_error).
    struct Shaping {
        QStringList orderBy;
        QString countInto;
        QString countOf;
    };
    void setShaping(Shaping shaping) { shaping_ = std::move(shaping); }
    const Shaping& shaping() const { return shaping_; }

    std::vector<Param>& params() { return params_; }
    const std::vector<Param>& params() const { return params_; }
    // Throws qe::Error when the query has no such parameter.
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    // Does nothing when already open. Every parameter must have been given a value (even a null
    // one); otherwise qe::Error. A result with another number of rows than `rows` requires leaves
    // the query closed and throws RowCountError.
    void open(Rows rows = Rows::Any);
    // Sends the statement and returns at once: the rows are read as they arrive, on the event loop,
    // while the query stays closed; then it opens as open() does (its events run then). What the
    // server answers instead goes to fetchFailed. beforeOpen runs here, before anything is sent.
    // Another statement on the database first waits for the rows still to come.
    void openAsync();
    bool fetching() const { return fetch_ != nullptr; }
    int rowsFetched() const;
    // Stops the statement on the server and drops what was read: the query stays closed and
    // nothing is reported. Does nothing when no statement is fetching.
    void cancel();
    // A failure of an asynchronous opening (the server's error, a lost connection, an exception of
    // the "after open" events); without it, the failure is dropped.
    std::function<void(std::exception_ptr)> fetchFailed;

    // Runs a statement that returns no rows; returns the number of rows it affected.
    qint64 execSql();
    // Also cancels a statement still fetching.
    void close();
    bool active() const { return active_; }

    // Cursor.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const { return row_; }  // 0-based; -1 when closed or empty
    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);

    // Columns.
    int fieldCount() const;
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    const QString& fieldName(int column) const;
    FieldType fieldType(int column) const;
    Field field(int column) { return Field(*this, column); }
    Field fieldByName(const QString& name);  // current row; throws qe::Error when absent

    // Rows in place, without moving the cursor (grids read and edit through these).
    bool isNull(int row, int column) const;
    Variant value(int row, int column) const;
    QString text(int row, int column) const;  // as Field::asString
    // Cells as stored, for readers that go over a whole column at once: false (nullptr) when the
    // cell is NULL, was edited in memory or is of another kind (read those through value()).
    // The bytes of a text cell (UTF-8), valid while the query stays open.
    const char* rawText(int row, int column) const;
    // A number cell (whole numbers too).
    bool storedNumber(int row, int column, double& out) const;
    bool storedInteger(int row, int column, qint64& out) const;
    // A date cell without time zone, as wall-clock milliseconds from Julian day 0.
    bool storedDateKey(int row, int column, qint64& out) const;
    void setValue(int row, int column, const Variant& v);
    // Clears every in-memory edit.
    void discardEdits();

    QString displayFormat(int column) const;
    void setDisplayFormat(const QString& fieldName, const QString& format);

    std::function<void(Query&)> beforeOpen;
    std::function<void(Query&)> afterOpen;
    std::function<void(Query&)> afterScroll;
    std::function<void(Query&)> afterClose;

signals:
    void opened();
    void closed();
    void currentRowChanged(int row);
    void valueChanged(int row, int column);
    // Rows read so far by an asynchronous opening, now and then while they arrive.
    void fetchProgress(int rows);

private:
    friend class Database;
    struct Result;
    struct Fetch;
    void reparseParams();
    void scrollTo(int row);
    // Sends the statement; reading rows (a fetch) in single-row mode, else whole.
    void send(bool singleRow, Fetch* fetch);
    bool readResults(Fetch* fetch, bool wait);
    void install(Fetch& fetch, Rows rows);
    void shape(ColumnStore& store) const;
    void readAvailable();
    void readSlices();
    // The reading stopped on the workstation's side: the connection is freed and the opening will
    // report `failure`.
    void abandonFetch(std::exception_ptr failure);
    // Reads the rest of a fetching statement, waiting, so that the connection can take another.
    void drainFetch();
    void finishAsync();
    void checkCell(int row, int column, bool checkRow) const;

    Database* db_;
    QStringList sql_;
    std::vector<Param> params_;
    QString serverText_;
    std::unique_ptr<Result> result_;
    std::unique_ptr<Fetch> fetch_;
    quint64 fetchSerial_ = 0;
    Shaping shaping_;
    bool keepPlan_ = false;
    bool active_ = false;
    int row_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    std::vector<std::pair<QString, QString>> displayFormats_;
};

}  // namespace qe
