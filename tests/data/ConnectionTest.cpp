// A connection that breaks under the data layer: what the caller is told, when the connection is
// mended and what a mended session gets; the transaction guard and the row-count requirements.
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qe {
namespace {

using Outcome = ConnectionLost::Outcome;

class ConnectionTest : public test::ServerTest {
protected:
    // Ends this session's backend from another session, as an administrator or a restart would.
    void terminateBackend() {
        scratch().exec("select pg_terminate_backend(" + std::to_string(PQbackendPID(conn())) + ")");
    }
    QString read(const QString& sql) {
        Query q(db());
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    }
    qint64 write(const QString& sql) {
        Query q(db());
        q.setSqlText(sql);
        return q.execSql();
    }
    // The outcome a failing call reported; fails the test when it reported none.
    template <typename Call>
    Outcome lost(Call call) {
        try {
            call();
        } catch (const ConnectionLost& e) {
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("A conexão com o servidor do banco de dados")) ||
                e.outcome() == Outcome::Unreachable)
                << e.message().toStdString();
            EXPECT_FALSE(e.technical().isEmpty());
            EXPECT_TRUE(e.sqlState().startsWith(QStringLiteral("08")));
            return e.outcome();
        }
        ADD_FAILURE() << "no lost connection reported";
        return Outcome::Unreachable;
    }
    std::string count(const std::string& table) { return scratch().scalar("select count(*) from " + table); }
};

TEST_F(ConnectionTest, TheNextStatementMendsTheAdoptedHandleAndRedoesTheSessionSetUp) {
    int resets = 0;
    db().afterReset = [&](Database& d) {
        ++resets;
        Query q(d);
        q.setSqlText(QStringLiteral("select set_config('quila.empresa', '7', false)"));
        q.open();
    };
    const int before = PQbackendPID(conn());
    terminateBackend();

    try {
        read(QStringLiteral("select 1"));
        FAIL() << "the statement on a terminated session succeeded";
    } catch (const ConnectionLost& e) {
        EXPECT_EQ(e.outcome(), Outcome::ReadInterrupted);
        EXPECT_EQ(e.message(),
                  QStringLiteral("A conexão com o servidor do banco de dados foi perdida. A consulta não foi "
                                 "concluída. O sistema tentará reconectar-se na sua próxima ação."));
        EXPECT_TRUE(e.technical().contains(QStringLiteral("terminating connection")))
            << e.technical().toStdString();
    }
    EXPECT_TRUE(db().connectionLost());
    EXPECT_EQ(resets, 0) << "the failed action itself does not reconnect";

    EXPECT_EQ(read(QStringLiteral("select current_setting('quila.empresa')")), QStringLiteral("7"));
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(db().connectionLost());
    EXPECT_EQ(db().handle(), conn()) << "the owner's handle itself is mended";
    EXPECT_EQ(PQstatus(conn()), CONNECTION_OK);
    EXPECT_NE(PQbackendPID(conn()), before);
}

