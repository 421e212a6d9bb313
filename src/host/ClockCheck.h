#pragma once

#include <QDateTime>

namespace qe::host {

// The module refuses to open modally when the server's clock and the workstation's differ by
// more than this; a difference of exactly this much still passes.
inline constexpr qint64 kClockToleranceSeconds = 3 * 60 * 60;

// True when the two clocks agree within the tolerance.
inline bool clocksAgree(const QDateTime& server, const QDateTime& local) {
    return !(server.addSecs(-kClockToleranceSeconds) > local ||
             server.addSecs(kClockToleranceSeconds) < local);
}

}  // namespace qe::host
