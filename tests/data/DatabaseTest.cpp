/*
 * Tests for the Database class. Database objects register by name for as long as they live. A
 * parameter list is read as NAME=value lines. An adopted libpq handle is never closed by release
 * or by a later adopt, while open() builds its own connection from the parameters. A failed open
 * or a throwing afterConnect hook leaves nothing connected.
 */
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"

#include <QRegularExpression>

#include <stdexcept>

namespace qe {
namespace {

using DatabaseTest = test::ServerTest;

// Takes the value of one key from a space-separated conninfo string: the key must start the string
// or follow a space, and the value runs to the next whitespace. For "host=/tmp port=5432" and
// "port" it gives "5432"; a missing key gives an empty string.
QString libpqValue(const std::string& conninfo, const char* key) {
    const QRegularExpression re(QStringLiteral("(?:^| )%1=(\\S+)").arg(QLatin1String(key)));
    return re.match(QString::fromStdString(conninfo)).captured(1);
}

TEST(DatabaseRegistryTest, FindsDatabasesByNameWhileTheyLive) {
    EXPECT_THROW(dataBase(), Error);
    {
        Database db;
        EXPECT_EQ(&dataBase(), &db);
        EXPECT_EQ(&Database::named("data_base"), &db);
        // Names are compared ignoring case, so a second object named "DATA_BASE" clashes with the
        // live default one and is refused.
        EXPECT_THROW(Database{"DATA_BASE"}, std::logic_error);
        Database other("Outro");
        EXPECT_EQ(&Database::named("Outro"), &other);
    }
    // Leaving the scope destroys both objects, which takes them out of the registry again.
    EXPECT_THROW(dataBase(), Error);
}

TEST(DatabaseParamsTest, LinesSplitAtTheFirstEqualsSign) {
    Database db;
    // The first "language" line wins over the later "LANGUAGE=3". A line without '=' reads back as
    // empty, the same as a key that was never given.
    db.setParams({"SERVER NAME=srv", "PASSWORD=a=b=c", "language=2", "LANGUAGE=3", "SEM VALOR"});
    EXPECT_EQ(db.paramValue("Language"), "2");
    EXPECT_EQ(db.paramValue("password"), "a=b=c");
    EXPECT_EQ(db.paramValue("SEM VALOR"), "");
    EXPECT_EQ(db.paramValue("DEFAULT COMPANY"), "");
}

TEST_F(DatabaseTest, AdoptedConnectionsAreNeverClosed) {
    EXPECT_TRUE(db().connected());
    EXPECT_FALSE(db().ownsConnection());
    // While a handle is adopted, setParams is refused; after release the same call is accepted.
    EXPECT_THROW(db().setParams({"LANGUAGE=2"}), std::logic_error);

    test::PgConnection owner(scratch().conninfo());
    PGconn* second = owner.handle();
    db().adopt(second);  // replaces the first without closing it
    EXPECT_EQ(db().handle(), second);
    // The fixture's first handle still answers, which shows that adopt left it open.
    EXPECT_EQ(PQstatus(conn()), CONNECTION_OK);
    db().release();
    EXPECT_FALSE(db().connected());
    // With no connection, handle() throws instead of returning a null pointer.
    EXPECT_THROW(db().handle(), DatabaseError);
    EXPECT_EQ(PQstatus(second), CONNECTION_OK);
    PGresult* r = PQexec(second, "select 1");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);

    db().setParams({"LANGUAGE=2"});
    EXPECT_EQ(db().paramValue("LANGUAGE"), "2");
}

TEST_F(DatabaseTest, OpensItsOwnConnectionFromTheParameterList) {
    const std::string info = scratch().conninfo();
    db().release();
    db().setParams({"SERVER NAME=" + libpqValue(info, "host"), "USER NAME=" + libpqValue(info, "user"),
                    "DATABASE NAME=" + libpqValue(info, "dbname"), "port=" + libpqValue(info, "port"),
                    // Quotes and backslashes must not break the connection string (the cluster
                    // trusts local users, so the password itself is not checked).
                    "PASSWORD=it's a \\ secret", "application_name=ctrl qualidade", "LANGUAGE=2",
                    "DEFAULT COMPANY=1"});
    QString seen;
    // The hook runs once the new connection is up, so it can already query through the Database.
    db().afterConnect = [&](Database& d) {
        Query q(d);
        q.setSqlText("select current_database() || '/' || current_setting('application_name') s");
        q.open();
        seen = q.fieldByName("s").asString();
    };
    db().open();
    EXPECT_TRUE(db().connected());
    EXPECT_TRUE(db().ownsConnection());
    EXPECT_EQ(seen, libpqValue(info, "dbname") + "/ctrl qualidade");
    db().release();
    EXPECT_FALSE(db().connected());
}

TEST_F(DatabaseTest, FailedOpenOrSetUpLeavesNoConnection) {
    const std::string info = scratch().conninfo();
    db().release();
    db().setParams({"SERVER NAME=" + libpqValue(info, "host"), "port=" + libpqValue(info, "port"),
                    "USER NAME=" + libpqValue(info, "user"), "DATABASE NAME=nao_existe"});
    try {
        db().open();
        FAIL() << "connected to a missing database";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("nao_existe")) << e.message().toStdString();
    }
    EXPECT_FALSE(db().connected());

    db().setParams({"SERVER NAME=" + libpqValue(info, "host"), "port=" + libpqValue(info, "port"),
                    "USER NAME=" + libpqValue(info, "user"), "DATABASE NAME=" + libpqValue(info, "dbname")});
    // The connection itself succeeds here, so only the throwing hook can make open() fail and drop
    // it.
    db().afterConnect = [](Database&) { throw Error("papel recusado"); };
    EXPECT_THROW(db().open(), Error);
    EXPECT_FALSE(db().connected());
}

}  // namespace
}  // namespace qe
