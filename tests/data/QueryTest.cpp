/*
 * Exercises Query against a live server through the ServerTest fixture, whose db() connection
 * carries the queries under test and whose scratch() session is a second one that sees only
 * committed data. Cases cover how columns map to field types and value kinds, workstation-side
 * sorting and counting checked against the server's own window count, the order of cursor events,
 * edits kept only in memory, parameter binding, dates at a skipped local midnight, text changes,
 * closing all datasets, transactions, server errors, kept plans and lost or released connections.
 * Each case builds its Query on db() and checks values read back, often against what the server
 * itself computes.
 */
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "support/ScopedTimeZone.h"

#include <QSignalSpy>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qe {
namespace {

using QueryTest = test::ServerTest;

// Each column is cast to a server type and checked for its FieldType, its Variant kind and its
// grid text; names are looked up in upper case in the table and lower case below, so both
// spellings must find the field.
TEST_F(QueryTest, ColumnsReadByKindWithNulls) {
    Query q(db());
    q.setSqlText(R"(
        select CAST(1 AS smallint) a, CAST(2 AS integer) b, CAST(3000000000 AS bigint) c,
               CAST(2.5 AS numeric) d, CAST(1e20 AS float8) e, 'ação' f,
               CAST('2026-12-16 08:30:05' AS timestamp) g, CAST('2026-12-16' AS date) h, true i,
               CAST(NULL AS integer) j, CAST(NULL AS timestamp) k,
               CAST('2026-01-02 03:04:05+00' AS timestamptz) l)");
    q.open();
    // Twelve columns but eleven table rows: column l, a timestamptz, is checked apart by
    // converting to UTC, so the result does not hang on the workstation's zone.
    ASSERT_EQ(q.fieldCount(), 12);
    struct Expected {
        const char* name;
        FieldType type;
        Variant::Kind kind;
        QString text;
    };
    const Expected expected[] = {
        {"A", FieldType::Integer, Variant::Kind::Int16, "1"},
        {"B", FieldType::Integer, Variant::Kind::Int32, "2"},
        {"C", FieldType::Integer, Variant::Kind::Int64, "3000000000"},
        {"D", FieldType::Float, Variant::Kind::Double, "2.5"},
        {"E", FieldType::Float, Variant::Kind::Double, "1e+20"},
        {"F", FieldType::Text, Variant::Kind::Text, "ação"},
        {"G", FieldType::DateTime, Variant::Kind::DateTime, "16/12/2026 08:30:05"},
        {"H", FieldType::DateTime, Variant::Kind::DateTime, "16/12/2026"},
        {"I", FieldType::Boolean, Variant::Kind::Boolean, "True"},
        {"J", FieldType::Integer, Variant::Kind::Null, ""},
        {"K", FieldType::DateTime, Variant::Kind::Null, ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Field f = q.fieldByName(e.name);
        EXPECT_EQ(f.type(), e.type);
        EXPECT_EQ(f.value().kind(), e.kind);
        EXPECT_EQ(f.asString(), e.text);
        EXPECT_EQ(f.isNull(), e.kind == Variant::Kind::Null);
    }
    EXPECT_EQ(q.fieldByName("c").asInteger(), 3000000000LL);
    EXPECT_DOUBLE_EQ(q.fieldByName("d").asFloat(), 2.5);
    // Typed reads of a NULL give defaults rather than throwing: asInteger gives 0 and asDateTime
    // an invalid date-time.
    EXPECT_EQ(q.fieldByName("j").asInteger(), 0);
    EXPECT_FALSE(q.fieldByName("k").asDateTime().isValid());
    EXPECT_EQ(q.fieldByName("l").asDateTime().toUTC(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_THROW(q.fieldByName("nao_existe"), Error);
}

// The workstation sort and count must match row by row what the server gives with ORDER BY and
// COUNT OVER PARTITION BY on the same rows, which come in descending id order so that nothing is
// sorted by chance.
TEST_F(QueryTest, ShapingOnTheWorkstationGivesWhatTheServerGives) {
    // Rows with ties, NULL keys, a decimal and a date key, and box numbers that repeat or are NULL,
    // in an order unlike the sorted one.
    const QString rows = QStringLiteral(R"(
        SELECT g AS id, CAST(NULLIF(g % 4, 3) AS bigint) AS produto,
               CAST(NULLIF(g % 5, 0) * 1.25 AS numeric) AS peso,
               CASE WHEN g % 7 = 0 THEN NULL
                    ELSE CAST('2026-12-01' AS timestamp) + (g % 3) * interval '1 hour' END AS producao,
               CASE WHEN g % 6 = 0 THEN NULL ELSE 'CX' || (g % 9) END AS caixa,
               CAST(NULLIF(g % 8, 1) AS bigint) AS pallet
          FROM generate_series(60, 1, -1) g)");
    struct Case {
        const char* name;
        QStringList orderBy;  // as the server's ORDER BY
        QString countOf;
        QString partition;  // the server's PARTITION BY
    };
    const Case cases[] = {
        {"whole number, then date", {"PRODUTO", "PRODUCAO"}, "CAIXA", "CAIXA COLLATE \"C\""},
        {"decimal", {"PESO"}, "PALLET", "PALLET"},
        {"date alone", {"PRODUCAO"}, "CAIXA", "CAIXA COLLATE \"C\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Query server(db());
        // COUNT of a NULL value counts nothing, so every row whose CAIXA or PALLET is NULL gets 0
        // here; the shaped column must therefore be filled with 0 too, never left NULL, as checked
        // below.
        server.setSqlText(
            QStringLiteral(
                "SELECT r.*, COUNT(%1) OVER (PARTITION BY %2) AS quantos FROM (%3) r ORDER BY %4, id")
                .arg(c.countOf, c.partition, rows, c.orderBy.join(u',')));
        server.open();
        Query shaped(db());
        // QUANTOS starts as a NULL bigint so the column exists for the shaping to fill in.
        shaped.setSqlText(
            QStringLiteral("SELECT r.*, CAST(NULL AS bigint) AS quantos FROM (%1) r").arg(rows));
        // The shaping names the sort keys, the column to write and the column to count; it takes
        // effect in open, where the assertions after it look for its result.
        shaped.setShaping({c.orderBy, QStringLiteral("QUANTOS"), c.countOf});
        shaped.open();
        ASSERT_EQ(shaped.recordCount(), server.recordCount());
        // The same order keys row by row; rows that tie may come in any order, so each row's id is
        // checked against its own count instead.
        std::map<QString, QString> countById;
        // Column 0 is id, from r.*, so the map ties each id to the server's count whatever order
        // ties were broken in.
        for (int row = 0; row < server.recordCount(); ++row)
            countById[server.text(row, 0)] = server.text(row, server.fieldIndex("QUANTOS"));
        for (int row = 0; row < shaped.recordCount(); ++row) {
            for (const QString& key : c.orderBy) {
                EXPECT_EQ(shaped.text(row, shaped.fieldIndex(key)), server.text(row, server.fieldIndex(key)))
                    << key.toStdString() << " row " << row;
            }
            EXPECT_EQ(shaped.text(row, shaped.fieldIndex("QUANTOS")), countById[shaped.text(row, 0)]) << row;
            EXPECT_FALSE(shaped.isNull(row, shaped.fieldIndex("QUANTOS")));
        }
    }

    // A text key is refused: its order is the server collation's.
    Query texts(db());
    texts.setSqlText(QStringLiteral("SELECT 'b' AS t UNION ALL SELECT 'a'"));
    // The text key is refused by open, not by setShaping, and the query is left closed.
    texts.setShaping({{QStringLiteral("T")}, {}, {}});
    EXPECT_THROW(texts.open(), std::invalid_argument);
    EXPECT_FALSE(texts.active());
}

// Expected trace: open gives scroll 1, two next give 2 and 3, the third next hits eof, prior gives
// 2, first gives 1, prior hits bof, last gives 3, moveTo(1) gives 2, and only the first close
// fires afterClose.
TEST_F(QueryTest, CursorMovesRunAfterScrollOnlyOnARowChange) {
    Query q(db());
    q.setSqlText("select g from generate_series(1, 3) g order by g");
    std::vector<std::string> events;
    q.beforeOpen = [&](Query&) { events.push_back("beforeOpen"); };
    q.afterOpen = [&](Query&) { events.push_back("afterOpen"); };
    q.afterScroll = [&](Query& s) {
        events.push_back("scroll " + s.fieldByName("g").asString().toStdString());
    };
    q.afterClose = [&](Query&) { events.push_back("afterClose"); };

    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    q.next();
    q.next();
    q.next();  // past the last row: eof, no move
    EXPECT_TRUE(q.eof());
    // recNo is zero based, so staying on the third row keeps it at 2.
    EXPECT_EQ(q.recNo(), 2);
    q.prior();
    q.first();
    q.prior();  // before the first row: bof, no move
    EXPECT_TRUE(q.bof());
    q.last();
    q.moveTo(1);
    q.close();
    q.close();

    const std::vector<std::string> want = {"beforeOpen", "afterOpen", "scroll 1", "scroll 2", "scroll 3",
                                           "scroll 2",   "scroll 1",  "scroll 3", "scroll 2", "afterClose"};
    EXPECT_EQ(events, want);
    // Once closed, moving or looking up a field throws Error.
    EXPECT_THROW(q.next(), Error);
    EXPECT_THROW(q.fieldByName("g"), Error);
}

// An empty result is still active, with bof and eof both true and recNo -1; fieldByName returns a
// null field with empty text instead of throwing, and next fires no afterScroll.
TEST_F(QueryTest, EmptyResultOpensWithoutScroll) {
    Query q(db());
    q.setSqlText("select 1 a where false");
    int scrolls = 0;
    q.afterScroll = [&](Query&) { ++scrolls; };
    q.open();
    EXPECT_TRUE(q.active());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof() && q.bof());
    EXPECT_EQ(q.recNo(), -1);
    EXPECT_TRUE(q.fieldByName("a").isNull());
    EXPECT_EQ(q.fieldByName("a").asString(), "");
    q.next();
    EXPECT_EQ(scrolls, 0);
}

// Abort thrown from beforeOpen leaves open, skips afterOpen and keeps the query closed; the same
// query opens normally once the handler lets it.
TEST_F(QueryTest, AbortInBeforeOpenKeepsTheQueryClosed) {
    Query q(db());
    q.setSqlText("select 1 a");
    bool refuse = true;
    int afterOpens = 0;
    q.beforeOpen = [&](Query&) {
        if (refuse) {
            throw Abort();
        }
    };
    q.afterOpen = [&](Query&) { ++afterOpens; };
    EXPECT_THROW(q.open(), Abort);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(afterOpens, 0);
    refuse = false;
    q.open();
    EXPECT_TRUE(q.active());
    EXPECT_EQ(afterOpens, 1);
}

// Edits change only the fetched rows: each emits valueChanged, the table in the database keeps its
// values, discardEdits brings back the fetched ones and a reopen fetches afresh.
TEST_F(QueryTest, EditsStayInMemory) {
    scratch().exec(
        R"(
            create table if not exists q_edits (id integer, nome text);
            truncate q_edits; insert into q_edits values (1, 'um'), (2, 'dois'))");
    Query q(db());
    q.setSqlText("select id, nome, false marcado from q_edits order by id");
    q.open();
    QSignalSpy changed(&q, &Query::valueChanged);
    q.setValue(1, 2, Variant::boolean(true));
    // fieldByName works on the current row, which after open is row 0, so this edits cell (0, 1),
    // as text(0, 1) shows below.
    q.fieldByName("nome").setValue(Variant::text("alterado"));
    q.setValue(1, 1, Variant::null());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(q.value(1, 2), Variant::boolean(true));
    EXPECT_EQ(q.value(0, 2), Variant::boolean(false));
    EXPECT_EQ(q.text(0, 1), "alterado");
    EXPECT_TRUE(q.isNull(1, 1));
    // Only rows 0 and 1 were fetched, so row 2 is out of range and throws Error.
    EXPECT_THROW(q.setValue(2, 0, Variant::int32(1)), Error);

    // Read through the scratch session, which still sees the original names.
    EXPECT_EQ(test::ServerTest::scratch().scalar("select string_agg(nome, ',' order by id) from q_edits"),
              "um,dois");
    q.discardEdits();
    EXPECT_EQ(q.text(0, 1), "um");
    // An edit still pending at close does not survive the reopen.
    q.setValue(0, 1, Variant::text("de novo"));
    q.close();
    q.open();
    EXPECT_EQ(q.text(0, 1), "um");
}

// Parameter names ignore case and every occurrence of a name is one Param; each case binds through
// a different setter and checks the row the server picks.
TEST_F(QueryTest, ParametersBindByNameOnceAndByKind) {
    scratch().exec(
        R"(
            create table if not exists q_params (n numeric, d date, t text);
            truncate q_params; insert into q_params values (5, '2026-02-01', 'x'), (2.5, '2026-01-02', '5'))");
    Query q(db());
    // One name written three times in two cases is one value.
    q.setSqlText(
        "select count(*) c from generate_series(1, 5) g where g >= :lim and g < :LIM + 2 and :Lim > 0");
    // With lim 2 the filter keeps g = 2 and 3 of 1 to 5, since 2 >= 2 and 3 < 4, so the count is
    // 2.
    ASSERT_EQ(q.params().size(), 1u);
    q.paramByName("lim").setAsInteger(2);
    q.open();
    EXPECT_EQ(q.fieldByName("c").asInteger(), 2);

    struct Case {
        const char* sql;
        std::function<void(Param&)> bind;
        const char* expected;
    };
    const Case cases[] = {
        {"select t from q_params where n = :p", [](Param& p) { p.setAsFloat(5.0); }, "x"},
        {"select t from q_params where n = :p", [](Param& p) { p.setAsFloat(2.5); }, "5"},
        // A key bound as a number reaches a whole-number column as digits, round millions too
        {"select CAST(CAST(:p AS bigint) AS text) t", [](Param& p) { p.setAsFloat(7300000.0); }, "7300000"},
        // and a whole number past 2^53 keeps its last digit
        {"select CAST(CAST(:p AS bigint) AS text) t", [](Param& p) { p.setAsNumber(9007199254740993); },
         "9007199254740993"},
        {"select CAST(CAST(:p AS numeric) AS text) t", [](Param& p) { p.setAsNumber(-999999999999999999); },
         "-999999999999999999"},
        {"select t from q_params where n = :p", [](Param& p) { p.setAsString("2.5"); }, "5"},
        {"select t from q_params where d = :p", [](Param& p) { p.setAsDate(QDate(2026, 2, 1)); }, "x"},
        {"select t from q_params where d < :p",
         [](Param& p) { p.setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1))); }, "5"},
        {"select t from q_params where t = :p", [](Param& p) { p.setValue(Variant::text("5")); }, "5"},
        {"select CAST(:p IS NULL AS text) t", [](Param& p) { p.setNull(ParamType::Integer); }, "true"},
        {"select CAST(:p AS text) t", [](Param& p) { p.setAsString("it's ; drop table q_params"); },
         "it's ; drop table q_params"},
    };
    // The same query is reused for each case; new text rebuilds its parameters, and "P" finds :p
    // regardless of case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        q.setSqlText(c.sql);
        c.bind(q.paramByName("P"));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("t").asString(), c.expected);
    }
}

