/*
 * Tests the server-backed routines against the scratch database, using the fixture's per-test
 * connection that `Database` adopts. `SetUpTestSuite` seeds three company rows in a reserved code
 * range once for the suite. Each test then gets a fresh session, so the session-private rows of
 * `quila.clausula_in` start empty, and the row counts below depend on that. `sessionValue` and
 * `sessionExec` go through `db()` rather than the scratch handle, because only the adopted session
 * can see its own key lists and settings.
 */
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "data/QuilaRoutines.h"

#include <functional>

namespace qe {
namespace {

class QuilaRoutinesTest : public test::ServerTest {
protected:
    // The delete runs before the insert so that a rerun against the program-wide scratch database
    // finds no duplicate codes. The shared uf `'ZZ'` gives the lookup by uf in
    // `BuscaValorFindsTheFirstRowOrNull` a key common to all three rows.
    static void SetUpTestSuite() {
        test::ServerTest::SetUpTestSuite();
        scratch().exec(
            R"(
                delete from quila_fis.empresa where codigo_empresa between 990001 and 990009;
                insert into quila_fis.empresa (codigo_empresa, razao_social, uf) values
                (990001, 'Frigorífico São João Ltda', 'ZZ'), (990002, 'Segunda', 'ZZ'),
                (990003, 'Terceira', 'ZZ'))");
    }

    // Runs a statement on the adopted session (where the key lists are private).
    QString sessionValue(const QString& sql) {
        Query q(db());
        q.setSqlText(sql);
        q.open();
        // An empty result yields the marker `"<nenhuma>"` rather than `""`, so a missing row is
        // never mistaken for a stored empty text.
        return q.isEmpty() ? QStringLiteral("<nenhuma>") : q.field(0).asString();
    }
    void sessionExec(const QString& sql) {
        Query q(db());
        q.setSqlText(sql);
        q.execSql();
    }
};

// The first name shows that upper-casing also reaches accented letters. An unknown code gives an
// empty text, while code 0 gives `"<Todas>"` without any row behind it.
TEST_F(QuilaRoutinesTest, NomeEmpresaInUpperCaseOrEmpty) {
    EXPECT_EQ(NomeEmpresa(990001).toStdString(), "FRIGORÍFICO SÃO JOÃO LTDA");
    EXPECT_EQ(NomeEmpresa(990099), "");
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
}

// The arguments are table, result column, key column, extra condition and key value. The first
// three checks show that an `int32`, a `real` or a numeric text key all match the integer column.
TEST_F(QuilaRoutinesTest, BuscaValorFindsTheFirstRowOrNull) {
    const Variant byNumber =
        BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::int32(990002));
    EXPECT_EQ(byNumber, Variant::text("Segunda"));
    EXPECT_EQ(BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::real(990003.0)),
              Variant::text("Terceira"));
    EXPECT_EQ(BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::text("990003")),
              Variant::text("Terceira"));
    // All three seeded rows have uf `'ZZ'`, and the extra condition drops 990001, which leaves
    // 990002 and 990003; the test expects 990002.
    EXPECT_EQ(BuscaValor("QUILA_FIS.Empresa", "Codigo_empresa", "UF", "CODIGO_EMPRESA > 990001",
                         Variant::text("ZZ"))
                  .toInt64(),
              990002);
    EXPECT_TRUE(BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::int32(990099))
                    .isNull());
    // The extra condition narrows the match. It is false for code 990002's row, so no row
    // qualifies and the result is null.
    EXPECT_TRUE(BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "CODIGO_EMPRESA = 1",
                           Variant::int32(990002))
                    .isNull());
    // No key: nothing matches, as on the ERP's server where an empty text is null.
    EXPECT_TRUE(
        BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::null()).isNull());
    // A typed key that is no number never becomes SQL.
    EXPECT_THROW(
        BuscaValor("QUILA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant::text("1 or 1=1")),
        DatabaseError);
}

