#include "support/ui/SearchWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace qe::test {

// By class name and property, so that it also sees into the loaded module, whose classes are hidden.
bool searchRunning(const QWidget* window) {
    const QList<QObject*> objects = window->findChildren<QObject*>();
    return std::any_of(objects.begin(), objects.end(), [](const QObject* o) {
        return qstrcmp(o->metaObject()->className(), "qe::ui::SearchProgress") == 0 &&
               o->property("running").toBool();
    });
}

void waitForSearches(const QWidget* window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Blocks for events as the application's loop does: spinning would take the processor from the
    // test's server. The timer wakes it to check the deadline.
    QEventLoop loop;
    QTimer wake;
    wake.start(20);
    while (searchRunning(window) && !deadline.hasExpired()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_FALSE(searchRunning(window)) << "a search still runs after " << timeoutMs << " ms";
}

}  // namespace qe::test
