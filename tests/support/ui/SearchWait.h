#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qe::test {

// Runs the event loop until no search of the window waits for its rows any more; fails the test
// when one still runs after timeoutMs.
void waitForSearches(const QWidget* window, int timeoutMs = 30000);

// True while a search of the window waits for its rows.
bool searchRunning(const QWidget* window);

// Counts the paint events a widget receives: the window repaints while a search waits.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return false;
    }
};

}  // namespace qe::test
