// The query keeps its rows in a typed store of its own; these cases hold every cell against the
// text libpq itself gives for the same statement.
#include "ServerFixture.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "support/ScopedTimeZone.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <string>

namespace qe {
namespace {

using QueryStoreTest = test::ServerTest;

// The value libpq's text stands for, read independently of the store.
void expectSameCell(const Query& q, int row, int column, const std::optional<std::string>& server) {
    const auto where = [&] {
        return "row " + std::to_string(row) + ", " + q.fieldName(column).toStdString();
    };
    ASSERT_EQ(q.isNull(row, column), !server.has_value()) << where();
    if (!server) {
        EXPECT_EQ(q.value(row, column), Variant::null()) << where();
        EXPECT_EQ(q.text(row, column), QString()) << where();
        return;
    }
    const QString text = QString::fromStdString(*server);
    switch (q.fieldType(column)) {
        case FieldType::DateTime: {
            const QDateTime expected =
                QDateTime::fromString(QString(text).replace(u' ', u'T'), Qt::ISODateWithMs);
            EXPECT_EQ(q.value(row, column).toDateTime(), expected) << where() << " " << *server;
            break;
        }
        case FieldType::Boolean:
            EXPECT_EQ(q.value(row, column), Variant::boolean(text == "t")) << where();
            break;
        case FieldType::Float: {
            EXPECT_EQ(q.text(row, column), text) << where();
            const double expected = std::strtod(server->c_str(), nullptr);
            const double actual = q.value(row, column).toDouble();
            EXPECT_TRUE(actual == expected || (std::isnan(actual) && std::isnan(expected)))
                << where() << " " << *server;
            break;
        }
        case FieldType::Integer:
            EXPECT_EQ(q.text(row, column), text) << where();
            EXPECT_EQ(q.value(row, column).toInt64(), text.toLongLong()) << where();
            break;
        default:
            EXPECT_EQ(q.text(row, column), text) << where();
            EXPECT_EQ(q.value(row, column), Variant::text(text)) << where();
            break;
    }
}

void expectSameAsLibpq(Query& q, PGconn* conn, const std::string& sql) {
    q.setSqlText(QString::fromStdString(sql));
    q.open();
    const std::vector<test::Row> rows = test::query(conn, sql);
    ASSERT_EQ(q.recordCount(), int(rows.size()));
    for (int r = 0; r < q.recordCount(); ++r) {
        ASSERT_EQ(q.fieldCount(), int(rows[size_t(r)].size()));
        for (int c = 0; c < q.fieldCount(); ++c) {
            expectSameCell(q, r, c, rows[size_t(r)][size_t(c)]);
        }
    }
}

TEST_F(QueryStoreTest, ExtremeValuesReadAsLibpqGivesThem) {
    // Given one column per edge: extremes of each whole-number width, decimals with trailing zeros,
    // more digits than a double holds, special floats, empty and long texts, far dates
    const std::string sql = R"(
        select CAST(-32768 AS smallint) i2, CAST(-2147483648 AS integer) i4,
               CAST(-9223372036854775808 AS bigint) i8min, CAST(9223372036854775807 AS bigint) i8max,
               CAST(0.10 AS numeric(6,2)) dec_zero, CAST(-1234567.000 AS numeric) dec_neg,
               CAST('12345678901234567890.123456789' AS numeric) dec_long, CAST('NaN' AS numeric) dec_nan,
               CAST('0.000000000000000000000000000001' AS numeric) dec_tiny,
               CAST(1e-7 AS float8) f_small, CAST('-0' AS float8) f_negzero, CAST('Infinity' AS float8) f_inf,
               CAST(0.1 AS float4) f4, CAST(1.7976931348623157e308 AS float8) f_max,
               '' empty_text, repeat('ação ', 20000) long_text, CAST('x' AS char(3)) padded,
               CAST('0001-01-01' AS date) first_day, CAST('9999-12-31 23:59:59.999' AS timestamp) last_ms,
               CAST('2024-02-29 12:00:00' AS timestamp) leap, CAST('2026-03-01 10:00:00' AS date) plain_day,
               CAST('2026-03-01 10:00:00.5+05:30' AS timestamptz) zoned, false flag,
               CAST(NULL AS numeric) dec_null, CAST(NULL AS text) text_null, CAST(NULL AS boolean) flag_null)";
    Query q(db());
    expectSameAsLibpq(q, conn(), sql);
    // Then the kinds are those the ERP's routines take
    EXPECT_EQ(q.fieldByName("i2").value().kind(), Variant::Kind::Int16);
    EXPECT_EQ(q.fieldByName("i4").value().kind(), Variant::Kind::Int32);
    EXPECT_EQ(q.fieldByName("i8min").value().kind(), Variant::Kind::Int64);
    EXPECT_EQ(q.fieldByName("empty_text").isNull(), false);
    EXPECT_EQ(q.fieldByName("flag").asString(), "False");
}

TEST_F(QueryStoreTest, UnreadableDatesAreBlankButNotNull) {
    Query q(db());
    q.setSqlText("select CAST('infinity' AS timestamp) a, CAST('0044-03-15 BC' AS date) b");
    q.open();
    for (int c = 0; c < 2; ++c) {
        EXPECT_FALSE(q.isNull(0, c));
        EXPECT_FALSE(q.value(0, c).toDateTime().isValid());
        EXPECT_EQ(q.text(0, c), "");
    }
}

TEST_F(QueryStoreTest, WallClockTimesTheWorkstationZoneSkipsStillRead) {
    // Given a workstation in Brazil's zone, where the clock jumped from 00:00 to 01:00 when summer
    // time began, and server times inside that hour (a production date is midnight)
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    Query q(db());
    q.setSqlText(
        "select CAST('2018-11-04' AS date) a, CAST('2018-11-04 00:30:15' AS timestamp(0)) b, "
        "CAST('2018-11-05 00:00:00' AS timestamp(0)) c");
    q.open();
    // Then each reads as the server wrote it, as a date-time and as the grid's text
    const QDateTime expected[] = {QDateTime(QDate(2018, 11, 4), QTime(0, 0)),
                                  QDateTime(QDate(2018, 11, 4), QTime(0, 30, 15)),
                                  QDateTime(QDate(2018, 11, 5), QTime(0, 0))};
    const QString texts[] = {"04/11/2018", "04/11/2018 00:30:15", "05/11/2018"};
    for (int c = 0; c < 3; ++c) {
        const QDateTime v = q.value(0, c).toDateTime();
        EXPECT_EQ(v.date(), expected[c].date()) << c;
        EXPECT_EQ(v.time(), expected[c].time()) << c;
        EXPECT_EQ(q.text(0, c), texts[c]);
    }
}

TEST_F(QueryStoreTest, ManyRowsAcrossBlocksAndWideningReadAsLibpqGivesThem) {
    // Given more rows than a block holds, a whole-number column that needs 64 bits only late, texts
    // that repeat beside texts that never do, decimals of varying scale and NULLs in every column
    const std::string sql = R"(
        select g,
               case when g % 11 = 0 then null when g > 17000 then CAST(g AS bigint) * 100000000 else g end big,
               case when g % 13 = 0 then null else 'status ' || (g % 7) end status,
               case when g % 17 = 0 then null else 'caixa-' || g end code,
               case when g % 19 = 0 then null else round(CAST(g AS numeric) / 7, g % 5) end peso,
               case when g % 23 = 0 then null
                    else CAST('2020-01-01' AS timestamp) + g * interval '37 minutes 1.5 seconds' end quando,
               g % 3 = 0 flag
          from generate_series(1, 20000) g order by g)";
    Query q(db());
    expectSameAsLibpq(q, conn(), sql);
    // Then the typed reads that grids use agree with the values, and refuse NULLs and other kinds
    const int big = q.fieldIndex("big");
    const int peso = q.fieldIndex("peso");
    const int quando = q.fieldIndex("quando");
    const int status = q.fieldIndex("status");
    qint64 i = 0;
    double d = 0;
    EXPECT_TRUE(q.storedInteger(19999, big, i));
    EXPECT_EQ(i, 20000LL * 100000000);
    EXPECT_FALSE(q.storedInteger(10, big, i));  // NULL
    EXPECT_TRUE(q.storedNumber(0, peso, d));
    EXPECT_DOUBLE_EQ(d, 0.1);
    EXPECT_FALSE(q.storedInteger(0, peso, i));
    EXPECT_STREQ(q.rawText(0, status), "status 1");
    EXPECT_EQ(q.rawText(0, peso), nullptr);
    qint64 key = 0;
    EXPECT_TRUE(q.storedDateKey(0, quando, key));
    EXPECT_EQ(key, QDate(2020, 1, 1).toJulianDay() * 86400000 + (37 * 60 + 1) * 1000 + 500);
}

TEST_F(QueryStoreTest, EditedCellsAreReadOnlyThroughTheirValue) {
    Query q(db());
    q.setSqlText("select 1 n, 2.5 d, 'a' t, CAST('2026-01-01' AS date) w");
    q.open();
    qint64 i = 0;
    double d = 0;
    qint64 key = 0;
    q.setValue(0, 0, Variant::int32(7));
    q.setValue(0, 1, Variant::real(3));
    q.setValue(0, 2, Variant::text("b"));
    q.setValue(0, 3, Variant::null());
    EXPECT_FALSE(q.storedInteger(0, 0, i));
    EXPECT_FALSE(q.storedNumber(0, 1, d));
    EXPECT_EQ(q.rawText(0, 2), nullptr);
    EXPECT_FALSE(q.storedDateKey(0, 3, key));
    EXPECT_EQ(q.text(0, 1), "3");
    EXPECT_THROW(q.rawText(1, 2), Error);
}

}  // namespace
}  // namespace qe
