/*
 * Tests the input widgets. NumericEdit keeps digits and dots, reads the digits as a whole number,
 * caps them at eighteen, reads zero when empty and groups thousands only while it has no focus.
 * MaskedDateEdit and MaskedDateTimeEdit give a value only for a complete, real date and time, and
 * show their masks when blank. A date-time typed inside a gap in the local zone keeps the value
 * that was typed.
 */
#include "support/ScopedTimeZone.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(NumericEditTest, HoldsWholeNumbersAndReadsZeroWhenEmpty) {
    qe::ui::NumericEdit edit;
    EXPECT_EQ(edit.value(), 0);
    QTest::keyClicks(&edit, "12a3.4");
    // The dot stays in the text but value() ignores it, so "123.4" reads 1234.
    EXPECT_EQ(edit.text(), QStringLiteral("123.4")) << "letters are refused";
    EXPECT_EQ(edit.value(), 1234);
    edit.clear();
    EXPECT_EQ(edit.value(), 0);
    edit.setValue(987654321);
    EXPECT_EQ(edit.text(), QStringLiteral("987654321"));
}

TEST(NumericEditTest, TakesNoMoreDigitsThanItsValueHolds) {
    // A code longer than the box can hold is refused as typed, never searched cut short.
    qe::ui::NumericEdit edit;
    // Twenty digits are typed and eighteen are kept: the last two keystrokes are refused.
    QTest::keyClicks(&edit, "12345678901234567890");
    EXPECT_EQ(edit.text(), QStringLiteral("123456789012345678"));
    EXPECT_EQ(edit.value(), 123456789012345678);

    edit.clear();
    // The cap counts digits, not characters: the dots pass, but the nineteenth digit, the final 9,
    // is refused.
    QTest::keyClicks(&edit, "123.456.789.012.345.6789");
    EXPECT_EQ(edit.value(), 123456789012345678);
    EXPECT_EQ(edit.text(), QStringLiteral("123.456.789.012.345.678"));
}

TEST(NumericEditTest, GroupsThousandsWhileNotBeingTyped) {
    // Given a box with thousands separators beside another input
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new qe::ui::NumericEdit;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setThousandsSeparators(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts in the other input, so the edit shows its unfocused, grouped form.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));

    edit->setValue(1234567);
    EXPECT_EQ(edit->text(), QStringLiteral("1.234.567"));
    EXPECT_EQ(edit->value(), 1234567);

    // When the user types in it, the digits are plain; when they leave, grouped again
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    // With focus the separators go, and the user edits plain digits.
    EXPECT_EQ(edit->text(), QStringLiteral("1234567"));
    edit->clear();
    QTest::keyClicks(edit, "45000");
    // Leaving the edit groups the typed text again: 45000 becomes "45.000".
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(edit->text(), QStringLiteral("45.000"));
    EXPECT_EQ(edit->value(), 45000);

    edit->clear();
    EXPECT_EQ(edit->value(), 0);
}

struct DateCase {
    const char* typed;
    QDate expected;  // invalid: no date
};

// Each case types digits into the mask from its start and expects the date read, or an invalid
// QDate.
class MaskedDateEditTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(MaskedDateEditTest, ReadsOnlyRealDates) {
    qe::ui::MaskedDateEdit edit;
    // The cursor starts at the first mask position, so the digits fill day, month and year in that
    // order.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, GetParam().typed);
    EXPECT_EQ(edit.date(), GetParam().expected) << edit.displayText().toStdString();
}

// 29 February exists in 2024 but not in 2026, and 31 April never exists. "1612" leaves the year
// blank and an empty entry fills nothing, so each of these reads no date.
INSTANTIATE_TEST_SUITE_P(Typed, MaskedDateEditTest,
                         ::testing::Values(DateCase{"16122026", QDate(2026, 12, 16)},
                                           DateCase{"29022024", QDate(2024, 2, 29)},
                                           DateCase{"29022026", QDate()}, DateCase{"31042026", QDate()},
                                           DateCase{"1612", QDate()}, DateCase{"", QDate()}));

TEST(MaskedInputsTest, EmptyTextsAreTheMasks) {
    qe::ui::MaskedDateEdit date;
    qe::ui::MaskedDateTimeEdit dateTime;
    // A blank mask keeps its separators and has spaces in the digit places.
    EXPECT_EQ(date.maskedText(), QStringLiteral("  /  /    "));
    EXPECT_EQ(dateTime.maskedText(), QStringLiteral("  /  /       :  :  "));
    EXPECT_TRUE(date.isBlank());
    EXPECT_TRUE(dateTime.isBlank());
    EXPECT_FALSE(date.date().isValid());
    EXPECT_FALSE(dateTime.dateTime().isValid());

    date.setDate(QDate(2026, 1, 2));
    EXPECT_EQ(date.maskedText(), QStringLiteral("02/01/2026"));
    EXPECT_FALSE(date.isBlank());
    date.setDate(QDate());
    EXPECT_EQ(date.maskedText(), QStringLiteral("  /  /    "));
}

TEST(MaskedInputsTest, DateTimeNeedsARealTimeToo) {
    qe::ui::MaskedDateTimeEdit edit;
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "16122026235959");
    EXPECT_EQ(edit.maskedText(), QStringLiteral("16/12/2026 23:59:59"));
    EXPECT_EQ(edit.dateTime(), QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59)));

    edit.clear();
    edit.setCursorPosition(0);
    // Hour 24 and minute 60 are out of range, so the date-time is invalid although the date is
    // real.
    QTest::keyClicks(&edit, "16122026246000");
    EXPECT_FALSE(edit.dateTime().isValid());

    edit.clear();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "16122026");
    EXPECT_EQ(edit.maskedText(), QStringLiteral("16/12/2026   :  :  "));
    EXPECT_FALSE(edit.dateTime().isValid()) << "a date without its time is no date-time";

    edit.setDateTime(QDateTime(QDate(2025, 7, 1), QTime(6, 0, 0)));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("01/07/2025 06:00:00"));
}

// A time the workstation's zone skipped (Brazil's clocks went from 00:00 to 01:00 on 2018-11-04)
// is still the date-time typed: it is compared with the server's wall clock, not the local one.
TEST(MaskedInputsTest, DateTimeTheLocalZoneSkippedIsStillTheOneTyped) {
    const qe::test::ScopedTimeZone brazil("America/Sao_Paulo");
    qe::ui::MaskedDateTimeEdit edit;
    edit.setCursorPosition(0);
    // 00:30 on that day did not exist locally. The value must still print as 00:30, not moved to
    // another hour.
    QTest::keyClicks(&edit, "04112018003000");
    const QDateTime typed = edit.dateTime();
    ASSERT_TRUE(typed.isValid());
    EXPECT_EQ(typed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), QStringLiteral("2018-11-04 00:30:00"));
}

}  // namespace
