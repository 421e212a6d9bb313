#pragma once

#include <QDateTime>

namespace qe {

// The workstation's clock, read through one seam so that tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }

    // The clock in use; the system clock unless a test installed another.
    static const Clock& current();
    // Installs a clock (nullptr restores the system clock); the caller keeps ownership.
    static void install(const Clock* clock);
};

}  // namespace qe
