#pragma once

#include "walk/Watchdog.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <random>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace qe::walk {

// A user at random on the module's windows, through the real widgets: each step, after a delay of
// its own, acts on the window in front (a popup, a modal window, else the active window), checks
// what the windows show for English or raw server texts, and reopens the screen when it was
// closed. Steps run from a timer, so that a modal window's own event loop keeps walking. When the
// time is up it closes what is open, outermost last, and quits the event loop.
class Walker : public QObject {
public:
    struct Options {
        std::uint64_t seed = 0;
        int milliseconds = 10000;
        // objectNames never acted on (a local aid while a known fault is being fixed).
        QStringList avoid;
    };
    // openScreen calls the module's entry point (modal or not).
    Walker(const Options& options, std::function<void(bool modal)> openScreen, ActionLog& log,
           Watchdog& watchdog);

    void start();

private:
    enum class Kind { Button, Tab, Cell, Header, Type, Key, Focus, ContextMenu, Combo };

    void step();
    void walk();
    void windDown();
    void schedule();

    void actInPopup(QWidget* popup);
    void actInModal(QWidget* modal);
    void actIn(QWidget* window);
    void activate(QWidget* window);
    void openScreen(bool modal);

    void clickButton(QWidget* window);
    void changeTab(QWidget* window);
    void clickCell(QWidget* window);
    void clickHeader(QWidget* window);
    void typeValue(QWidget* window);
    void pressKey(QWidget* window);
    void moveFocus(QWidget* window);
    void contextMenu(QWidget* window);
    void openCombo(QWidget* window);
    void typeInto(QWidget* box, const QString& value, bool append, Qt::Key then);
    void planStartOfWork();
    void planMarkAndCommand(QWidget* window);
    void planMarkAndCommand(const QString& command);
    void planSearchWait();
    void waitForSearch(QWidget* window);
    void planTabAndCommand();
    void planFillDetails();
    void clickNamed(QWidget* window, const char* name);
    void markRow(QWidget* window);
    void clickCheck(QAbstractItemView* view, const QModelIndex& index);
    void runPlanned(QWidget* window);

    template <class T>
    QList<T*> usable(QWidget* window) const;
    bool avoided(const QWidget* widget) const;
    QString describe(const QWidget* widget) const;
    void act(const QString& what);

    void checkTexts();
    void checkText(const QWidget* widget, const QString& where, const QString& text);

    int pick(int n) { return n <= 1 ? 0 : int(random_() % std::uint64_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    Options options_;
    std::function<void(bool)> openScreen_;
    ActionLog& log_;
    Watchdog& watchdog_;
    std::mt19937_64 random_;
    QTimer timer_;
    QElapsedTimer clock_;
    int depth_ = 0;
    bool winding_ = false;
    bool closeScreensAtEnd_ = false;
    int screensOpened_ = 0;
    int waits_ = 0;
    QHash<const QObject*, QString> shown_;
    QSet<QString> reported_;
    QHash<QWidget*, int> closeAttempts_;
    QSet<const QWidget*> seenModals_;
    // Steps decided ahead, done before any random one.
    std::deque<std::function<void(QWidget*)>> planned_;
};

}  // namespace qe::walk