TEST_F(ConnectionTest, AKeptPlanFollowsTheSession) {
    Query q(db());
    q.setSqlText(QStringLiteral("select :v + 1"));
    q.setKeepPlan(true);
    q.paramByName(QStringLiteral("v")).setAsInteger(1);
    const auto run = [&] {
        q.close();
        q.open();
        return q.field(0).asInteger();
    };
    ASSERT_EQ(run(), 2);

    // Mended by the data layer after the backend was ended.
    terminateBackend();
    EXPECT_EQ(lost([&] { run(); }), Outcome::ReadInterrupted);
    EXPECT_EQ(run(), 2);

    // Mended by the owner of the handle, behind the data layer's back.
    PQreset(conn());
    ASSERT_EQ(PQstatus(conn()), CONNECTION_OK);
    EXPECT_EQ(run(), 2);

    // The same session adopted again, as by a library loaded anew: its statement is used again.
    db().release();
    db().adopt(conn());
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(read(QStringLiteral("select count(*) from pg_prepared_statements")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, WhatALostConnectionMeansToTheOperation) {
    scratch().exec("create table if not exists t_perda (x int)");
    scratch().exec("truncate t_perda");
    // Lost outside a transaction: a query was only interrupted, a write may or may not be done.
    terminateBackend();
    EXPECT_EQ(lost([&] { write(QStringLiteral("insert into t_perda values (1)")); }), Outcome::Unknown);
    EXPECT_EQ(write(QStringLiteral("insert into t_perda values (2)")), 1) << "mended";

    // Lost inside a transaction: nothing of it is written, and no later statement of it may run in
    // a new session, where it would commit on its own.
    db().startTransaction();
    write(QStringLiteral("insert into t_perda values (3)"));
    terminateBackend();
    EXPECT_EQ(lost([&] { write(QStringLiteral("insert into t_perda values (4)")); }),
              Outcome::NothingWritten);
    EXPECT_EQ(lost([&] { write(QStringLiteral("insert into t_perda values (5)")); }),
              Outcome::NothingWritten);
    EXPECT_TRUE(db().inTransaction());
    EXPECT_EQ(lost([&] { db().commit(); }), Outcome::NothingWritten);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("t_perda where x <> 2"), "0");

    // Rolling back a transaction whose session is gone is quiet: the server undid it already.
    db().startTransaction();
    write(QStringLiteral("insert into t_perda values (6)"));
    terminateBackend();
    EXPECT_NO_THROW(db().rollback());
    EXPECT_EQ(read(QStringLiteral("select count(*) from t_perda")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, ACommitWhoseAnswerNeverCameHasAnUnknownOutcome) {
    // A deferred check that holds the commit long enough for the session to be ended meanwhile.
    scratch().exec(R"(
        create table if not exists t_commit (x int);
        create or replace function t_commit_lento() returns trigger language plpgsql as
            $$ begin perform pg_sleep(30); return null; end $$;
        drop trigger if exists t_commit_lento on t_commit;
        create constraint trigger t_commit_lento after insert on t_commit
            deferrable initially deferred for each row execute function t_commit_lento())");
    const std::string pid = std::to_string(PQbackendPID(conn()));
    std::atomic<bool> ended{false};
    std::thread killer([&] {
        for (int i = 0; i < 500 && !ended; ++i) {
            ended = scratch().scalar(
                        "select count(pg_terminate_backend(pid)) from pg_stat_activity where pid = " + pid +
                        " and query = 'COMMIT' and wait_event = 'PgSleep'") == "1";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    db().startTransaction();
    write(QStringLiteral("insert into t_commit values (1)"));
    const Outcome outcome = lost([&] { db().commit(); });
    killer.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome, Outcome::Unknown);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ConnectionTest, AServerStillUnreachableIsSaidSoAndTriedAgainLater) {
    const std::string admin = test::clusterBase() + " dbname=postgres";
    const auto allow = [&](bool on) {
        PGconn* c = PQconnectdb(admin.c_str());
        const std::string sql =
            "alter database " + scratch().name() + " allow_connections " + (on ? "true" : "false");
        PQclear(PQexec(c, sql.c_str()));
        PQfinish(c);
    };
    terminateBackend();
    EXPECT_EQ(lost([&] { read(QStringLiteral("select 1")); }), Outcome::ReadInterrupted);
    allow(false);
    EXPECT_EQ(lost([&] { read(QStringLiteral("select 1")); }), Outcome::Unreachable);
    EXPECT_EQ(lost([&] { read(QStringLiteral("select 1")); }), Outcome::Unreachable);
    allow(true);
    EXPECT_EQ(read(QStringLiteral("select 1")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, ASessionWhoseSetUpFailsServesNothingUntilASetUpSucceeds) {
    bool refuse = true;
    db().afterReset = [&](Database&) {
        if (refuse) {
            throw Error(QStringLiteral("Senha do papel QUILA_USER inválida."));
        }
    };
    terminateBackend();
    EXPECT_THROW(read(QStringLiteral("select 1")), ConnectionLost);
    EXPECT_THROW(read(QStringLiteral("select 1")), Error);
    EXPECT_TRUE(db().connectionLost());
    refuse = false;
    EXPECT_EQ(read(QStringLiteral("select 1")), QStringLiteral("1"));
}

TEST_F(ConnectionTest, TheTransactionGuardCommitsOnlyWhatReachedItsCommit) {
    scratch().exec("create table if not exists t_guarda (x int)");
    scratch().exec("truncate t_guarda");
    {
        Transaction transaction(db());
        write(QStringLiteral("insert into t_guarda values (1)"));
        transaction.commit();
    }
    try {
        Transaction transaction(db());
        write(QStringLiteral("insert into t_guarda values (2)"));
        throw Error(QStringLiteral("falha no meio"));
    } catch (const Error&) {
    }
    EXPECT_FALSE(db().inTransaction());
    // A failing statement inside: the guard still leaves the database ready for the next one.
    EXPECT_THROW(
        {
            Transaction transaction(db());
            write(QStringLiteral("insert into t_guarda values (1/0)"));
            transaction.commit();
        },
        DatabaseError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(read(QStringLiteral("select string_agg(cast(x as text), ',') from t_guarda")),
              QStringLiteral("1"));
}

TEST_F(ConnectionTest, RowCountRequirements) {
    struct Case {
        int rows;
        Rows required;
        const char* refusal;  // nullptr: accepted
    };
    const Case cases[] = {
        {1, Rows::ExactlyOne, nullptr},
        {0, Rows::ExactlyOne, "A consulta deveria retornar exatamente um registro, mas retornou 0."},
        {2, Rows::ExactlyOne, "A consulta deveria retornar exatamente um registro, mas retornou 2."},
        {0, Rows::AtMostOne, nullptr},
        {1, Rows::AtMostOne, nullptr},
        {3, Rows::AtMostOne, "A consulta deveria retornar no máximo um registro, mas retornou 3."},
        {5, Rows::Any, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Query q(db());
        q.setSqlText(QStringLiteral("select g from generate_series(1, %1) g").arg(c.rows));
        if (!c.refusal) {
            q.open(c.required);
            EXPECT_EQ(q.recordCount(), c.rows);
            continue;
        }
        try {
            q.open(c.required);
            ADD_FAILURE() << "accepted";
        } catch (const RowCountError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
        EXPECT_FALSE(q.active());
    }
}

}  // namespace
}  // namespace qe
