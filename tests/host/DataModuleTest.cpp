// The data module in-process, on a scratch copy of the ERP database: the session rows that DBSync
// takes over, the set-up of a connection of its own, the grid translation file.
#include "host/InstallationSettings.h"
#include "host/TDataModule_Library.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include "data/Errors.h"
#include "ui/grid/GridLocalizer.h"

#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using qe::host::TDataModule_Library;

using qe::test::PgConnection;
using qe::test::text;

struct Row {
    const char* name;
    const char* value;
    int order;
};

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
        module.siLangDispatcher_Main.setActiveLanguage(3);
        module.adoptHostSession(conn);

        EXPECT_EQ(module.Database1.params(), c.lines);
        EXPECT_EQ(module.siLangDispatcher_Main.activeLanguage(), c.language);
        EXPECT_EQ(module.Database1.paramValue(QStringLiteral("server name")), c.server);
        EXPECT_EQ(module.Database1.handle(), conn);
        EXPECT_FALSE(module.Database1.ownsConnection());
        EXPECT_EQ(text(conn, "select count(*) from quila.quila_session where name like '*BDE*%'"), "0");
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
    EXPECT_EQ(text(conn, "select 1"), "1") << "the host's connection stays the host's";
}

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
    void SetUp() override {
        db.exec("select quila.definir_senha_papel('SENHA0DO0PAPEL0DE0TESTE0XYZ12')");
        // The library's own connection, from a parameter list as the host hands it over.
        QStringList params;
        for (const QString& pair :
             QString::fromStdString(db.conninfo()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            params.append(pair);
        }
        params.append(QStringLiteral("DEFAULT COMPANY=5"));
        module.Database1.setParams(params);
    }
    void TearDown() override {
        module.Database1.release();
        unsetenv(qe::host::InstallationSettings::rolePasswordVariable);
    }
    qe::test::ScratchDatabase db;
    TDataModule_Library module{QStringLiteral("/nonexistent")};
};

TEST_F(OwnConnectionTest, AfterConnectEnablesTheRoleNlsAndCompany) {
    setenv(qe::host::InstallationSettings::rolePasswordVariable, "SENHA0DO0PAPEL0DE0TESTE0XYZ12", 1);
    module.Database1.open();
    PGconn* conn = module.Database1.handle();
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
        EXPECT_EQ(std::string(e.what()).find("ERRADA"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(module.Database1.connected());
}

TEST(TranslationFileTest, TheSecondLanguageOfTheFileBesideTheHostIsActive) {
    QTemporaryDir dir;
    {
        TDataModule_Library module(dir.path());
        EXPECT_FALSE(module.cxLocalizer.isActive()) << "no file, built-in texts";
    }
    QFile file(dir.filePath(QStringLiteral("traducaodevexpress.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Português]\nCopy=Copiar\n[Español]\nCopy=Copiar (es)\n");
    file.close();
    {
        TDataModule_Library module(dir.path());
        EXPECT_TRUE(module.cxLocalizer.isActive());
        EXPECT_EQ(module.cxLocalizer.language(), 1);
        EXPECT_EQ(qe::ui::gridText(qe::ui::GridLocalizer::Text::Copy), QStringLiteral("Copiar (es)"));
    }
    EXPECT_FALSE(qe::ui::GridLocalizer::instance().isActive()) << "the grids get their own texts back";
}

}  // namespace
