#include "ScreenFixture.h"

#include "data/Errors.h"
#include "data/QuilaRoutines.h"

#include <QDateTime>

#include <libpq-fe.h>

namespace qe::test {
namespace {

// The list form against the one-value form, on the screen's own session (the key lists are private
// to it).
class ClausulaInListaTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        openScreen();
    }
    QString sessionValue(const QString& sql) {
        return QString::fromStdString(conn_->text(sql.toStdString()));
    }
    // The rows of one key as sorted "numero|data|caracter" lines.
    QString rows(int chave) {
        return sessionValue(QStringLiteral(R"(
                select coalesce(string_agg(concat_ws('|', coalesce(CAST(numero AS text), '-'),
                                                     coalesce(CAST(data AS text), '-'), coalesce(caracter, '-')),
                                           E'\n' order by numero, data, caracter), '')
                  from quila.clausula_in where chave = %1)")
                                .arg(chave));
    }
};

TEST_F(ClausulaInListaTest, WritesTheRowsOfOneCallPerValue) {
    // Given every accepted kind, and texts that a naive array literal would split or unquote.
    const QList<Variant> values{
        Variant::int16(-7),
        Variant::int32(123456789),
        Variant::uint8(200),
        Variant::single(2.5f),
        Variant::real(1234.5678),
        Variant::real(9007199254740991.0),
        Variant::currency(10.12345),
        Variant::dateTime(QDateTime(QDate(2026, 2, 1), QTime(10, 20, 30))),
        Variant::text(QStringLiteral("a'b; --")),
        Variant::text(QStringLiteral("x,y{z}\"q\"\\n NULL")),
        Variant::text(QStringLiteral("NULL")),
        Variant::text(QString()),
    };
    // When written one by one under key 1 and as a list under key 2.
    for (const Variant& v : values) {
        GravarClausulaIn(1, v);
    }
    GravarClausulaInLista(2, values);
    // Then both keys hold the same rows.
    EXPECT_EQ(sessionValue("select count(*) from quila.clausula_in where chave = 2"), "12");
    EXPECT_EQ(rows(2), rows(1));
}

TEST_F(ClausulaInListaTest, ARefusedKindAnywhereWritesNothing) {
    for (const Variant& refused : {Variant(), Variant::null(), Variant::boolean(true), Variant::int64(5),
                                   Variant::uint32(5), Variant::wideText(QStringLiteral("x"))}) {
        try {
            GravarClausulaInLista(1, {Variant::int32(1), refused, Variant::int32(2)});
            ADD_FAILURE() << "accepted kind " << int(refused.kind());
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    GravarClausulaInLista(1, {});
    EXPECT_EQ(sessionValue("select count(*) from quila.clausula_in"), "0");
}

}  // namespace
}  // namespace qe::test
