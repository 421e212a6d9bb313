// Random walks of the module as the host loads it: each seed walks in a process of its own
// (qe_walker) on a copy of the demo database, and fails on a fatal signal, a hang, a walk that does
// not end, a sanitizer report, English or raw server text on screen, LibExit not returning, or a
// broken lock rule in the database afterwards. The report names the seed and the last actions.
//
// The fixed seeds run with the suite. More walks (test walk_long, skipped otherwise):
//   QE_WALK_SECONDS=N  walk new seeds until N seconds have gone
//   QE_WALK_SEEDS=a,b  walk these seeds (to replay a failure)
//   QE_WALK_LENGTH=S   seconds each of those walks acts (default 30; the fixed seeds walk 12)
//   QE_WALK_AVOID=x,y  objectNames the walks leave alone, "name:tab caption" only while that tab is
//                      the current one (local runs only, past a fault being fixed)
//   QE_WALK_KEEP=DIR   keep each walk's output there (seed.out, seed.err)
#include "support/ScratchDatabase.h"
#include "walk/LockInvariants.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

extern char** environ;

namespace qe::walk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

const std::uint64_t kFixedSeeds[] = {20240611, 7, 424242, 1001};
constexpr int kFixedLengthSeconds = 12;

// Longer walks reach further: more marks, locks and documents of their own.
int lengthSeconds() {
    const int length = qEnvironmentVariableIntValue("QE_WALK_LENGTH");
    return length > 0 ? length : 30;
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString run(const QString& program, const QStringList& arguments, const QString& input = {}) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(5000)) {
        return {};
    }
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The walker's stack as printed by its signal handler, with the frames of our own binaries (hidden
// symbols: "file(+0xoffset)") turned into functions and lines.
QString symbolizedStack(const QString& err) {
    const qsizetype begin = err.indexOf(QLatin1String("WALK-STACK-BEGIN\n"));
    const qsizetype end = err.indexOf(QLatin1String("WALK-STACK-END"), begin);
    if (begin < 0 || end < 0) {
        return {};
    }
    // The first two frames are the signal handler's.
    QStringList frames = err.mid(begin + 17, end - begin - 17).split(u'\n', Qt::SkipEmptyParts).mid(2);
    const QString ours = qEnvironmentVariable("QE_BINARY_DIR");
    static const QRegularExpression hidden(QStringLiteral(R"(^(.*)\((\+0x[0-9a-f]+)\)\s*\[)"));
    for (QString& frame : frames) {
        const auto m = hidden.match(frame);
        if (m.hasMatch() && !ours.isEmpty() && m.captured(1).startsWith(ours)) {
            // A return address: the call is the instruction before it.
            const QString call =
                QStringLiteral("0x%1").arg(m.captured(2).mid(3).toULongLong(nullptr, 16) - 1, 0, 16);
            const QString where =
                run(QStringLiteral("addr2line"), {QStringLiteral("-Cfpie"), m.captured(1), call}).trimmed();
            if (!where.isEmpty() && !where.startsWith(QLatin1String("??"))) {
                frame = QDir(m.captured(1)).dirName() + QLatin1String(": ") + where;
            }
        }
    }
    const QString demangled = run(QStringLiteral("c++filt"), {}, frames.join(u'\n'));
    return demangled.isEmpty() ? frames.join(u'\n') : demangled;
}

QString lines(const QStringList& list, qsizetype from, qsizetype to) {
    QStringList picked;
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, list.size()); ++i) {
        picked << QLatin1String("    ") + list[i];
    }
    return picked.join(u'\n');
}

// One walk on a fresh copy of the demo database, judged.
class Walk {
public:
    Walk(std::uint64_t seed, int seconds) : seed_(seed), seconds_(seconds) {
        test::ScratchDatabase db;
        const LockRules rules(db);
        execute(db.conninfo());
        invariants_ = QString::fromStdString(rules.broken());
        lockEntries_ = std::stoi(rules.newEntries());
        judge();
    }

    bool failed() const { return !problems_.isEmpty(); }
    int actions() const { return actions_.size(); }
    int lockEntries() const { return lockEntries_; }

