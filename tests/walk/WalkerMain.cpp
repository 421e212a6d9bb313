// qe_walker: a host of its own around one random walk. It does what the ERP does around the
// module (its QApplication, its session and session rows, the library loaded by name, DBSync, the
// screen opened modeless, LibExit at the end) and lets a Walker use the screens meanwhile. It prints
// every action, every finding (WALK-FAULT) and, on a fatal signal or a hang, the stack.
//
// Usage: qe_walker CONNINFO SEED MILLISECONDS
// QE_WALK_AVOID: objectNames, separated by commas, that the walk leaves alone ("name:tab caption":
// only while that tab is the current one).

#include "HostSession.h"
#include "walk/Walker.h"
#include "walk/Watchdog.h"

#include <QApplication>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Module {
    void* handle = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*Ex_F_BloqueioProducao)(void*, bool) = nullptr;
    void (*LibExit)() = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    qe::walk::installCrashTraces();
    if (argc != 4) {
        std::fprintf(stderr, "usage: qe_walker CONNINFO SEED MILLISECONDS\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The ERP's main window stays when the module's screen closes; the walk opens it again.
    QApplication::setQuitOnLastWindowClosed(false);

    qe::walk::Walker::Options options;
    options.seed = std::strtoull(argv[2], nullptr, 10);
    options.milliseconds = std::atoi(argv[3]);
    options.avoid = qEnvironmentVariable("QE_WALK_AVOID").split(u',', Qt::SkipEmptyParts);
    std::printf("WALK-SEED %llu\n", static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);

    qe::walk::ActionLog log;
    qe::walk::Watchdog watchdog(log, std::chrono::seconds(10));
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { watchdog.beat(); });
    heartbeat.start(100);

    try {
        HostSession session(QString::fromLocal8Bit(argv[1]));
        session.prepare(1);
        session.writeSessionRows(1, 1);

        Module module;
        module.handle = dlopen(QE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!module.handle) {
            std::fprintf(stderr, "qe_walker: %s\n", dlerror());
            return 2;
        }
        module.DBSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(module.handle, "DBSync"));
        module.Ex_F_BloqueioProducao =
            reinterpret_cast<void (*)(void*, bool)>(dlsym(module.handle, "Ex_F_BloqueioProducao"));
        module.LibExit = reinterpret_cast<void (*)()>(dlsym(module.handle, "LibExit"));
        module.DBSync(nullptr, session.handle(), nullptr);

        qe::walk::Walker walker(
            options, [&](bool modal) { module.Ex_F_BloqueioProducao(nullptr, modal); }, log, watchdog);
        walker.start();
        QApplication::exec();

        watchdog.expect("LibExit", std::chrono::seconds(30));
        log.add("LibExit");
        module.LibExit();
        std::printf("WALK-LIBEXIT-RETURNED\n");
        std::fflush(stdout);
        dlclose(module.handle);
    } catch (const std::exception& e) {
        log.fault(std::string("exception reached the host: ") + e.what());
    }
    std::printf("WALK-END actions=%d faults=%d\n", log.count(), log.faults());
    std::fflush(stdout);
    return log.faults() == 0 ? 0 : 3;
}
