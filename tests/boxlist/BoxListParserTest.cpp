/*
 * Tests the three ways BoxListParser reads box codes: picking the code column out of a table of
 * rows, splitting CSV text into rows, and splitting pasted text into codes.
 */
#include "quality/boxlist/BoxListParser.h"

#include <gtest/gtest.h>

namespace qe::quality {
namespace {

TEST(BoxListParser, TheBoxColumnOfATable) {
    struct Case {
        const char* name;
        QList<QStringList> rows;
        QStringList codes;
    };
    // When a header is recognised, its row is dropped and the cells below it are trimmed. Without
    // one, the first non-empty column is read from its first row, so "Código" counts as a code.
    // Empty cells are skipped.
    const Case cases[] = {
        {"header names the box, in any case and accents",
         {{"Produto", "NÚMERO DA CAIXA"}, {"Picanha", "0000000007"}, {"Alcatra", " 0000000008 "}},
         {"0000000007", "0000000008"}},
        {"label or box also name it, after blank rows",
         {{}, {"", ""}, {"Peso", "Box"}, {"1,5", "A1"}},
         {"A1"}},
        {"no header: the first column holding anything, every row kept",
         {{"", "Código"}, {"", "0000000007"}, {"", ""}, {"", "0000000009"}},
         {"Código", "0000000007", "0000000009"}},
        {"ragged rows leave no gap in the codes",
         {{"Etiqueta", "x"}, {"1"}, {}, {"", "y"}, {"2"}},
         {"1", "2"}},
        {"nothing at all", {{}, {" "}}, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case, since every case runs inside one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxListParser::codigosDaTabela(c.rows), c.codes);
    }
}

TEST(BoxListParser, CsvFieldsMayHoldSeparatorsAndQuotes) {
    const QList<QStringList> expected{
        {"Caixa", "Obs"}, {"0000000007", "a;b \"c\""}, {"0000000008", "linha\nquebrada"}, {"0000000009", ""}};
    // Doubled quotes inside a quoted field become one quote. A quoted newline stays in the field,
    // CRLF and LF both end a row, and a trailing separator yields an empty last field.
    EXPECT_EQ(BoxListParser::linhasCsv(QStringLiteral(
                  "Caixa;Obs\r\n0000000007;\"a;b \"\"c\"\"\"\n0000000008;\"linha\nquebrada\"\n0000000009;")),
              expected);
    // The first line decides the separator: a comma when it has no semicolon.
    EXPECT_EQ(BoxListParser::linhasCsv(QStringLiteral("Caixa,Peso\n7,\"1,5\"\n")),
              (QList<QStringList>{{"Caixa", "Peso"}, {"7", "1,5"}}));
}

TEST(BoxListParser, PastedTextSplitsOnEverySeparator) {
    // Whitespace is trimmed, blank lines are dropped, and quotes around a code are removed.
    EXPECT_EQ(BoxListParser::codigosDoTexto(QStringLiteral(" 1 \r\n\r\n2\t3;4,\"5\"\n\n  \n6")),
              (QStringList{"1", "2", "3", "4", "5", "6"}));
}

}  // namespace
}  // namespace qe::quality
