/*
 * Tests `Variant`, a value tagged with its kind. `toString` gives display text with day-first
 * dates and omits the time at midnight, while `toServerText` gives ISO dates; both print numbers
 * without locale. Conversions throw `std::invalid_argument` on input they cannot represent.
 * Date-times convert to and from a day count with the time of day as a fraction, and equality
 * compares kind as well as value.
 */
#include "data/Variant.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qe {
namespace {

struct TextCase {
    Variant value;
    QString text;
    QString serverText;
};

TEST(VariantTest, TextsAreLocaleFreeAndDatesUnambiguousForTheServer) {
    const QDateTime midnight(QDate(2026, 2, 1), QTime(0, 0));
    const QDateTime morning(QDate(2026, 2, 1), QTime(8, 30, 5));
    // Reals print without trailing zeros. They switch to exponent form at 1e20 and 1e-7, but
    // 1000000 and 0.000001 stay in fixed form. Currency rounds to four decimals.
    const TextCase cases[] = {
        {Variant(), "", ""},
        {Variant::null(), "", ""},
        {Variant::int32(-42), "-42", "-42"},
        {Variant::uint8(200), "200", "200"},
        {Variant::real(5.0), "5", "5"},
        {Variant::real(1234.5), "1234.5", "1234.5"},
        {Variant::real(1000000.0), "1000000", "1000000"},
        {Variant::real(-7300000.0), "-7300000", "-7300000"},
        {Variant::real(1e20), "1e+20", "1e+20"},
        {Variant::real(0.000001), "0.000001", "0.000001"},
        {Variant::real(1e-7), "1e-07", "1e-07"},
        {Variant::single(0.1f), "0.1", "0.1"},
        {Variant::currency(10.12345), "10.1235", "10.1235"},
        {Variant::dateTime(midnight), "01/02/2026", "2026-02-01"},
        {Variant::dateTime(morning), "01/02/2026 08:30:05", "2026-02-01 08:30:05"},
        {Variant::text("ação"), "ação", "ação"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.value.toString(), c.text);
        EXPECT_EQ(c.value.toServerText(), c.serverText);
    }
}

TEST(VariantTest, ConversionsAndTheirRefusals) {
    // Text is trimmed before conversion. A decimal comma is refused, as `"1,5"` shows.
    EXPECT_DOUBLE_EQ(Variant::text(" 2.5 ").toDouble(), 2.5);
    EXPECT_EQ(Variant::text("123").toInt64(), 123);
    EXPECT_EQ(Variant::real(7.0).toInt(), 7);
    // Date-times count days from 30/12/1899, the time a fraction of the day.
    const QDateTime t(QDate(1899, 12, 31), QTime(3, 0));
    // `t` lies one day and three hours after the start day, so its number is 1 + 3/24 = 1.125, and
    // 1.125 converts back to `t`.
    EXPECT_DOUBLE_EQ(Variant::dateTime(t).toDouble(), 1.125);
    EXPECT_EQ(Variant::real(1.125).toDateTime(), t);
    EXPECT_EQ(Variant::text("16/12/2026 10:00:00").toDateTime(),
              QDateTime(QDate(2026, 12, 16), QTime(10, 0)));

    EXPECT_THROW(Variant::text("abc").toDouble(), std::invalid_argument);
    EXPECT_THROW(Variant::text("1,5").toDouble(), std::invalid_argument);
    EXPECT_THROW(Variant::null().toInt64(), std::invalid_argument);
    EXPECT_THROW(Variant().toDateTime(), std::invalid_argument);
    // 2^40 exceeds the 32-bit range, and the largest `uint64` exceeds the `int64` range, so both
    // throw instead of wrapping.
    EXPECT_THROW(Variant::int64(std::int64_t(1) << 40).toInt(), std::invalid_argument);
    EXPECT_THROW(Variant::uint64(~std::uint64_t(0)).toInt64(), std::invalid_argument);
}

TEST(VariantTest, DateNumbersCountWallClockDaysInBrazilsZone) {
    // Given a workstation in Brazil's zone: local mean time in 1899, summer time in some years,
    // and a midnight that summer time skipped
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    struct Case {
        QDate date;
        QTime time;
        double days;
    };
    // 43831 is a whole day count; 18:00 adds 0.75. The skipped midnight still counts a whole day.
    // Noon on the day before the start gives -0.5, the signed distance from the start.
    const Case cases[] = {
        {QDate(2020, 1, 1), QTime(0, 0), 43831},
        {QDate(2018, 12, 1), QTime(18, 0), 43435.75},
        {QDate(2018, 11, 4), QTime(0, 0), 43408},
        {QDate(1899, 12, 29), QTime(12, 0), -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // Then a date counts whole days from 30/12/1899 and back, time of day as a fraction
        const QDateTime v = wallClock(c.date, c.time);
        EXPECT_DOUBLE_EQ(Variant::dateTime(v).toDouble(), c.days);
        // The day number must convert back to the same date and time and a valid value, even where
        // summer time skipped that midnight.
        const QDateTime back = Variant::real(c.days).toDateTime();
        EXPECT_EQ(back.date(), c.date);
        EXPECT_EQ(back.time(), c.time);
        EXPECT_TRUE(back.isValid());
    }
}

// Equal value with a different kind compares unequal, and a default-constructed `Variant` is not
// equal to `null()`.
TEST(VariantTest, EqualityNeedsTheSameKind) {
    EXPECT_EQ(Variant::int32(5), Variant::int32(5));
    EXPECT_FALSE(Variant::int32(5) == Variant::int16(5));
    EXPECT_FALSE(Variant() == Variant::null());
    EXPECT_EQ(Variant::null(), Variant::null());
}

}  // namespace
}  // namespace qe
