/*
 * Creates a new database from a template database over a connection to the maintenance database,
 * and drops it when the object is destroyed, forcing off any sessions still using it. The name
 * combines the process id with a process-wide atomic counter, so copies made in parallel processes
 * or threads never share a name.
 */
#include "DatabaseCopy.h"

#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include <unistd.h>

#include <atomic>

namespace qe::test {

DatabaseCopy::DatabaseCopy(const std::string& source) {
    static std::atomic<int> counter{0};
    name_ = "t_" + std::to_string(getpid()) + "_copia_" + std::to_string(counter++);
    PgConnection admin(clusterBase() + " dbname=postgres");
    admin.exec("CREATE DATABASE " + name_ + " TEMPLATE " + source);
    conninfo_ = clusterBase() + " dbname=" + name_;
}

DatabaseCopy::~DatabaseCopy() {
    try {
        PgConnection admin(clusterBase() + " dbname=postgres");
        admin.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // Left-overs are removed when the next run starts its cluster.
    }
}

}  // namespace qe::test
