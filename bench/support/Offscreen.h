#pragma once

#include <QtGlobal>

namespace qe::bench {

// Measured offscreen, like the tests: no display is needed and none skews the paint. Call before
// the application object exists; a platform chosen in the environment wins.
inline void measureOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

}  // namespace qe::bench