// Dates travel as the server's wall clock: a midnight that the workstation's zone skipped (Brazil's
// clocks went from 00:00 to 01:00 on 2018-11-04) is still that date, read and bound.
TEST_F(QueryTest, DatesAtAMidnightTheLocalZoneSkippedReadAndBindAsWritten) {
    // The zone is set for this test's scope only, so the skipped midnight applies to the
    // workstation side.
    const test::ScopedTimeZone brazil("America/Sao_Paulo");
    Query q(db());
    q.setSqlText("select CAST(:d AS timestamp) d, CAST(CAST(:d AS timestamp) AS text) t");
    q.paramByName("d").setAsDate(QDate(2018, 11, 4));
    q.open();
    // The server text shows midnight of the bound day, not the 01:00 that the local zone would
    // turn it into.
    EXPECT_EQ(q.fieldByName("t").asString(), "2018-11-04 00:00:00");
    EXPECT_EQ(q.fieldByName("d").asString(), "04/11/2018");
    EXPECT_EQ(q.fieldByName("d").asDateTime().date(), QDate(2018, 11, 4));

    Query back(db());
    back.setSqlText("select CAST(CAST(:d AS timestamp) AS text) t");
    // Binding the date-time just read sends back the same wall-clock value.
    back.paramByName("d").setAsDateTime(q.fieldByName("d").asDateTime());
    back.open();
    EXPECT_EQ(back.fieldByName("t").asString(), "2018-11-04 00:00:00");
}

