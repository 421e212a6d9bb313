#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace qe::bench {

// Runs the event loop until done() holds, waiting for events as the application's loop does: a loop
// that spins would take the processor from the server on a busy machine. A timer wakes it only to
// check the time limit. Returns false when the limit passed first.
template <typename Done>
bool waitForEvents(Done&& done, int limitMs) {
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer wake;
    wake.start(std::clamp(limitMs, 1, 1000));
    while (!done()) {
        if (t.elapsed() > limitMs) {
            return false;
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace qe::bench
