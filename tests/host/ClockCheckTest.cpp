/*
 * Checks clocksAgree on a server time made by shifting one local time by a signed number of
 * seconds, so that each case sits just inside or just outside a three-hour window on either side,
 * and then on a pair of times that straddle midnight.
 */
#include "host/ClockCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockCheckTest, ThreeHoursApartIsTheLastDifferenceThatPasses) {
    const QDateTime local(QDate(2026, 12, 16), QTime(10, 0, 0));
    struct Case {
        qint64 serverAheadSeconds;
        bool agree;
    };
    // ±10800 s still agrees and ±10801 s does not, so the bound is inclusive on both sides.
    const Case cases[] = {{0, true},
                          {3 * 3600, true},
                          {-3 * 3600, true},
                          {3 * 3600 - 60, true},
                          {-(3 * 3600 - 60), true},
                          {3 * 3600 + 1, false},
                          {-(3 * 3600 + 1), false},
                          {10 * 3600, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(qe::host::clocksAgree(local.addSecs(c.serverAheadSeconds), local), c.agree)
            << "server ahead by " << c.serverAheadSeconds << " s";
    }
    // Across midnight and with milliseconds: a millisecond past the tolerance is refused.
    EXPECT_FALSE(qe::host::clocksAgree(QDateTime(QDate(2026, 12, 17), QTime(1, 0, 0)),
                                       QDateTime(QDate(2026, 12, 16), QTime(21, 59, 59, 999))));
}

}  // namespace
