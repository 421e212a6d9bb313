/*
 * Tests guard and connectGuarded. Abort ends without a trace, other exceptions go to the installed
 * error handler, and when there is no handler, or the handler throws, the error shows as a plain
 * box. The fixture's ScriptedMessages fails any box it does not expect, and TearDown resets the
 * handler so that one test's handler does not stay for the next.
 */
#include "data/Errors.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/Guard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class GuardTest : public ::testing::Test {
protected:
    void TearDown() override { qe::ui::resetErrorHandler(); }
    qe::test::ScriptedMessages messages;
};

TEST_F(GuardTest, AbortEndsQuietlyAndFailuresReachTheHandler) {
    QStringList handled;
    qe::ui::installErrorHandler(
        [&](const std::exception& e) { handled.append(QString::fromUtf8(e.what())); });

    qe::ui::guard([] { throw qe::Abort(); });
    qe::ui::guard([] { throw qe::Error(QStringLiteral("Falha ao gravar")); });
    // A thrown value that is not an exception reaches the handler as "Falha inesperada.", and the
    // Abort adds nothing to the list.
    qe::ui::guard([] { throw 42; });
    EXPECT_EQ(handled, (QStringList{QStringLiteral("Falha ao gravar"), QStringLiteral("Falha inesperada.")}));
}

TEST_F(GuardTest, WithoutHandlerOrWhenItFailsThePlainBoxShows) {
    messages.expectError(QStringLiteral("sem tratador"));
    qe::ui::guard([] { throw std::runtime_error("sem tratador"); });

    // A handler that throws must not escape guard: the box shows the original message, not the
    // handler's.
    qe::ui::installErrorHandler([](const std::exception&) { throw std::runtime_error("tradução falhou"); });
    messages.expectError(QStringLiteral("original"));
    EXPECT_NO_THROW(qe::ui::guard([] { throw std::runtime_error("original"); }));
}

TEST_F(GuardTest, ConnectGuardedPassesLeadingArgumentsAndContainsFailures) {
    QLineEdit edit;
    QPushButton button;
    QString received;
    int clicks = 0;
    qe::ui::connectGuarded(&edit, &QLineEdit::textChanged, &edit,
                           [&](const QString& text) { received = text; });
    qe::ui::connectGuarded(&button, &QPushButton::clicked, &button, [&] {
        ++clicks;
        throw qe::Error(QStringLiteral("Falha no clique"));
    });

    // Signals with a private tag (QTimer::timeout) connect as well.
    QTimer timer;
    int ticks = 0;
    // The slot takes no argument, so connectGuarded must drop the signal's arguments.
    qe::ui::connectGuarded(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
    timer.setSingleShot(true);
    timer.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }));
    EXPECT_EQ(ticks, 1);

    edit.setText(QStringLiteral("123"));
    EXPECT_EQ(received, QStringLiteral("123"));

    messages.expectError(QStringLiteral("Falha no clique"));
    // The error thrown in the slot is caught and shown as the expected box, so click() returns
    // normally.
    EXPECT_NO_THROW(button.click());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
