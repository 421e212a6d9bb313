// The data module in-process, on a scratch copy of the ERP database: the session rows that DBSync
// takes over, the set-up of a connection of its own, the grid translation file.
#include "host/InstallationSettings.h"
#include "host/RoleProof.h"
#include "host/TDataModule_Library.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include "data/Errors.h"
#include "ui/grid/GridLocalizer.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using qe::host::TDataModule_Library;

using qe::test::PgConnection;
using qe::test::text;

// Runs a statement with text parameters; the server's error message, "" when it succeeded.
std::string failure(PGconn* conn, const std::string& sql, const std::vector<std::string>& params = {}) {
    // values points into the strings of params, so those must outlive the call. Null types let the
    // server infer each parameter's type, and all values are sent as text.
    std::vector<const char*> values;
    for (const std::string& p : params) {
        values.push_back(p.c_str());
    }
    PGresult* result =
        PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(result);
    // Any status other than rows or command-ok counts as failure, an empty query included.
    const std::string error =
        status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK ? "" : PQresultErrorMessage(result);
    PQclear(result);
    return error;
}

// One quila_session row: its name, its c_value text, and n_value, which orders the lines that are
// taken over.
struct Row {
    const char* name;
    const char* value;
    int order;
};

// name becomes the instance's test name. lines is the parameter list expected in n_value order,
// and language is the language expected to be active afterwards.
struct SessionCase {
    const char* name;
    std::vector<Row> rows;
    QStringList lines;
    int language;
    QString server;  // value read for "SERVER NAME"
};

class SessionRowsTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionRowsTest, DBSyncTakesOverAndConsumesTheRows) {
    const SessionCase& c = GetParam();
    qe::test::ScratchDatabase db;
    PgConnection owner(db.conninfo());
    PGconn* conn = owner.handle();
    for (const Row& row : c.rows) {
        owner.exec("insert into quila.quila_session (name, c_value, n_value) values ($1, $2, $3)",
                   {row.name, row.value, std::to_string(row.order)});
    }
    {
        TDataModule_Library module(QStringLiteral("/nonexistent"));
        // Language 3 is set first, so cases expecting 1 prove that adoptHostSession sets it rather
        // than leaving a default.
        module.siLangDispatcher_Main.setActiveLanguage(3);
        module.adoptHostSession(conn);

        EXPECT_EQ(module.Database1.params(), c.lines);
        EXPECT_EQ(module.siLangDispatcher_Main.activeLanguage(), c.language);
        EXPECT_EQ(module.Database1.paramValue(QStringLiteral("server name")), c.server);
        // The module works on the very handle it was given and does not own it.
        EXPECT_EQ(module.Database1.handle(), conn);
        EXPECT_FALSE(module.Database1.ownsConnection());
        EXPECT_EQ(text(conn, "select count(*) from quila.quila_session where name like '*BDE*%'"), "0");
        // Only rows whose name starts with *BDE* are consumed, since rfind at position 0 is a
        // starts-with test. In MarkerRemovedWhereverItIs, "*BDE*LANG*BDE*UAGE" is deleted and
        // "OUTRO" stays, leaving 1.
        EXPECT_EQ(text(conn, "select count(*) from quila.quila_session"),
                  std::to_string(
                      std::count_if(c.rows.begin(), c.rows.end(),
                                    [](const Row& r) { return std::string(r.name).rfind("*BDE*", 0) != 0; })))
            << "rows of other names stay";

        // A second DBSync without new rows empties the list and sets the language back to 1
        module.adoptHostSession(conn);
        EXPECT_TRUE(module.Database1.params().isEmpty());
        EXPECT_EQ(module.siLangDispatcher_Main.activeLanguage(), 1);
    }
    // Checked after the module's scope ends: destroying the module must leave conn open.
    EXPECT_EQ(text(conn, "select 1"), "1") << "the host's connection stays the host's";
}

