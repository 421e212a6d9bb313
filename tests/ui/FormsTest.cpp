/*
 * Tests screens built on TF_Single_Form5. Enter moves focus between inputs and between grid
 * columns, wrapping around at the end, but memos and controls that handle Enter keep it. The
 * toolbar starts with Sair and takes added commands in order, a disabled command loses its navy
 * caption, and Esc or Sair close the screen, also when it runs modally. The fixture shows and
 * activates one Screen for each test, because the focus checks need an active window.
 */
#include "dialogs/forms/TF_Single_Form5.h"
#include "support/ui/ModalDriver.h"
#include "ui/EnterKey.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using qe::dialogs::TF_Single_Form5;

// A screen with three inputs, a classic grid, a memo, a control that handles Enter itself and a
// default push button, in that tab order.
class Screen : public TF_Single_Form5 {
public:
    // Lays out three line edits, a 2×4 grid, a memo, an edit marked as handling Enter itself and a
    // default button that counts its clicks.
    Screen() {
        auto* layout = new QVBoxLayout(clientArea());
        for (const char* name : {"edtPrimeiro", "edtSegundo", "edtUltimo"}) {
            auto* edit = new QLineEdit(clientArea());
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(edit);
            edits.append(edit);
        }
        model.setRowCount(2);
        model.setColumnCount(4);
        grid = new QTableView(clientArea());
        grid->setModel(&model);
        // Hidden so that the grid case can check that Enter skips it, going from column 1 straight
        // to 3.
        grid->setColumnHidden(2, true);
        memo = new QPlainTextEdit(clientArea());
        own = new QLineEdit(clientArea());
        // The property keeps Enter with this control: the test expects focus to stay on it.
        own->setProperty(qe::ui::kHandlesEnterProperty, true);
        button = new QPushButton(QStringLiteral("Padrão"), clientArea());
        // In a dialog a default button normally takes Enter, and defaultClicks records whether it
        // did.
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, [this] { ++defaultClicks; });
        for (QWidget* w :
             {static_cast<QWidget*>(grid), static_cast<QWidget*>(memo), static_cast<QWidget*>(own)}) {
            layout->addWidget(w);
        }
        layout->addWidget(button);
        // Only the inputs are in the tab chain of the wrap-around case.
        for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(own), static_cast<QWidget*>(button)}) {
            // With click focus only, these widgets drop out of the Tab chain, so the last line
            // edit wraps to the first.
            w->setFocusPolicy(Qt::ClickFocus);
        }
    }
    QList<QLineEdit*> edits;
    QStandardItemModel model;
    QTableView* grid;
    QPlainTextEdit* memo;
    QLineEdit* own;
    QPushButton* button;
    int defaultClicks = 0;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.show();
        // Focus is only given inside the active window, so the window is activated and the test
        // waits until it is.
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }
    void focus(QWidget* w) {
        // setFocus can take effect later through the window system, so the helper waits until the
        // widget reports focus.
        w->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }));
    }
    Screen screen;
};

TEST_F(FormsTest, EnterMovesToTheNextInputAndWrapsAround) {
    focus(screen.edits[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.edits[1]);
    focus(screen.edits[2]);
    // Keypad Enter is checked as well as Return and must behave the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), screen.edits[0]) << "from the last input back to the first";
    EXPECT_EQ(screen.defaultClicks, 0) << "Enter never presses the default button";
}

TEST_F(FormsTest, EnterInAClassicGridMovesTheColumnAndWrapsAround) {
    struct Case {
        int from;
        int to;
    };
    // Column 2 is hidden: it is skipped; from the last column the first is next.
    for (const Case c : {Case{0, 1}, Case{1, 3}, Case{3, 0}}) {
        focus(screen.grid);
        // Row 1 stays current in every case, so the row check shows that Enter changed only the
        // column.
        screen.grid->setCurrentIndex(screen.model.index(1, c.from));
        QTest::keyClick(screen.grid, Qt::Key_Return);
        EXPECT_EQ(screen.grid->currentIndex().column(), c.to) << "from column " << c.from;
        EXPECT_EQ(screen.grid->currentIndex().row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), screen.grid);
    }
    EXPECT_EQ(screen.defaultClicks, 0);
}