// New text closes the open query once; a name that stays (a written as A) keeps its value, b is
// dropped and c starts unbound, so open must fail before the server with an Error naming c. After
// c is 3 the sum is 1 * 10 + 3 = 13.
TEST_F(QueryTest, NewTextClosesAndKeepsValuesOfNamesThatStay) {
    Query q(db());
    q.setSqlText("select CAST(:a AS integer) + CAST(:b AS integer) s");
    q.paramByName("a").setAsInteger(1);
    q.paramByName("b").setAsInteger(2);
    q.open();
    int closes = 0;
    q.afterClose = [&](Query&) { ++closes; };

    q.setSqlText("select CAST(:A AS integer) * 10 + CAST(:c AS integer) s");
    EXPECT_FALSE(q.active());
    EXPECT_EQ(closes, 1);
    // A DatabaseError here would mean the statement reached the server; only a plain Error passes.
    try {
        q.open();
        FAIL() << "opened with a parameter never bound";
    } catch (const DatabaseError&) {
        FAIL() << "reached the server";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("\"c\"")) << e.message().toStdString();
    }
    EXPECT_FALSE(q.active());
    q.paramByName("c").setAsInteger(3);
    q.open();
    EXPECT_EQ(q.fieldByName("s").asInteger(), 13);
}

