/*
 * Frames each search benchmark's main: it reads the shared command-line options and builds or
 * reuses the demo cluster while timing that step. It then hands the cluster's conninfo to the
 * benchmark callback and turns a thrown exception into an error line and exit code 1.
 */
#include "support/SearchBench.h"

#include "support/Cluster.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

namespace qe::bench {

int runSearchBench(QCoreApplication& app, const char* name, const QString& defaultCluster, int defaultRepeat,
                   const std::function<void(const QString& conninfo, const SearchBenchOptions&)>& benchmark) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption clusterOption("cluster", "Cluster folder, kept between runs.", "DIR",
                                           defaultCluster);
    const QCommandLineOption labelsOption("labels", "Demo labels.", "N", "1000000");
    const QCommandLineOption repeatOption("repeat", "Runs of each case (median reported).", "N",
                                          QString::number(defaultRepeat));
    const QCommandLineOption explainOption("explain", "Print each case's plan, as the server ran it.");
    parser.addOptions({clusterOption, labelsOption, repeatOption, explainOption});
    // process() handles --help and parse errors itself, ending the program.
    parser.process(app);
    // toInt gives 0 for text that is not a number, so "--labels abc" is rejected by the check
    // below.
    const int labels = parser.value(labelsOption).toInt();
    SearchBenchOptions options{parser.value(repeatOption).toInt(), parser.isSet(explainOption)};
    if (labels <= 0 || options.repeat <= 0) {
        std::fprintf(stderr, "--labels and --repeat take positive whole numbers\n");
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        // The cluster stays alive for the whole benchmark, which runs inside this scope.
        const Cluster cluster(labels, parser.value(clusterOption));
        std::printf("cluster %s with %d labels: %s in %.1f s\n", qPrintable(parser.value(clusterOption)),
                    labels, cluster.built() ? "demo built" : "demo reused", double(t.elapsed()) / 1000);
        // The options parameter makes every session libpq opens start with JIT compilation off.
        benchmark(cluster.conninfo() + QStringLiteral(" options='-c jit=off'"), options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    return 0;
}

}  // namespace qe::bench
