/*
 * Checks formatNumber patterns under Brazilian conventions, where a dot groups thousands and a
 * comma starts the decimals. It also checks the day/month/year layout of formatDate and
 * formatDateTime.
 */
#include "ui/DateFormat.h"
#include "ui/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* expected;
};

class NumberFormatTest : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormatTest, FormatsUnderBrazilianConventions) {
    const Case& c = GetParam();
    EXPECT_EQ(qe::ui::formatNumber(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
        << c.value << " as " << c.pattern;
}

// 2.675 gives 2,68, and 999.9996 carries into a new thousands group, 1.000,000. -0.004 rounds to
// zero and loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormatTest,
    ::testing::Values(
        // Weights and quantities of the grids.
        Case{1234.5, ",0.000", "1.234,500"}, Case{0, ",0.000", "0,000"}, Case{0.0005, ",0.000", "0,001"},
        Case{-1234567.891, ",0.000", "-1.234.567,891"}, Case{999.9996, ",0.000", "1.000,000"},
        Case{1234567.891, "###,###,##0.00", "1.234.567,89"}, Case{0, "###,###,##0.00", "0,00"},
        Case{2.675, "###,###,##0.00", "2,68"}, Case{-0.004, "###,###,##0.00", "0,00"},
        Case{12.5, "###,###,##0.000", "12,500"}, Case{123456789.0125, "##,###,##0.000", "123.456.789,013"},
        // Counts.
        Case{0, ",0", "0"}, Case{1234567, ",0", "1.234.567"}, Case{999.5, ",0", "1.000"},
        Case{100, ",0", "100"}, Case{2, "Total:,0", "Total:2"}, Case{12345, "Total:,0", "Total:12.345"},
        // Optional digits and sections.
        Case{1.5, "0.##", "1,5"}, Case{1, "0.##", "1"}, Case{1234, "0", "1234"}, Case{0, "#", ""},
        Case{-3, "0;(0)", "(3)"}, Case{0, "0.00;-0.00;'zero'", "zero"}));

TEST(DateFormatTest, WritesDayMonthFourDigitYear) {
    EXPECT_EQ(qe::ui::formatDate(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
    // A single-digit day, month, hour, minute or second is padded with a zero.
    EXPECT_EQ(qe::ui::formatDateTime(QDateTime(QDate(2026, 12, 16), QTime(8, 5, 9))),
              QStringLiteral("16/12/2026 08:05:09"));
}

}  // namespace
