#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace qe::walk {

// The walk's actions, each printed as it starts (so a parent sees them even after a crash), the
// last ones kept for the reports of a fault.
class ActionLog {
public:
    void add(const std::string& action);
    // A finding, printed with the actions that led to it.
    void fault(const std::string& what);
    void printLast(std::size_t count, std::FILE* out);
    int count() const { return count_; }
    int faults() const { return faults_; }

private:
    std::mutex mutex_;
    std::deque<std::string> last_;
    std::atomic<int> count_{0};
    std::atomic<int> faults_{0};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Fails the walk when the event loop is not back for a while: a thread of its own that prints the
// last actions and aborts the main thread (whose stack the abort handler prints).
class Watchdog {
public:
    Watchdog(ActionLog& log, std::chrono::milliseconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Called from the event loop: it is alive.
    void beat();
    // A stage that must end within the limit, or the walk is stuck (the event loop may still run).
    void expect(const char* what, std::chrono::milliseconds within);

private:
    void watch();

    ActionLog& log_;
    std::chrono::milliseconds limit_;
    std::atomic<long long> lastBeat_;
    std::atomic<long long> deadline_{0};
    std::atomic<const char*> stage_{nullptr};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Prints the stack of the thread that receives a fatal signal, then dies of it, so the parent sees
// the signal and where it came from. Under AddressSanitizer its own reports stay in charge of the
// memory faults.
void installCrashTraces();

}  // namespace qe::walk