// Only a and c were opened, so closeDataSets fires afterClose twice; b, never opened, adds
// nothing.
TEST_F(QueryTest, CloseDataSetsClosesEveryOpenQuery) {
    Query a(db()), b(db()), c(db());
    int closes = 0;
    for (Query* q : {&a, &b, &c}) {
        q->setSqlText("select 1");
        q->afterClose = [&](Query&) { ++closes; };
    }
    a.open();
    c.open();
    db().closeDataSets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(c.active());
    EXPECT_EQ(closes, 2);
}

// Work done between startTransaction and commit stays invisible to the scratch session until the
// commit; a second startTransaction throws Error, and execSql returns the count of affected rows.
TEST_F(QueryTest, TransactionsCommitRollBackAndRefuseAnAbortedCommit) {
    scratch().exec("create table if not exists q_tx (id integer primary key); truncate q_tx");
    Query ins(db());
    ins.setSqlText("insert into q_tx values (:id)");
    auto insert = [&](int id) {
        ins.paramByName("id").setAsInteger(id);
        return ins.execSql();
    };
    auto count = [] { return test::ServerTest::scratch().scalar("select count(*) from q_tx"); };

    db().startTransaction();
    EXPECT_TRUE(db().inTransaction());
    insert(1);
    EXPECT_EQ(count(), "0");  // not visible to another session yet
    db().rollback();
    EXPECT_EQ(count(), "0");

    db().startTransaction();
    EXPECT_THROW(db().startTransaction(), Error);
    EXPECT_EQ(insert(1), 1);
    db().commit();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(), "1");

    // A failed statement dooms the transaction: its commit must not look like success.
    db().startTransaction();
    // Row 2 goes in, then id 1 breaks the primary key committed earlier and aborts the
    // transaction; the commit must then throw 25P02 and end it, so row 2 is gone and the count
    // stays 1, and a commit with nothing open throws Error.
    insert(2);
    EXPECT_THROW(insert(1), DatabaseError);
    try {
        db().commit();
        FAIL() << "commit of an aborted transaction reported success";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "25P02");
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(), "1");
    EXPECT_THROW(db().commit(), Error);
}

