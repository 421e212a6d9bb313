// Asynchronous openings: rows arrive on the event loop, a cancel stops the server and leaves the
// query closed, failures arrive through fetchFailed, and other statements wait for the rows.
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"

#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

namespace qe {
namespace {

using QueryAsyncTest = test::ServerTest;

// Runs the event loop until the query leaves its fetching state (or a generous limit passes).
void waitForRows(Query& q) {
    QElapsedTimer limit;
    limit.start();
    while (q.fetching() && limit.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_FALSE(q.fetching());
}

TEST_F(QueryAsyncTest, RowsArriveWhileTheEventLoopRunsAndOpenAsOpenDoes) {
    // Given a statement that keeps the server busy before its rows come
    const QString sql =
        "select g, 'linha ' || g nome from generate_series(1, 50000) g, "
        "(select pg_sleep(0.3)) espera order by g";
    Query q(db());
    q.setSqlText(sql);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    QSignalSpy progress(&q, &Query::fetchProgress);
    std::vector<std::string> events;
    q.afterOpen = [&](Query& s) { events.push_back("afterOpen " + std::to_string(s.recordCount())); };
    q.afterScroll = [&](Query& s) {
        events.push_back("scroll " + s.fieldByName("g").asString().toStdString());
    };

    // When it opens asynchronously
    QElapsedTimer clock;
    clock.start();
    q.openAsync();
    EXPECT_LT(clock.elapsed(), 200);  // control came back before the server answered
    EXPECT_TRUE(q.fetching());
    EXPECT_FALSE(q.active());
    waitForRows(q);

    // Then the event loop ran meanwhile, progress was told, and the query opened whole
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(progress.isEmpty());
    ASSERT_TRUE(q.active());
    EXPECT_EQ(q.recordCount(), 50000);
    EXPECT_EQ(q.text(49999, 1), "linha 50000");
    EXPECT_EQ(events, (std::vector<std::string>{"afterOpen 50000", "scroll 1"}));
}

TEST_F(QueryAsyncTest, ACancelReturnsAtOnceWritesNothingAndLeavesTheQueryClosed) {
    scratch().exec("create table if not exists q_async (id integer); truncate q_async");
    Query q(db());
    q.setSqlText("with w as (insert into q_async values (1) returning id) select id, pg_sleep(30) from w");
    bool failed = false;
    q.fetchFailed = [&](std::exception_ptr) { failed = true; };
    q.openAsync();
    QTest::qWait(200);  // the server is asleep inside the statement

    QElapsedTimer clock;
    clock.start();
    q.cancel();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(q.fetching());
    EXPECT_FALSE(q.active());
    QTest::qWait(50);
    EXPECT_FALSE(failed);  // the user's own cancel is no failure
    EXPECT_EQ(scratch().scalar("select count(*) from q_async"), "0");

    // The connection serves the next statement at once
    Query next(db());
    next.setSqlText("select 42 n");
    next.open();
    EXPECT_EQ(next.fieldByName("n").asInteger(), 42);
}

TEST_F(QueryAsyncTest, ACancelTheServerDidNotHearIsAskedAgain) {
    // A statement that outlives the first cancel, as one does whose cancel reached the server
    // before the statement began
    Query deaf(db());
    deaf.setSqlText(
        "create function pg_temp.surdo() returns int language plpgsql as $$ begin perform pg_sleep(30); "
        "return 1; exception when query_canceled then perform pg_sleep(30); return 2; end $$");
    deaf.execSql();
    Query q(db());
    q.setSqlText("select pg_temp.surdo() s");
    q.openAsync();
    QTest::qWait(200);

    QElapsedTimer clock;
    clock.start();
    q.cancel();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(q.active());
    Query next(db());
    next.setSqlText("select 42 n");
    next.open();
    EXPECT_EQ(next.fieldByName("n").asInteger(), 42);
}

TEST_F(QueryAsyncTest, ACancelRacingTheLastRowsLeavesTheQueryClosedAndTheNextStatementWhole) {
    // A cancel that reaches the server before, while or after the statement ends
    const int delaysMs[] = {0, 1, 3, 10, 30};
    for (const int delay : delaysMs) {
        SCOPED_TRACE(delay);
        Query q(db());
        q.setSqlText("select g from generate_series(1, 2000) g");
        q.openAsync();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        q.cancel();
        EXPECT_FALSE(q.active());
        EXPECT_FALSE(q.fetching());
        QTest::qWait(5);
        Query next(db());
        next.setSqlText("select count(*) n from generate_series(1, 3000) g, (select pg_sleep(0.02)) s");
        next.open();
        EXPECT_EQ(next.fieldByName("n").asInteger(), 3000);
    }
}

TEST_F(QueryAsyncTest, AServerErrorMidFetchArrivesAsTheFailureAndKeepsTheQueryClosed) {
    Query q(db());
    q.setSqlText("select g, 1 / (g - 40000) x from generate_series(1, 50000) g");
    std::exception_ptr failure;
    q.fetchFailed = [&](std::exception_ptr e) { failure = e; };
    q.openAsync();
    waitForRows(q);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "22012");
    }
    EXPECT_FALSE(q.active());
    q.setSqlText("select 1 n");
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryAsyncTest, AnotherStatementWaitsForTheRowsAndTheOpeningFollowsOnTheEventLoop) {
    Query search(db());
    search.setSqlText("select g from generate_series(1, 30000) g, (select pg_sleep(0.1)) s");
    int opened = 0;
    search.afterOpen = [&](Query&) { ++opened; };
    search.openAsync();

    Query lookup(db());
    lookup.setSqlText("select 7 n");
    lookup.open();
    EXPECT_EQ(lookup.fieldByName("n").asInteger(), 7);
    EXPECT_EQ(opened, 0);  // its events do not run inside the other statement
    EXPECT_EQ(search.rowsFetched(), 30000);

    waitForRows(search);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(search.recordCount(), 30000);
}

TEST_F(QueryAsyncTest, AnOpeningAfterTheRowsWereReadForAnotherStatementIsItsOwn) {
    // Given a search whose rows another statement read whole, its opening still queued
    Query search(db());
    search.setSqlText("select cast(:n as int) * g v from generate_series(1, 20000) g, (select pg_sleep(0.1)) s");
    search.paramByName("n").setAsInteger(1);
    int opened = 0;
    search.afterOpen = [&](Query&) { ++opened; };
    search.openAsync();
    Query lookup(db());
    lookup.setSqlText("select 7 n");
    lookup.open();

    // When the same query is sent again, closed first or not, before the queued step runs
    const auto sendAgain = [&](int n, bool closeFirst) {
        if (closeFirst) {
            search.close();
        }
        search.paramByName("n").setAsInteger(n);
        search.openAsync();
        EXPECT_TRUE(search.fetching());
    };
    sendAgain(2, true);
    QCoreApplication::processEvents();
    lookup.close();
    lookup.open();  // a statement while the new rows come
    sendAgain(3, true);
    waitForRows(search);

    // Then the step queued for the first opening did nothing to the later ones: the query opens
    // once, with the rows of the last one, and the connection takes the next statement
    ASSERT_TRUE(search.active());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(search.recordCount(), 20000);
    EXPECT_EQ(search.fieldByName("v").asInteger(), 3);
    lookup.close();
    lookup.open();
    EXPECT_EQ(lookup.fieldByName("n").asInteger(), 7);

    // And an opening asked while rows read for another statement wait is sent, not answered by them
    search.close();
    search.paramByName("n").setAsInteger(4);
    search.openAsync();
    lookup.close();
    lookup.open();
    sendAgain(5, false);
    waitForRows(search);
    ASSERT_TRUE(search.active());
    EXPECT_EQ(search.fieldByName("v").asInteger(), 5);
}

TEST_F(QueryAsyncTest, AStatementNobodyReadsIsDroppedBeforeTheNextOne) {
    // A statement left in flight on the connection, as an interrupted reading would leave it
    ASSERT_EQ(PQsendQuery(conn(), "select pg_sleep(30)"), 1);
    Query next(db());
    next.setSqlText("select 42 n");
    QElapsedTimer clock;
    clock.start();
    next.open();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(next.fieldByName("n").asInteger(), 42);
    EXPECT_EQ(PQtransactionStatus(conn()), PQTRANS_IDLE);
}

TEST_F(QueryAsyncTest, ClosingOrDestroyingAFetchingQueryCancelsIt) {
    {
        Query q(db());
        q.setSqlText("select pg_sleep(30)");
        q.openAsync();
        QTest::qWait(50);
        q.close();
        EXPECT_FALSE(q.fetching());
        q.openAsync();
        QTest::qWait(50);
    }  // destroyed while fetching
    Query next(db());
    next.setSqlText("select 1 n");
    QElapsedTimer clock;
    clock.start();
    next.open();
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(QueryAsyncTest, AKeptPlanRunsAsynchronouslyAndTheSessionGetsItsOwnPlanningBack) {
    const auto planMode = [&] {
        Query show(db());
        show.setSqlText("show plan_cache_mode");
        show.open();
        return show.field(0).asString();
    };
    const auto keptQuery = [&](Query& q, const char* sql) {
        q.setSqlText(QString::fromLatin1(sql));
        q.setKeepPlan(true);
    };
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);

    // Rows of a kept statement arrive on the event loop, and the session's setting is back after
    Query slow(db());
    keptQuery(slow, "select :n * 2 dobro from (select pg_sleep(0.3)) s");
    slow.paramByName("n").setAsInteger(21);
    slow.openAsync();
    EXPECT_TRUE(slow.fetching());
    waitForRows(slow);
    EXPECT_GE(ticks, 5);
    ASSERT_TRUE(slow.active());
    EXPECT_EQ(slow.field(0).asInteger(), 42);
    EXPECT_EQ(planMode(), "auto");

    // A failure, a cancel and a statement that waits for the rows each leave it so too
    Query failing(db());
    keptQuery(failing, "select 1 / :v");
    failing.paramByName("v").setAsInteger(0);
    bool failed = false;
    failing.fetchFailed = [&](std::exception_ptr) { failed = true; };
    failing.openAsync();
    waitForRows(failing);
    EXPECT_TRUE(failed);
    EXPECT_EQ(planMode(), "auto");

    slow.close();
    slow.openAsync();
    QTest::qWait(50);
    slow.cancel();
    EXPECT_EQ(planMode(), "auto");

    slow.openAsync();
    EXPECT_EQ(planMode(), "auto");  // read after the rows still to come
    waitForRows(slow);
    EXPECT_EQ(slow.field(0).asInteger(), 42);
}

}  // namespace
}  // namespace qe