// n_value orders the lines, not insert order, so SERVER NAME (1) comes before LANGUAGE (2). A
// language that is not a number, or is 7, leaves 1. Only the first '=' splits name from value.
// With two LANGUAGE rows, the lower n_value (4, value 3) comes first and sets the language. *BDE*
// is removed from anywhere in the name.
INSTANTIATE_TEST_SUITE_P(
    Rows, SessionRowsTest,
    ::testing::Values(
        SessionCase{"OrderedByNValue",
                    {{"*BDE*LANGUAGE", "2", 2}, {"*BDE*SERVER NAME", "erp", 1}},
                    {QStringLiteral("SERVER NAME=erp"), QStringLiteral("LANGUAGE=2")},
                    2,
                    QStringLiteral("erp")},
        SessionCase{
            "LanguageNotANumber", {{"*BDE*LANGUAGE", "dois", 1}}, {QStringLiteral("LANGUAGE=dois")}, 1, {}},
        SessionCase{
            "LanguageOutOfTheList", {{"*BDE*LANGUAGE", "7", 1}}, {QStringLiteral("LANGUAGE=7")}, 1, {}},
        SessionCase{"NoLanguage", {{"*BDE*USER NAME", "ana", 1}}, {QStringLiteral("USER NAME=ana")}, 1, {}},
        SessionCase{"EqualsSignInsideAValue",
                    {{"*BDE*SERVER NAME", "a=b=c", 1}},
                    {QStringLiteral("SERVER NAME=a=b=c")},
                    1,
                    QStringLiteral("a=b=c")},
        SessionCase{"DuplicatesKeepTheLowerNValueFirst",
                    {{"*BDE*LANGUAGE", "2", 5}, {"*BDE*LANGUAGE", "3", 4}},
                    {QStringLiteral("LANGUAGE=3"), QStringLiteral("LANGUAGE=2")},
                    3,
                    {}},
        SessionCase{"MarkerRemovedWhereverItIs",
                    {{"*BDE*LANG*BDE*UAGE", "3", 1}, {"OUTRO", "x", 2}},
                    {QStringLiteral("LANGUAGE=3")},
                    3,
                    {}},
        SessionCase{"NoRows", {}, {}, 1, {}}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

class OwnConnectionTest : public ::testing::Test {
protected:
    // The role password is set in the database here. Each test puts the matching password, or a
    // wrong one, in the environment before open.
    void SetUp() override {
        db.exec("select quila.definir_senha_papel('SEICU1FZ2UPXMA1KB6NNFCN8DJE02')");
        // The library's own connection, from a parameter list as the host hands it over.
        QStringList params;
        // Each "key=value" pair of the scratch conninfo becomes one parameter, followed by DEFAULT
        // COMPANY=5, which the first test expects as the session's company.
        for (const QString& pair :
             QString::fromStdString(db.conninfo()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            params.append(pair);
        }
        params.append(QStringLiteral("DEFAULT COMPANY=5"));
        module.Database1.setParams(params);
    }
    void TearDown() override {
        module.Database1.release();
        // Unsetting keeps one test's password from reaching later tests in the same process.
        unsetenv(qe::host::InstallationSettings::rolePasswordVariable);
    }
    qe::test::ScratchDatabase db;
    // Declared after db, so the module is destroyed first and never outlives the scratch database.
    TDataModule_Library module{QStringLiteral("/nonexistent")};
};

TEST_F(OwnConnectionTest, AfterConnectEnablesTheRoleNlsAndCompany) {
    setenv(qe::host::InstallationSettings::rolePasswordVariable, "SEICU1FZ2UPXMA1KB6NNFCN8DJE02", 1);
    module.Database1.open();
    PGconn* conn = module.Database1.handle();
    // After open, the session runs as quila_user with company 5 and day-month-year dates.
    EXPECT_EQ(text(conn, "select current_user"), "quila_user");
    EXPECT_EQ(text(conn, "select quila.pkg_quila_get_empresa()"), "5");
    EXPECT_EQ(text(conn, "show datestyle"), "ISO, DMY");
}

TEST_F(OwnConnectionTest, AWrongRolePasswordLeavesNoConnectionAndIsNeverShown) {
    setenv(qe::host::InstallationSettings::rolePasswordVariable, "ERRADA0000000000000000000000X", 1);
    try {
        module.Database1.open();
        ADD_FAILURE() << "a wrong role password must fail";
    } catch (const qe::DatabaseError& e) {
        // The thrown message may describe the failure but must not contain the typed password.
        EXPECT_EQ(std::string(e.what()).find("ERRADA"), std::string::npos) << e.what();
    }
    // A failed enable leaves no half-open connection behind.
    EXPECT_FALSE(module.Database1.connected());
}

TEST_F(OwnConnectionTest, TheRolePasswordReachesNoServerLogRightOrWrong) {
    // The PID makes both passwords unique, so finding either one in the shared log can only come
    // from this run.
    const std::string right = "LOGSENHACERTA" + std::to_string(getpid());
    const std::string wrong = "LOGSENHAERRADA" + std::to_string(getpid());
    db.exec("select quila.definir_senha_papel('" + right + "')");
    // Every statement of later sessions of this database is logged, with its parameters.
    PGconn* admin = PQconnectdb((qe::test::clusterBase() + " dbname=postgres").c_str());
    // Set on the database, so every later session on it logs each statement with its parameters.
    for (const char* setting : {"log_statement = 'all'", "log_min_duration_statement = 0"}) {
        EXPECT_EQ(failure(admin, "alter database " + db.name() + " set " + setting), "");
    }
    PQfinish(admin);
    // Opening at the end makes tellg the file size, so only lines written after from are read
    // back.
    const auto logSize = [] {
        return std::ifstream(std::string(std::getenv("QE_TEST_CLUSTER")) + "/server.log", std::ios::ate)
            .tellg();
    };
    const std::streamoff from = logSize();

    setenv(qe::host::InstallationSettings::rolePasswordVariable, wrong.c_str(), 1);
    EXPECT_THROW(module.Database1.open(), qe::DatabaseError);
    setenv(qe::host::InstallationSettings::rolePasswordVariable, right.c_str(), 1);
    module.Database1.open();
    EXPECT_EQ(text(module.Database1.handle(), "select current_user"), "quila_user");
    module.Database1.release();

    std::ifstream in(std::string(std::getenv("QE_TEST_CLUSTER")) + "/server.log");
    in.seekg(from);
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    // Finding habilitar_papel proves that statements were logged, which makes the absence of both
    // passwords below meaningful.
    EXPECT_NE(text.find("quila.habilitar_papel"), std::string::npos) << "the log was not written";
    EXPECT_EQ(text.find(right), std::string::npos);
    EXPECT_EQ(text.find(wrong), std::string::npos);
}

// A login that is not a member of quila_user, answering the server's challenge itself.
class RoleLoginTest : public ::testing::Test {
protected:
    // Sets the password, creates a fresh login role without quila_user membership, and connects
    // user as that role.
    void SetUp() override {
        db.exec("select quila.definir_senha_papel('" + password + "')");
        db.exec("drop role if exists " + login);
        db.exec("create role " + login + " login");
        user = PQconnectdb((db.conninfo() + " user=" + login).c_str());
        ASSERT_EQ(PQstatus(user), CONNECTION_OK) << PQerrorMessage(user);
    }
    void TearDown() override {
        PQfinish(user);
        // Removes the clausula_in_sessao rows of sessions that no longer exist.
        db.exec("delete from quila.clausula_in_sessao where pid not in (select pid from pg_stat_activity)");
        db.exec("drop role " + login);
    }
    // The proof for the session's current challenge.
    std::string proof(const std::string& typed) {
        // Each call reads the session's current challenge. Salt and nonce arrive as hex, and the
        // proof is returned as hex, the form habilitar_papel takes.
        PGresult* r = PQexec(user, "select sal, iteracoes, nonce from quila.papel_desafio()");
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        const QByteArray answer =
            qe::host::roleProof(QString::fromStdString(typed), QByteArray::fromHex(PQgetvalue(r, 0, 0)),
                                std::atoi(PQgetvalue(r, 0, 1)), QByteArray::fromHex(PQgetvalue(r, 0, 2)));
        PQclear(r);
        return answer.toHex().toStdString();
    }
    // Asks, from the scratch database's session, whether the login holds quila_user membership
    // right now.
    bool member() { return db.scalar("select pg_has_role('" + login + "', 'quila_user', 'MEMBER')") == "t"; }

    qe::test::ScratchDatabase db;
    const std::string password = "SENHA0DO0PAPEL0" + std::to_string(getpid());
    const std::string login = "qe_papel_" + std::to_string(getpid());
    PGconn* user = nullptr;
};

TEST_F(RoleLoginTest, OnlyTheRightProofEnablesTheRoleAndOnlyOnce) {
    // Before any right proof, a wrong proof, reading labels, SET ROLE and the raw password are all
    // refused.
    EXPECT_NE(failure(user, "select quila.habilitar_papel($1)", {proof("senha-errada")}), "");
    EXPECT_NE(failure(user, "select count(*) from quila_pcp.lote_entrada"), "");
    EXPECT_NE(failure(user, "set role quila_user"), "");
    EXPECT_NE(failure(user, "select quila.habilitar_papel($1)", {password}), "")
        << "the password is no proof";

    const std::string right = proof(password);
    EXPECT_EQ(failure(user, "select quila.habilitar_papel($1)", {right}), "");
    EXPECT_EQ(text(user, "select current_user"), "quila_user");
    // quila.usuario() reports the login in upper case, not the role name.
    EXPECT_EQ(text(user, "select quila.usuario()"), QString::fromStdString(login).toUpper().toStdString());
    EXPECT_NE(text(user, "select count(*) from quila_pcp.lote_entrada"), "0");
    // Enabling switched current_user without leaving a lasting membership.
    EXPECT_FALSE(member()) << "the membership lasted only for the enabling";
    // Inserting into clausula_in works, while its per-session table and the challenge table cannot
    // be read directly.
    EXPECT_EQ(failure(user, "insert into quila.clausula_in (chave, numero) values (1, 5)"), "");
    EXPECT_NE(failure(user, "select count(*) from quila.clausula_in_sessao"), "");
    EXPECT_NE(failure(user, "select count(*) from quila.papel_desafio"), "") << "nonces stay hidden";

    // The same proof again, even from the same session, is refused: its nonce is spent.
    EXPECT_EQ(failure(user, "reset role"), "");
    EXPECT_NE(failure(user, "select quila.habilitar_papel($1)", {right}), "");
}

TEST_F(RoleLoginTest, NoClientCanMakeTheGrantOutliveItsTransaction) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // statements between BEGIN and the grant
        bool memberInside;                // still a member right after the grant
    };
    const Case cases[] = {
        {"commit right after the grant", {}, true},
        {"constraints deferred", {"set constraints all deferred"}, true},
        {"constraints immediate", {"set constraints all immediate"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new proof is made each round, since a used nonce is refused.
        const std::string answer = proof(password);
        EXPECT_EQ(failure(user, "begin"), "");
        for (const std::string& statement : c.before) {
            EXPECT_EQ(failure(user, statement), "");
        }
        EXPECT_EQ(failure(user, "select quila.papel_conceder($1)", {answer}), "");
        // The membership seen inside the transaction depends on the constraint mode set before the
        // grant. After commit it is gone in every case, and SET ROLE fails.
        EXPECT_EQ(text(user, "select pg_has_role(session_user, 'quila_user', 'MEMBER')"),
                  c.memberInside ? "t" : "f");
        EXPECT_EQ(failure(user, "commit"), "");
        EXPECT_FALSE(member());
        EXPECT_NE(failure(user, "set role quila_user"), "");
    }
}

// PBKDF2-HMAC-SHA256 of password "password" and salt "salt", checked as hex at 1, 2 and 4096
// iterations.
TEST(RoleProofTest, KeyDerivationFollowsPbkdf2HmacSha256) {
    struct Case {
        int iterations;
        const char* derived;
    };
    const Case cases[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qe::host::pbkdf2Sha256("password", "salt", c.iterations).toHex(), QByteArray(c.derived))
            << c.iterations;
    }
}

TEST(TranslationFileTest, TheSecondLanguageOfTheFileBesideTheHostIsActive) {
    QTemporaryDir dir;
    {
        TDataModule_Library module(dir.path());
        // The constructor's path is where the translation file is looked for; an empty directory
        // leaves the localizer inactive.
        EXPECT_FALSE(module.cxLocalizer.isActive()) << "no file, built-in texts";
    }
    QFile file(dir.filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // There are two sections, and language 1 counts from 0, so the second section's Copy text is
    // the one served.
    file.write("[Português]\nCopy=Copiar\n[Español]\nCopy=Copiar (es)\n");
    file.close();
    {
        TDataModule_Library module(dir.path());
        EXPECT_TRUE(module.cxLocalizer.isActive());
        EXPECT_EQ(module.cxLocalizer.language(), 1);
        EXPECT_EQ(qe::ui::gridText(qe::ui::GridLocalizer::Text::Copy), QStringLiteral("Copiar (es)"));
    }
    // Once the module is gone, the shared localizer is inactive again.
    EXPECT_FALSE(qe::ui::GridLocalizer::instance().isActive()) << "the grids get their own texts back";
}

}  // namespace
