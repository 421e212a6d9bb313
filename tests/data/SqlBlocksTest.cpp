#include "data/SqlBlocks.h"

#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"

#include <gtest/gtest.h>

namespace qe {
namespace {

// Names come in the order of `q.params()`, so comparisons also check parameter order.
QStringList paramNames(const Query& q) {
    QStringList names;
    for (const Param& p : q.params()) {
        names.append(p.name());
    }
    return names;
}

// Switching blocks touches only the text: no connection is needed.
class SqlBlocksTest : public ::testing::Test {
protected:
    Database db{QStringLiteral("Data_Base")};
    Query q{db};
};

// Three lines: a live base query and two optional filter blocks, each contributing one parameter.
TEST_F(SqlBlocksTest, WorkedExampleSwitchesOffThenOneBlockBackOn) {
    const QStringList live = {
        "SELECT LE.ID_LOTE_ENTRADA FROM QUILA_PCP.LOTE_ENTRADA LE WHERE LE.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "/*P_CAMARA(I)*/ AND LE.ID_CAMARA = :ID_CAMARA /*P_CAMARA(F)*/",
        "/*P_PALLET(I)*/ AND LE.ID_PALLET = :ID_PALLET /*P_PALLET(F)*/"};
    q.setSql(live);
    ASSERT_EQ(paramNames(q), QStringList({"CODIGO_EMPRESA", "ID_CAMARA", "ID_PALLET"}));

    // Off: each block becomes a single comment and `:ID_CAMARA` becomes `::ID_CAMARA`, so
    // `CODIGO_EMPRESA` is the only parameter left.
    AtivarBlocosSQL(q, {"P_CAMARA", "P_PALLET"}, false);
    EXPECT_EQ(q.sql(), QStringList({live[0], "/*P_CAMARA(R) AND LE.ID_CAMARA = ::ID_CAMARA P_CAMARA(R)*/",
                                    "/*P_PALLET(R) AND LE.ID_PALLET = ::ID_PALLET P_PALLET(R)*/"}));
    EXPECT_EQ(paramNames(q), QStringList({"CODIGO_EMPRESA"}));

    // Only the pallet block comes back; the camara block stays commented.
    AtivarBlocosSQL(q, {"P_PALLET"}, true);
    const QStringList palletOn = {live[0], "/*P_CAMARA(R) AND LE.ID_CAMARA = ::ID_CAMARA P_CAMARA(R)*/",
                                  live[2]};
    EXPECT_EQ(q.sql(), palletOn);
    EXPECT_EQ(paramNames(q), QStringList({"CODIGO_EMPRESA", "ID_PALLET"}));

    // Switching on a block that is already live leaves the text unchanged.
    AtivarBlocosSQL(q, {"P_PALLET"}, true);
    EXPECT_EQ(q.sql(), palletOn);

    AtivarBlocosSQL(q, {"P_CAMARA"}, true);
    EXPECT_EQ(q.sql(), live);
}

// Tags match whole: switching `P_SIF` leaves `P_SIF_ORIGEM` alone, and both `P_SIF` blocks switch
// together. Two `:sif` occurrences still yield one `sif` parameter.
TEST_F(SqlBlocksTest, BlocksSwitchOnlyByTheirOwnTag) {
    const QString text =
        "select 1 from t where a = :a\n"
        "/*P_SIF(I)*/ and s = :sif /*P_SIF(F)*/\n"
        "/*P_SIF_ORIGEM(I)*/ and o = :origem /*P_SIF_ORIGEM(F)*/\n"
        "/*P_SIF(I)*/ and s2 = :sif /*P_SIF(F)*/";
    q.setSqlText(text);

    AtivarBlocosSQL(q, {"P_SIF"}, false);
    EXPECT_EQ(q.sqlText(),
              "select 1 from t where a = :a\n"
              "/*P_SIF(R) and s = ::sif P_SIF(R)*/\n"
              "/*P_SIF_ORIGEM(I)*/ and o = :origem /*P_SIF_ORIGEM(F)*/\n"
              "/*P_SIF(R) and s2 = ::sif P_SIF(R)*/");
    EXPECT_EQ(paramNames(q), QStringList({"a", "origem"}));

    AtivarBlocosSQL(q, {"P_SIF_ORIGEM"}, false);
    AtivarBlocosSQL(q, {"P_SIF"}, true);
    EXPECT_EQ(paramNames(q), QStringList({"a", "sif"}));
    EXPECT_TRUE(q.sqlText().contains("/*P_SIF_ORIGEM(R) and o = ::origem P_SIF_ORIGEM(R)*/"));

    AtivarBlocosSQL(q, {"P_SIF_ORIGEM"}, true);
    EXPECT_EQ(q.sqlText(), text);
}

// Inside the block an existing `::` doubles to `::::`, so switching on halves every run back
// exactly. Colons outside the block are untouched. The parameter list ends up empty, so neither
// `'HH24:MI'` nor `'a::b'` yields a parameter.
TEST_F(SqlBlocksTest, DoubledColonsDoubleAgainAndColonsOutsideStay) {
    const QString text =
        "select to_char(d, 'HH24:MI') h, 'a::b' x from t\n"
        "/*P_HORA(I)*/ where to_char(d, 'HH24::MI') = :hora /*P_HORA(F)*/";
    q.setSqlText(text);
    AtivarBlocosSQL(q, {"P_HORA"}, false);
    EXPECT_EQ(q.sqlText(),
              "select to_char(d, 'HH24:MI') h, 'a::b' x from t\n"
              "/*P_HORA(R) where to_char(d, 'HH24::::MI') = ::hora P_HORA(R)*/");
    EXPECT_TRUE(q.params().empty());
    AtivarBlocosSQL(q, {"P_HORA"}, true);
    EXPECT_EQ(q.sqlText(), text);
}

// A text with no complete block for the requested tag is left as it is, without error.
TEST_F(SqlBlocksTest, TextsWithoutAWholeBlockStayAsTheyAre) {
    const QString cases[] = {
        "select 1 from t /*P_A(I)*/ and a = :a /*P_A(F)*/",  // the tag switched is another one
        "select 1 from t /*P_B(I)*/ and b = :b",             // only the opening marker
    };
    for (const QString& text : cases) {
        q.setSqlText(text);
        AtivarBlocosSQL(q, {"P_B"}, false);
        EXPECT_EQ(q.sqlText(), text);
    }
}

// A closing marker before its opening one raises an `Error` naming the tag. The later well-formed
// pair is not switched either: text and parameters stay as they were.
TEST_F(SqlBlocksTest, ClosingMarkerBeforeOpeningMarkerIsReportedAndChangesNothing) {
    const QString text = "select 1 from t /*P_A(F)*/ and a = :a /*P_A(I)*/ /*P_A(F)*/";
    q.setSqlText(text);
    try {
        AtivarBlocosSQL(q, {"P_A"}, false);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("P_A"));
    }
    EXPECT_EQ(q.sqlText(), text);
    EXPECT_EQ(paramNames(q), QStringList({"a"}));
}

// Reparsing keeps the value of a parameter that stays live. `a` reads back as `int64` 7 through
// the name `"A"`, so lookup ignores case. `b` vanishes while off and returns unbound, without its
// old value.
TEST_F(SqlBlocksTest, ValuesOfParametersThatStayLiveAreKept) {
    q.setSqlText("select 1 from t where a = :a /*P_B(I)*/ and b = :b /*P_B(F)*/");
    q.paramByName("a").setAsInteger(7);
    q.paramByName("b").setAsString("x");
    AtivarBlocosSQL(q, {"P_B"}, false);
    EXPECT_EQ(q.paramByName("A").value(), Variant::int64(7));
    EXPECT_THROW(q.paramByName("b"), Error);
    AtivarBlocosSQL(q, {"P_B"}, true);
    EXPECT_FALSE(q.paramByName("b").isBound());
}

}  // namespace
}  // namespace qe
