/*
 * Tests `LerParametrosSessao`, which turns the session's `quila_session` rows whose names start
 * with the `*BDE*` marker into `NAME=value` lines ordered by `n_value`. It strips every marker
 * from the name and deletes the rows it read. The lines are then fed to `Database::setParams` to
 * check that they parse back.
 */
#include "ServerFixture.h"
#include "data/Query.h"
#include "data/SessionParameters.h"

namespace qe {
namespace {

class SessionParametersTest : public test::ServerTest {
protected:
    // The rows are private to the session, so they are written through the adopted connection.
    void writeRows(const QString& values) {
        Query q(db());
        q.setSqlText("insert into quila.quila_session (name, c_value, n_value) values " + values);
        q.execSql();
    }
    QString remaining() {
        Query q(db());
        q.setSqlText("select coalesce(string_agg(name, ',' order by name), '') from quila.quila_session");
        q.open();
        return q.field(0).asString();
    }
};

// By `n_value` 1 to 5 the marked rows give `SERVER NAME`, `LANGUAGE=2`, `PASSWORD`, `LANGUAGE=3`,
// and `VAZIO` with a null value as an empty one. `X*BDE*Y` is not marked at the start, so it
// stays, as does `OUTRO`.
TEST_F(SessionParametersTest, LinesInOrderOfNValueAndRowsConsumed) {
    writeRows(R"(
        ('*BDE*LANGUAGE', '2', 2), ('*BDE*SERVER NAME', 'srv', 1), ('*BDE*PASSWORD', 'a=b=c', 3),
        ('*BDE*LANGUAGE', '3', 4), ('*BDE*VAZIO', NULL, 5), ('X*BDE*Y', 'fora', 0), ('OUTRO', 'fica', 6))");
    const QStringList lines = LerParametrosSessao();
    EXPECT_EQ(lines,
              QStringList({"SERVER NAME=srv", "LANGUAGE=2", "PASSWORD=a=b=c", "LANGUAGE=3", "VAZIO="}));
    EXPECT_EQ(remaining(), "OUTRO,X*BDE*Y");

    db().release();
    db().setParams(lines);
    // Of the two `LANGUAGE` lines the first wins, and lookup ignores case. `PASSWORD` keeps
    // `a=b=c`, so only the first `=` splits name from value.
    EXPECT_EQ(db().paramValue("language"), "2");
    EXPECT_EQ(db().paramValue("PASSWORD"), "a=b=c");
    db().adopt(conn());

    // The first read consumed the marked rows, so a second read finds none.
    EXPECT_TRUE(LerParametrosSessao().isEmpty());
}

// The marker is removed inside the name as well: `*BDE*DEFAULT*BDE* COMPANY` becomes `DEFAULT
// COMPANY`.
TEST_F(SessionParametersTest, EveryMarkerIsRemovedFromTheName) {
    writeRows("('*BDE*DEFAULT*BDE* COMPANY', '7', 1)");
    EXPECT_EQ(LerParametrosSessao(), QStringList({"DEFAULT COMPANY=7"}));
}

}  // namespace
}  // namespace qe
