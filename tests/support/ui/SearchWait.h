#pragma once

class QWidget;

namespace qe::test {

// Runs the event loop until no search of the window waits for its rows any more; fails the test
// when one still runs after timeoutMs.
void waitForSearches(const QWidget* window, int timeoutMs = 30000);

// True while a search of the window waits for its rows.
bool searchRunning(const QWidget* window);

}  // namespace qe::test
