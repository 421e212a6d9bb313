/*
 * Tests SqlText, which loads a named SQL statement and fills its placeholders: numbers through
 * number(), a one-letter kind through operationKind(). text() throws Error while any placeholder
 * is still open. The label query must also carry an opening and a closing marker for each block
 * tag LabelSearch lists.
 */
#include "data/Errors.h"
#include "quality/search/LabelSearch.h"
#include "quality/sql/SqlText.h"

#include <gtest/gtest.h>

namespace qe::quality {
namespace {

TEST(SqlText, FillsPlaceholdersWithNumbersOnly) {
    const QString sql = SqlText(QStringLiteral("PesquisaEndereco"))
                            .number(QStringLiteral("EMPRESA_CORRENTE"), 12)
                            .number(QStringLiteral("CAMARA"), -3)
                            .text();
    // The same placeholder can appear more than once, and every occurrence gets the value:
    // EMPRESA_CORRENTE yields 12 twice here.
    EXPECT_TRUE(sql.contains(QStringLiteral("CASE 12 WHEN 0 THEN A.CODIGO_EMPRESA ELSE 12 END")));
    // A negative code in parentheses, so no "- -3" can open a comment.
    EXPECT_TRUE(sql.contains(QStringLiteral("((-3) <= 0 OR E.ID_CAMARA = (-3))")));
    EXPECT_FALSE(sql.contains(QLatin1Char('{')));
}

TEST(SqlText, RefusesOpenOrUnknownPlaceholdersAndOtherOperationKinds) {
    SqlText partly(QStringLiteral("PesquisaEndereco"));
    partly.number(QStringLiteral("CAMARA"), 0);
    // With CAMARA filled, EMPRESA_CORRENTE is the only placeholder still open.
    EXPECT_EQ(partly.openPlaceholders(), QStringList{QStringLiteral("EMPRESA_CORRENTE")});
    EXPECT_THROW(partly.text(), Error);
    // A placeholder name the statement lacks throws std::logic_error rather than Error.
    EXPECT_THROW(partly.number(QStringLiteral("EMPRESA"), 1), std::logic_error);

    SqlText motivo(QStringLiteral("PesquisaMotivoBloqueio"));
    // 'X' is refused while 'D' is written into the query as a quoted literal.
    EXPECT_THROW(motivo.operationKind(QStringLiteral("TIPO_OPERACAO"), QLatin1Char('X')), Error);
    EXPECT_TRUE(motivo.operationKind(QStringLiteral("TIPO_OPERACAO"), QLatin1Char('D'))
                    .text()
                    .contains(QStringLiteral("M.TIPO = 'D'")));

    EXPECT_THROW(SqlText(QStringLiteral("NaoExiste")), std::logic_error);
    EXPECT_THROW(sqlText(QStringLiteral("PesquisaAlmoxarifado")), Error);
}

TEST(SqlText, LabelQueryKeepsEveryBlockLive) {
    const QString sql = SqlText(QStringLiteral("Q_LoteEntrada")).text();
    // A misspelt tag would be skipped silently and its filter never applied.
    ASSERT_EQ(LabelSearch::blockTags().size(), 28);
    for (const QString& tag : LabelSearch::blockTags()) {
        // Each tag's (I) and (F) markers must appear exactly once.
        EXPECT_EQ(sql.count(QStringLiteral("/*%1(I)*/").arg(tag)), 1) << tag.toStdString();
        EXPECT_EQ(sql.count(QStringLiteral("/*%1(F)*/").arg(tag)), 1) << tag.toStdString();
    }
    EXPECT_FALSE(sql.contains(QStringLiteral("(R)")));
}

}  // namespace
}  // namespace qe::quality
