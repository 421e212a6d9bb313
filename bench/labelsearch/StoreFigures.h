#pragma once

#include <QString>

namespace qe::bench {

// Memory and time of the query's own row store against libpq's whole result for one statement,
// measured in turn in the same run.
struct StoreFigures {
    long long rows = 0;
    double libpqBytes = 0;     // libpq's result held whole
    double storeBytes = 0;     // the same rows in the query's store
    double peakOverStore = 0;  // what the heap held beyond the final store while the rows arrived
    double libpqMs = 0;        // the statement run and its result received whole by libpq
    double openMs = 0;         // the query opened: the same statement, rows streamed into its store
    double cancelMs = -1;      // from a cancel to the connection's next answer (-1: ended first)
};

// Heap bytes in use (small blocks and mapped ones), as the C library counts them.
double heapBytes();

StoreFigures measureStore(const QString& conninfo, const QString& sql, int repeat);

}  // namespace qe::bench
