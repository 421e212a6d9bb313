/*
 * Records the walk's actions and findings, watches the event loop from a thread of its own, and
 * prints a stack when the process dies of a signal. Each action gets a running number and its
 * milliseconds since the log was made, and the last 200 are kept for reports. The watch thread
 * checks every 200 ms whether the heartbeat is too old or an expected stage is past its deadline.
 * On either, it logs a fault, prints the last 40 actions and sends SIGABRT to the thread that
 * built the Watchdog, whose handler then prints that thread's stack.
 */
#include "walk/Watchdog.h"

#include <execinfo.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qe::walk {

namespace {

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

pthread_t mainThread;

void writeText(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void crashTrace(int sig, siginfo_t*, void* context) {
    // A call through a broken pointer leaves the program counter where no code is, and the
    // unwinder would stop there: start from the caller instead, whose return address is on top.
    auto& registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const auto pc = static_cast<unsigned long long>(registers[REG_RIP]);
    if (pc < 0x10000 || pc >= 0x800000000000ULL) {
        // Pops the return address into the program counter, as a return would, so the trace begins
        // in the caller.
        registers[REG_RIP] = *reinterpret_cast<greg_t*>(registers[REG_RSP]);
        registers[REG_RSP] += sizeof(greg_t);
        writeText("\nWALK-BAD-JUMP the program counter was not in code; the stack starts at the caller");
    }
    writeText("\nWALK-SIGNAL ");
    writeText(strsignal(sig));
    writeText("\nWALK-STACK-BEGIN\n");
    void* frames[128];
    const int depth = backtrace(frames, 128);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    writeText("WALK-STACK-END\n");
    // The signal stays blocked while this handler runs, so the raised one waits until the handler
    // returns and then ends the process by the default action.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void ActionLog::add(const std::string& action) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    // The counter is atomic and bumped before the lock, so numbers stay unique across threads. The
    // third action, 1500 ms in, reads "#3 +1500ms ...".
    const std::string line = "#" + std::to_string(++count_) + " +" + std::to_string(ms) + "ms " + action;
    std::lock_guard<std::mutex> lock(mutex_);
    std::printf("WALK-ACTION %s\n", line.c_str());
    std::fflush(stdout);
    last_.push_back(line);
    if (last_.size() > 200) {
        last_.pop_front();
    }
}

void ActionLog::fault(const std::string& what) {
    ++faults_;
    std::lock_guard<std::mutex> lock(mutex_);
    std::printf("WALK-FAULT %s\n", what.c_str());
    std::fflush(stdout);
}

void ActionLog::printLast(std::size_t count, std::FILE* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With 200 kept and a count of 40, this starts at index 160; with only 10 kept, it prints all
    // 10.
    const std::size_t from = last_.size() > count ? last_.size() - count : 0;
    for (std::size_t i = from; i < last_.size(); ++i) {
        std::fprintf(out, "  %s\n", last_[i].c_str());
    }
    std::fflush(out);
}

Watchdog::Watchdog(ActionLog& log, std::chrono::milliseconds limit)
    : log_(log), limit_(limit), lastBeat_(nowMs()) {
    // The thread that builds the Watchdog is the one aborted, so it must be the thread running the
    // event loop.
    mainThread = pthread_self();
    thread_ = std::thread([this] { watch(); });
}

Watchdog::~Watchdog() {
    stop_ = true;
    thread_.join();
}

void Watchdog::beat() {
    lastBeat_ = nowMs();
}

void Watchdog::expect(const char* what, std::chrono::milliseconds within) {
    stage_ = what;
    deadline_ = nowMs() + within.count();
}

void Watchdog::watch() {
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long now = nowMs();
        std::string problem;
        // With a 10 s limit, a last beat at 5000 ms and a check at 15200 ms is a hang. The message
        // rounds down to whole seconds.
        if (now - lastBeat_ > limit_.count()) {
            problem = "hang: the event loop was not back for " + std::to_string(limit_.count() / 1000) + " s";
        } else if (deadline_ != 0 && now > deadline_) {
            problem = std::string("stuck: ") + stage_.load() + " did not end in time";
        }
        if (!problem.empty()) {
            log_.fault(problem);
            std::fprintf(stderr, "WALK-HANG %s; last actions:\n", problem.c_str());
            log_.printLast(40, stderr);
            pthread_kill(mainThread, SIGABRT);
            // One report only; the thread ends here, and the destructor's join still returns.
            return;
        }
    }
}

void installCrashTraces() {
    // The first backtrace loads its library: never inside a signal handler.
    void* frame[1];
    backtrace(frame, 1);
    // A stack of its own: a crash may be a stack overflow.
    static std::vector<char> altStack(1 << 16);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = crashTrace;
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
#if !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer only SIGABRT is hooked.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        sigaction(signal, &action, nullptr);
    }
#endif
}

}  // namespace qe::walk
