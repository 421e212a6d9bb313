/*
 * Tests how LabelReference reads typed text as a box number or a pallet, and whether the lookup it
 * prepares finds the expected label. The parse test needs no database. The fixture's resolve runs
 * parse, prepareLookup and open on a fresh Query. Its of helper builds the same
 * "company/warehouse/product" text straight from the tables, so the two results can be compared as
 * plain strings. The database tests choose their inputs from the demo data at run time. They
 * therefore need active labels, labels with expedido or cancelado set, a repeated box and a pallet
 * that mixes active and inactive labels.
 */
#include "LabelDatabaseTest.h"
#include "data/Errors.h"
#include "quality/search/LabelReference.h"

namespace qe::quality {
namespace {

// Only a capital P at the start of the text, after trimming, makes a pallet. Box numbers keep
// their spaces and a small p, as in " 0123 " and "p123". Pallet keys lose both the spaces and the
// P, so "  P7 " gives the key "7". Text made only of blanks throws std::invalid_argument.
TEST(LabelReferenceParse, OnlyACapitalPMarksAPallet) {
    struct Case {
        const char* typed;
        LabelReference::Kind kind;
        const char* key;
    };
    for (const Case& c : {Case{"0000000123", LabelReference::Kind::BoxNumber, "0000000123"},
                          Case{"p123", LabelReference::Kind::BoxNumber, "p123"},
                          Case{" 0123 ", LabelReference::Kind::BoxNumber, " 0123 "},
                          Case{"P12", LabelReference::Kind::Pallet, "12"},
                          Case{"  P7 ", LabelReference::Kind::Pallet, "7"}}) {
        const LabelReference ref = LabelReference::parse(QString::fromLatin1(c.typed));
        // The typed text goes into each failure message, so a failing row of the loop names
        // itself.
        EXPECT_EQ(ref.kind(), c.kind) << c.typed;
        EXPECT_EQ(ref.key(), QString::fromLatin1(c.key)) << c.typed;
    }
    EXPECT_THROW(LabelReference::parse(QStringLiteral("   ")), std::invalid_argument);
}

class LabelReferenceTest : public test::LabelDatabaseTest {
protected:
    // The lookup's row as "company/warehouse/product", or "" when it finds nothing.
    std::string resolve(const QString& typed) {
        Query q(db());
        // prepareLookup must give q both its statement and its parameters, since q is opened with
        // nothing else done to it.
        LabelReference::parse(typed).prepareLookup(q);
        q.open();
        if (q.isEmpty()) {
            return "";
        }
        // The three codes are joined with "/" in the same order as in of(), so equal strings mean
        // the same company, warehouse and product.
        return std::to_string(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger()) + "/" +
               std::to_string(q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger()) + "/" +
               std::to_string(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asInteger());
    }
    // The same for a label, straight from the tables.
    std::string of(const std::string& labelId) {
        // labelId is pasted into the SQL without quotes, so it must be a numeric id. The SQL "||"
        // operator builds the "company/warehouse/product" text.
        return scalar(
            R"(
                select a.codigo_empresa || '/' || le.codigo_almoxarifado || '/' || p.codigo_produto
                from quila_pcp.lote_entrada le
                join quila_mat.almoxarifado a on a.codigo_almoxarifado = le.codigo_almoxarifado
                join quila_ven.produto p on p.sequencial_produto = le.sequencial_produto
                where le.id_lote_entrada = )" +
            labelId);
    }
    // Returns the box number of one label that meets the where clause; "limit 1" takes any one of
    // them.
    QString boxOf(const std::string& where) {
        return QString::fromStdString(
            scalar("select numero_caixa from quila_pcp.lote_entrada le where " + where + " limit 1"));
    }
};

TEST_F(LabelReferenceTest, ResolvesActiveBoxesOnly) {
    // The lowest-id label of warehouse 201 with expedido = 0 and cancelado = 0 is the active
    // sample.
    const std::string active = scalar(
        R"(
            select min(id_lote_entrada) from quila_pcp.lote_entrada where expedido = 0 and cancelado = 0
            and codigo_almoxarifado = 201)");
    EXPECT_EQ(resolve(boxOf("id_lote_entrada = " + active)), of(active));
    // Shipped or cancelled boxes are not resolved, whatever the screen's label choice.
    const QString shipped = boxOf(
        R"(
            expedido = 1 and cancelado = 0 and numero_caixa not in (select numero_caixa
            from quila_pcp.lote_entrada where expedido = 0 and cancelado = 0))");
    const QString cancelled = boxOf(
        R"(
            cancelado = 1 and numero_caixa not in (select numero_caixa
            from quila_pcp.lote_entrada where expedido = 0 and cancelado = 0))");
    // Stops the test when the demo holds no such box, so resolve("") cannot pass on an empty
    // input.
    ASSERT_FALSE(shipped.isEmpty());
    ASSERT_FALSE(cancelled.isEmpty());
    EXPECT_EQ(resolve(shipped), "");
    EXPECT_EQ(resolve(cancelled), "");
    EXPECT_EQ(resolve(QStringLiteral("NAO-EXISTE")), "");
    // A small p is part of a box number.
    EXPECT_EQ(resolve(QStringLiteral("p") + boxOf("id_lote_entrada = " + active)), "");
}

// Three labels share the box "REPETIDA", in warehouses 201, 301 and 101. Then 9200000 gets
// expedido = 1. That leaves 9200001 and 9200002 active, and the lowest active id, 9200001, is
// expected rather than the first row inserted.
TEST_F(LabelReferenceTest, ARepeatedBoxNumberResolvesToItsFirstActiveLabel) {
    scratch().exec(
        R"(
        insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                                            codigo_almoxarifado, peso)
        select id, 'REPETIDA', sequencial_produto, alm, 1
          from (values (9200002, 201), (9200001, 301), (9200000, 101)) v(id, alm),
               (select min(sequencial_produto) sequencial_produto from quila_ven.produto) p;
        update quila_pcp.lote_entrada set expedido = 1 where id_lote_entrada = 9200000)");
    EXPECT_EQ(resolve(QStringLiteral("REPETIDA")), of("9200001"));
}

TEST_F(LabelReferenceTest, APalletCodeResolvesToThePalletsFirstActiveLabel) {
    // Picks the lowest pallet that holds both an inactive label and an active one, so the test
    // shows that inactive labels are skipped when the pallet's first label is chosen.
    const std::string pallet = scalar(
        R"(
            select id_pallet from quila_pcp.lote_entrada where id_pallet is not null group by id_pallet
            having bool_or(expedido = 1 or cancelado = 1) and bool_or(expedido = 0 and cancelado = 0)
            order by id_pallet limit 1)");
    ASSERT_FALSE(pallet.empty());
    const std::string first =
        scalar("select min(id_lote_entrada) from quila_pcp.lote_entrada where id_pallet = " + pallet +
               " and expedido = 0 and cancelado = 0");
    // The spaces around " P<n> " are trimmed by parse, as in the parse test.
    EXPECT_EQ(resolve(QStringLiteral(" P%1 ").arg(QString::fromStdString(pallet))), of(first));
    // A pallet number with no labels resolves to nothing rather than throwing.
    EXPECT_EQ(resolve(QStringLiteral("P999999999")), "");
    // The pallet number is compared as a number: text that is not one is the server's refusal.
    EXPECT_THROW(resolve(QStringLiteral("PABC")), DatabaseError);
}

}  // namespace
}  // namespace qe::quality
