/*
 * Tests routines whose answers need no server: the pure text replacement `SubstituirTexto`, and
 * the early answers of `NomeEmpresa` and `GravarClausulaIn` that are decided before any statement
 * runs. The `Database` here is never connected, so any answer that does reach the server surfaces
 * as `DatabaseError`.
 */
#include "data/QuilaRoutines.h"

#include "data/Database.h"
#include "data/Errors.h"

#include <gtest/gtest.h>

namespace qe {
namespace {

// Matches are replaced left to right without overlap, and the output is never rescanned. For
// `"aaa"`, the match at 0 consumes two a's and the lone a left over does not match. An empty
// search text changes nothing, and matching is case-sensitive.
TEST(SubstituirTextoTest, ReplacesFromTheLeftWithoutRescanning) {
    struct Case {
        QString text, antigo, novo, expected;
    };
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},
        {"a:b", ":", "::", "a::b"},
        {"a", "a", "aa", "aa"},  // the replacement is not searched again
        {"Abc abc", "a", "x", "Abc xbc"},
        {"", "a", "b", ""},
        {"x/*T(I)*/y/*T(I)*/", "/*T(I)*/", "/*T(R)", "x/*T(R)y/*T(R)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubstituirTexto(c.text, c.antigo, c.novo), c.expected) << c.text.toStdString();
    }
}

// With no connection, any statement would fail: these answers come without one.
TEST(QuilaRoutinesWithoutServerTest, AnswersThatNeedNoStatement) {
    // A `Database` named `"Data_Base"` exists but never connects. Codes 0 and below answer
    // `"<Todas>"` directly, while code 1 needs a statement and fails.
    Database db{QStringLiteral("Data_Base")};
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-5), "<Todas>");
    EXPECT_THROW(NomeEmpresa(1), DatabaseError);

    for (const Variant& refused :
         {Variant(), Variant::null(), Variant::boolean(true), Variant::int64(1), Variant::int8(1),
          Variant::uint16(1), Variant::uint32(1), Variant::uint64(1), Variant::wideText("x")}) {
        try {
            GravarClausulaIn(1, refused);
            ADD_FAILURE() << "accepted kind " << int(refused.kind());
        } catch (const DatabaseError&) {
            ADD_FAILURE() << "kind " << int(refused.kind()) << " reached the server";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
}

}  // namespace
}  // namespace qe
