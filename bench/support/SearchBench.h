#pragma once

#include <QString>

#include <functional>

class QCoreApplication;

namespace qe::bench {

// What a search benchmark is asked for on its command line:
//   [--cluster DIR] [--labels N] [--repeat N] [--explain]
struct SearchBenchOptions {
    int repeat = 0;
    bool explain = false;
};

// Reads the command line, builds or reuses the demo cluster (default folder defaultCluster, default
// 1,000,000 labels) and runs the benchmark on it; the program's exit code (2 for bad options, 1 when
// the benchmark failed, with its message after the program's name). The conninfo opens sessions set
// as the module sets its own (JIT compilation off, see quila.set_nls_parameters).
int runSearchBench(QCoreApplication& app, const char* name, const QString& defaultCluster, int defaultRepeat,
                   const std::function<void(const QString& conninfo, const SearchBenchOptions&)>& benchmark);

}  // namespace qe::bench