TEST_F(FormsTest, EnterIsLeftToMemosAndControlsThatHandleIt) {
    focus(screen.memo);
    // Typing a, Return and b must give two lines, which shows the memo kept Enter as a line break.
    QTest::keyClicks(screen.memo, QStringLiteral("a"));
    QTest::keyClick(screen.memo, Qt::Key_Return);
    QTest::keyClicks(screen.memo, QStringLiteral("b"));
    EXPECT_EQ(screen.memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), screen.memo);

    focus(screen.own);
    QTest::keyClick(screen.own, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.own);
}

TEST_F(FormsTest, ToolBarStartsWithSairAndTakesCommandsInOrder) {
    EXPECT_EQ(screen.B_Sair->objectName(), QStringLiteral("B_Sair"));
    EXPECT_EQ(screen.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(screen.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(screen.Sair1->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(screen.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(screen.PopupMenu3->actions().contains(screen.Sair1));

    // The tooltip is passed with a trailing space and must be read back unchanged.
    QToolButton* command = screen.addToolButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                                QStringLiteral("Localizar "));
    EXPECT_EQ(screen.findChild<QToolButton*>(QStringLiteral("B_Localizar")), command);
    EXPECT_EQ(command->toolTip(), QStringLiteral("Localizar "));
    // A command with no focus leaves the focus in the input that was being edited when it is
    // clicked.
    EXPECT_EQ(command->focusPolicy(), Qt::NoFocus);
    QList<QToolButton*> order;
    for (QAction* action : screen.ToolBar1->actions()) {
        // Actions whose widget is not a tool button are skipped, so only command buttons count
        // toward the order.
        if (auto* button = qobject_cast<QToolButton*>(screen.ToolBar1->widgetForAction(action))) {
            order.append(button);
        }
    }
    EXPECT_EQ(order, (QList<QToolButton*>{screen.B_Sair, command}));
}

TEST_F(FormsTest, ADisabledCommandIsDrawnGreyNotNavy) {
    QToolButton* command = screen.addToolButton(QStringLiteral("B_Bloquear"), QStringLiteral("&Bloquear"),
                                                QStringLiteral("Bloquear"));
    screen.resize(800, 200);
    screen.show();
    // Whether the caption's pixels include the active navy
    auto drawnNavy = [command] {
        const QImage picture = command->grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // A pixel counts as navy when blue is above 90 and red and green are below 40:
                // (20, 20, 128) counts, a grey (120, 120, 120) does not.
                if (c.blue() > 90 && c.red() < 40 && c.green() < 40) {
                    return true;
                }
            }
        }
        return false;
    };
    // The enabled caption must pass this test first, so the disabled check is not false for every
    // state.
    EXPECT_TRUE(drawnNavy());
    command->setEnabled(false);
    EXPECT_FALSE(drawnNavy());
}

TEST_F(FormsTest, EscAndSairCloseTheScreen) {
    focus(screen.edits[1]);
    // Esc on a screen that is not modal hides it.
    QTest::keyClick(screen.edits[1], Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());

    // A modal screen: Esc ends exec(); the screen itself stays for its owner to release.
    for (const bool esc : {true, false}) {
        qe::test::ModalDriver driver;
        // The queued action receives the modal window as w, and the cast assumes that window is
        // this screen.
        driver.queue([esc](QWidget* w) {
            auto* s = static_cast<Screen*>(w);
            if (esc) {
                QTest::keyClick(s->edits[0], Qt::Key_Escape);
            } else {
                s->B_Sair->click();
            }
        });
        // Both Esc and the Sair button end exec() with Rejected.
        EXPECT_EQ(screen.exec(), QDialog::Rejected);
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(screen.isVisible());
    }
}

}  // namespace