// DatabaseError carries the SQLSTATE and the server's primary message alone; after each failure
// the query is closed and the same object still runs new text.
TEST_F(QueryTest, ServerFailuresCarryPrimaryMessageAndSqlState) {
    scratch().exec(
        R"(
            create table if not exists q_err (id integer primary key); truncate q_err;
            insert into q_err values (1))");
    Query q(db());
    struct Case {
        const char* sql;
        bool open;
        const char* sqlState;
        const char* message;
    };
    const Case cases[] = {
        {"select * from nao_existe", true, "42P01", "relation \"nao_existe\" does not exist"},
        {"insert into q_err values (1)", false, "23505",
         "duplicate key value violates unique constraint \"q_err_pkey\""},
        {"select 1/0", true, "22012", "division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        q.setSqlText(c.sql);
        try {
            // Both arms are cast to void so the conditional can pick between open and execSql.
            c.open ? q.open() : void(q.execSql());
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.sqlState(), c.sqlState);
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(q.active());
    }
    // The same query works again afterwards.
    q.setSqlText("select count(*) n from q_err");
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 1);
}

// The session forces custom plans, yet the six runs are expected to make two prepared statements
// with six generic plans and no custom ones: the integer-bound text is shared, the text-bound one
// is its own, and the mode is back afterwards.
TEST_F(QueryTest, KeptPlansAreSharedByTextAndParameterTypesAndPlannedOnce) {
    // What the session holds of the kept statements, and its own plan choice.
    const auto session = [&](const QString& sql) {
        Query q(db());
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    };
    const QString statements = QStringLiteral(
        "select concat(count(*), ' ', sum(generic_plans), ' ', sum(custom_plans)) from "
        "pg_prepared_statements");
    // Passing false to set_config makes the setting last for the session rather than only the
    // transaction.
    session(QStringLiteral("select set_config('plan_cache_mode', 'force_custom_plan', false)"));

    // Given the same text bound as an integer by two queries and as a text by a third
    const QString text = QStringLiteral("select :v as v");
    Query first(db()), second(db()), asText(db());
    for (Query* q : {&first, &second, &asText}) {
        q->setSqlText(text);
        q->setKeepPlan(true);
    }
    first.paramByName(QStringLiteral("v")).setAsInteger(5);
    second.paramByName(QStringLiteral("v")).setAsInteger(6);
    asText.paramByName(QStringLiteral("v")).setAsString(QStringLiteral("seis"));
    // When each runs twice
    for (int run = 0; run < 2; ++run) {
        for (Query* q : {&first, &second, &asText}) {
            q->close();
            q->open();
        }
    }
    // Then the integer runs share one statement, the text runs have their own, every run used the
    // statement's one generic plan and each read its own value as its own kind
    EXPECT_EQ(session(statements), QStringLiteral("2 6 0"));
    EXPECT_EQ(first.field(0).value(), Variant::int32(5));
    EXPECT_EQ(second.field(0).value(), Variant::int32(6));
    EXPECT_EQ(asText.field(0).value(), Variant::text(QStringLiteral("seis")));
    EXPECT_EQ(session(QStringLiteral("show plan_cache_mode")), QStringLiteral("force_custom_plan"))
        << "the session's own choice comes back after each run";

    // A kept statement that fails, outside and inside a transaction, leaves the session as it was.
    Query failing(db());
    failing.setSqlText(QStringLiteral("select 1 / :v"));
    failing.setKeepPlan(true);
    failing.paramByName(QStringLiteral("v")).setAsInteger(0);
    EXPECT_THROW(failing.open(), DatabaseError);
    db().startTransaction();
    EXPECT_THROW(failing.open(), DatabaseError);
    db().rollback();
    failing.paramByName(QStringLiteral("v")).setAsInteger(1);
    failing.open();
    EXPECT_EQ(failing.field(0).asInteger(), 1);
    EXPECT_EQ(session(QStringLiteral("show plan_cache_mode")), QStringLiteral("force_custom_plan"));
}

// The scratch session ends db()'s backend by its PID, so the first open fails with DatabaseError
// while the following execSql is expected to reconnect.
TEST_F(QueryTest, LostConnectionIsADatabaseError) {
    const int pid = PQbackendPID(conn());
    scratch().exec("select pg_terminate_backend(" + std::to_string(pid) + ")");
    Query q(db());
    q.setSqlText("select 1");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.active());
    EXPECT_NO_THROW(q.execSql()) << "the next statement reconnects";
}

// After release there is no connection behind db(), and open fails with DatabaseError and leaves
// the query closed.
TEST_F(QueryTest, NoConnectionIsADatabaseError) {
    db().release();
    Query q(db());
    q.setSqlText("select 1");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.active());
}

}  // namespace
}  // namespace qe