    QString report() const {
        QString r = QStringLiteral("walk of seed %1 (%2 s) failed:\n").arg(seed_).arg(seconds_);
        for (const QString& p : problems_) {
            r += QLatin1String("  - ") + p + u'\n';
        }
        r += QStringLiteral(
                 "replay: QE_WALK_SEEDS=%1 QE_WALK_LENGTH=%2 ctest -R 'cluster_start|walk_long|cluster_stop' "
                 "--output-on-failure\n")
                 .arg(seed_)
                 .arg(seconds_);
        const qsizetype upTo = firstFaultAfter_ >= 0 ? firstFaultAfter_ : actions_.size();
        r +=
            QStringLiteral("the last actions before %1:\n")
                .arg(firstFaultAfter_ >= 0 ? QStringLiteral("the first finding") : QStringLiteral("the end"));
        r += lines(actions_, upTo - 40, upTo) + u'\n';
        const QString stack = symbolizedStack(err_);
        if (!stack.isEmpty()) {
            r += QLatin1String("stack of the walker:\n") + stack + u'\n';
        }
        const qsizetype sanitizer =
            err_.indexOf(QRegularExpression(QStringLiteral("ERROR: (Address|Leak)Sanitizer|runtime error:")));
        if (sanitizer >= 0) {
            const QStringList report = err_.mid(err_.lastIndexOf(u'\n', sanitizer) + 1).split(u'\n');
            r += QLatin1String("sanitizer report:\n") + report.mid(0, 80).join(u'\n') + u'\n';
        } else if (stack.isEmpty()) {
            QStringList tail = err_.split(u'\n', Qt::SkipEmptyParts);
            // The offscreen platform says so on every window it shows.
            tail.removeIf([](const QString& line) {
                return line.startsWith(QLatin1String("This plugin does not support"));
            });
            r += QLatin1String("end of the walker's error output:\n") +
                 tail.mid(std::max<qsizetype>(0, tail.size() - 25)).join(u'\n') + u'\n';
        }
        return r;
    }

private:
    void execute(const std::string& conninfo) {
        QTemporaryDir home;
        const QString out = home.filePath(QStringLiteral("walk.out"));
        const QString err = home.filePath(QStringLiteral("walk.err"));
        QDir(home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The user's own settings stay out of the walk; reports print to a PDF, the alert has no
        // sound file (the system beep), and the role password is not set.
        QMap<QString, QString> env;
        for (char** e = environ; *e; ++e) {
            const QString entry = QString::fromLocal8Bit(*e);
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        }
        env.remove(QStringLiteral("CONTROLEQUALIDADE_SENHA_PAPEL"));
        env[QStringLiteral("HOME")] = home.path();
        env[QStringLiteral("XDG_CONFIG_HOME")] = home.filePath(QStringLiteral("config"));
        env[QStringLiteral("XDG_DATA_HOME")] = home.filePath(QStringLiteral("data"));
        env[QStringLiteral("XDG_CACHE_HOME")] = home.filePath(QStringLiteral("cache"));
        env[QStringLiteral("XDG_RUNTIME_DIR")] = home.filePath(QStringLiteral("run"));
        env[QStringLiteral("CONTROLEQUALIDADE_RELATORIO_PDF")] =
            home.filePath(QStringLiteral("relatorio.pdf"));
        env[QStringLiteral("CONTROLEQUALIDADE_SOM_ERRO")] = home.filePath(QStringLiteral("sem-som.wav"));
        env[QStringLiteral("QT_QPA_PLATFORM")] = QStringLiteral("offscreen");
        // An undefined-behaviour report comes with the stack that led to it.
        QString& ubsan = env[QStringLiteral("UBSAN_OPTIONS")];
        ubsan = ubsan.isEmpty() ? QStringLiteral("print_stacktrace=1")
                                : ubsan + QStringLiteral(":print_stacktrace=1");
        std::vector<std::string> envText;
        for (auto i = env.cbegin(); i != env.cend(); ++i) {
            envText.push_back((i.key() + u'=' + i.value()).toStdString());
        }
        std::vector<char*> envp;
        for (std::string& s : envText) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        std::string program = QE_WALKER_PATH;
        std::string seed = std::to_string(seed_);
        std::string ms = std::to_string(seconds_ * 1000);
        std::string connection = conninfo;
        char* argv[] = {program.data(), connection.data(), seed.data(), ms.data(), nullptr};
        const std::string outPath = out.toStdString();
        const std::string errPath = err.toStdString();

        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(o, STDOUT_FILENO);
            dup2(e, STDERR_FILENO);
            if (chdir(home.path().toLocal8Bit().constData()) != 0) {
                _exit(127);
            }
            execve(argv[0], argv, envp.data());
            const std::string failed =
                "qe_walker could not be started: " + std::string(std::strerror(errno)) + "\n";
            [[maybe_unused]] const auto written = write(STDERR_FILENO, failed.data(), failed.size());
            _exit(127);
        }
        ASSERT_GT(pid, 0) << std::strerror(errno);

        // The walker's own watchdog reports a hang after 10 s; this limit catches a walk that never
        // ends although its event loop runs.
        const auto limit = std::chrono::seconds((seconds_ + 45) * kSlowdown);
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - start > limit) {
                timedOut_ = true;
                // The abort prints the stack of what it was doing.
                kill(pid, SIGABRT);
                for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        signalled_ = WIFSIGNALED(status);
        signal_ = signalled_ ? WTERMSIG(status) : 0;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out_ = readAll(out);
        err_ = readAll(err);
        const QString keep = qEnvironmentVariable("QE_WALK_KEEP");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QStringLiteral("%1/%2.out").arg(keep).arg(seed_));
            QFile::remove(QStringLiteral("%1/%2.err").arg(keep).arg(seed_));
            QFile::copy(out, QStringLiteral("%1/%2.out").arg(keep).arg(seed_));
            QFile::copy(err, QStringLiteral("%1/%2.err").arg(keep).arg(seed_));
        }
    }

    void judge() {
        const QStringList output = out_.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : output) {
            if (line.startsWith(QLatin1String("WALK-ACTION "))) {
                actions_ << line.mid(12);
            } else if (line.startsWith(QLatin1String("WALK-FAULT "))) {
                if (firstFaultAfter_ < 0) {
                    firstFaultAfter_ = actions_.size();
                }
                problems_ << line.mid(11);
            }
        }
        if (timedOut_) {
            problems_ << QStringLiteral("the walk did not end in time and was killed");
        } else if (signalled_) {
            problems_ << QStringLiteral("the walker died of signal %1 (%2)")
                             .arg(signal_)
                             .arg(QString::fromLatin1(strsignal(signal_)));
        } else if (exitCode_ != 0 && exitCode_ != 3) {
            problems_ << QStringLiteral("the walker exited with code %1").arg(exitCode_);
        }
        // A walker that ended on its own passed LibExit, unless LibExit ended it.
        if ((exitCode_ == 0 || exitCode_ == 3) && !out_.contains(QLatin1String("WALK-LIBEXIT-RETURNED"))) {
            problems_ << QStringLiteral("LibExit did not return normally");
        }
        for (const char* sanitizer : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
            if (err_.contains(QLatin1String(sanitizer))) {
                problems_ << QStringLiteral("sanitizer report: %1").arg(QLatin1String(sanitizer));
            }
        }
        if (!invariants_.isEmpty()) {
            problems_ << QStringLiteral("lock rules broken in the database: ") + invariants_;
        }
        if ((signalled_ || timedOut_) && firstFaultAfter_ < 0) {
            firstFaultAfter_ = actions_.size();
        }
    }

    std::uint64_t seed_;
    int seconds_;
    bool signalled_ = false;
    int signal_ = 0;
    int exitCode_ = 0;
    bool timedOut_ = false;
    QString out_;
    QString err_;
    QString invariants_;
    int lockEntries_ = 0;
    QStringList actions_;
    qsizetype firstFaultAfter_ = -1;
    QStringList problems_;
};