// Setting the company through `pkg_quila_set_empresa` on the adopted session changes what
// `EmpresaAtual` returns, and the value comes back with kind `Int32`. The server clock may differ
// from the local one by at most 5 seconds.
TEST_F(QuilaRoutinesTest, EmpresaAtualAndDataHoraServidorAskTheServer) {
    sessionExec("select quila.pkg_quila_set_empresa(990002)");
    const Variant empresa = EmpresaAtual();
    EXPECT_EQ(empresa.kind(), Variant::Kind::Int32);
    EXPECT_EQ(empresa.toInt(), 990002);
    sessionExec("select quila.pkg_quila_set_empresa(990003)");
    EXPECT_EQ(EmpresaAtual().toInt(), 990003);

    const QDateTime server = DataHoraServidor();
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(QuilaRoutinesTest, GravarClausulaInPutsEachKindInItsColumn) {
    // A month-first session must not turn 01/02 into January 2nd.
    sessionExec("select set_config('datestyle', 'ISO, MDY', false)");
    // Each case gives a value, the one column of `clausula_in` it must land in, and that column's
    // text as the server casts it.
    struct Case {
        Variant value;
        const char* column;
        const char* stored;
    };
    // Currency 10.12345 is stored as 10.1235, rounded to four decimals. Both date-times must read
    // back day 1 of month 2 despite the `MDY` session setting.
    const Case cases[] = {
        {Variant::int16(-7), "numero", "-7"},
        {Variant::int32(123456789), "numero", "123456789"},
        {Variant::uint8(200), "numero", "200"},
        {Variant::single(2.5f), "numero", "2.5"},
        {Variant::real(1234.5678), "numero", "1234.5678"},
        {Variant::currency(10.12345), "numero", "10.1235"},
        {Variant::dateTime(QDateTime(QDate(2026, 2, 1), QTime(10, 20, 30))), "data", "2026-02-01 10:20:30"},
        {Variant::dateTime(QDateTime(QDate(2026, 2, 1), QTime(0, 0))), "data", "2026-02-01 00:00:00"},
        {Variant::text("a'b; --"), "caracter", "a'b; --"},
    };
    // Pre-incrementing from 100 gives each case its own key, 101 to 109, so every query reads
    // exactly the row that case wrote.
    int chave = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GravarClausulaIn(++chave, c.value);
        // `num_nonnulls` equal to 1 proves that the value filled only its own column and left the
        // other two null.
        const QString sql(R"(
            select CAST(%1 AS text) || '|' || CAST(num_nonnulls(numero, data, caracter) AS text)
              from quila.clausula_in where chave = %2)");
        EXPECT_EQ(sessionValue(sql.arg(c.column).arg(chave)), QString(c.stored) + "|1");
    }
    // One row per call: the count equals the number of cases.
    EXPECT_EQ(sessionValue("select count(*) from quila.clausula_in"), QString::number(std::size(cases)));
}

// Each refused kind must raise `Error` with the fixed message. The final count of 0 shows that no
// refusal inserted a row first.
TEST_F(QuilaRoutinesTest, RefusedKindsInsertNothing) {
    for (const Variant& refused :
         {Variant(), Variant::null(), Variant::boolean(false), Variant::int64(5), Variant::int8(5),
          Variant::uint16(5), Variant::uint32(5), Variant::uint64(5), Variant::wideText("x")}) {
        try {
            GravarClausulaIn(1, refused);
            ADD_FAILURE() << "accepted kind " << int(refused.kind());
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(sessionValue("select count(*) from quila.clausula_in"), "0");
}

// Two rows go into list 1 and one into list 2. Clearing list 1 must leave only the list-2 row,
// `"2:20"`.
TEST_F(QuilaRoutinesTest, LimparClausulaInEmptiesOneList) {
    GravarClausulaIn(1, Variant::int32(10));
    GravarClausulaIn(1, Variant::int32(11));
    GravarClausulaIn(2, Variant::int32(20));
    LimparClausulaIn(1);
    EXPECT_EQ(sessionValue(R"(
        select string_agg(CAST(chave AS text) || ':' || CAST(numero AS text), ',') from
        quila.clausula_in)"),
              "2:20");
}

}  // namespace
}  // namespace qe
