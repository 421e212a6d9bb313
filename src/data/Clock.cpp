/*
 * Holds the clock a test installed; otherwise current() returns one static system clock.
 */
#include "data/Clock.h"

namespace qe {

namespace {
const Clock* installed = nullptr;
}

const Clock& Clock::current() {
    static const Clock system;
    return installed ? *installed : system;
}

void Clock::install(const Clock* clock) {
    installed = clock;
}

}  // namespace qe