void walkAndReport(std::uint64_t seed, int seconds) {
    const Walk walk(seed, seconds);
    std::printf("seed %llu: %s (%d actions, %d lock history entries written)\n",
                static_cast<unsigned long long>(seed), walk.failed() ? "FAILED" : "ok", walk.actions(),
                walk.lockEntries());
    std::fflush(stdout);
    if (walk.failed()) {
        ADD_FAILURE() << walk.report().toStdString();
    }
}

TEST(Walk, FixedSeedsWalkWithoutFault) {
    for (std::uint64_t seed : kFixedSeeds) {
        walkAndReport(seed, kFixedLengthSeconds);
    }
}

TEST(WalkLong, SeedsForTheTimeGiven) {
    const QStringList seeds = qEnvironmentVariable("QE_WALK_SEEDS").split(u',', Qt::SkipEmptyParts);
    const int budget = qEnvironmentVariableIntValue("QE_WALK_SECONDS");
    if (seeds.isEmpty() && budget <= 0) {
        GTEST_SKIP() << "set QE_WALK_SECONDS or QE_WALK_SEEDS to walk more";
    }
    for (const QString& seed : seeds) {
        walkAndReport(seed.trimmed().toULongLong(), lengthSeconds());
    }
    if (budget > 0) {
        std::random_device device;
        std::mt19937_64 seeds(device());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(budget);
        while (std::chrono::steady_clock::now() < end) {
            walkAndReport(seeds() % 1000000000, lengthSeconds());
        }
    }
}

}  // namespace
}  // namespace qe::walk
