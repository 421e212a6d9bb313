/*
 * Creates a fresh PostgreSQL database for each object by cloning erp_template on the cluster whose
 * conninfo line sits in the QE_TEST_CLUSTER directory, and drops it in the destructor. Each scalar
 * or exec call opens its own short-lived connection through run, so set-up statements commit at
 * once and share no session state with the connections under test.
 */
#include "support/ScratchDatabase.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qe::test {

namespace {

PGconn* open(const std::string& conninfo) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test database: " + msg);
    }
    return conn;
}

std::string run(const std::string& conninfo, const std::string& sql) {
    PGconn* conn = open(conninfo);
    PGresult* res = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(res);
    std::string value;
    // Only a row-returning result with at least one row and column gives a value; otherwise the
    // value is the empty string, which is also what an SQL null reads as.
    if (status == PGRES_TUPLES_OK && PQntuples(res) > 0 && PQnfields(res) > 0) {
        value = PQgetvalue(res, 0, 0);
    }
    // Message and status are copied out before PQclear and PQfinish free the result and the
    // connection.
    std::string msg = PQresultErrorMessage(res);
    PQclear(res);
    PQfinish(conn);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw std::runtime_error("test database: " + msg + " in: " + sql);
    }
    return value;
}

}  // namespace

std::string clusterBase() {
    const char* dir = std::getenv("QE_TEST_CLUSTER");
    if (!dir) {
        throw std::runtime_error("QE_TEST_CLUSTER is not set: run the tests through ctest");
    }
    std::ifstream in(std::string(dir) + "/conninfo");
    std::string base;
    std::getline(in, base);
    if (base.empty()) {
        throw std::runtime_error(std::string("no test cluster running in ") + dir);
    }
    return base;
}

ScratchDatabase::ScratchDatabase() {
    static std::atomic<int> counter{0};
    // Process id plus a per-process counter keep names unique across parallel test programs and
    // within one, e.g. t_4312_0 then t_4312_1.
    name_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string base = clusterBase();
    // The create is issued from another database, hence dbname=postgres.
    run(base + " dbname=postgres", "create database " + name_ + " template erp_template");
    conninfo_ = base + " dbname=" + name_;
}

ScratchDatabase::~ScratchDatabase() {
    try {
        // with (force) ends sessions still connected to the copy, so the drop does not fail on
        // them.
        run(clusterBase() + " dbname=postgres", "drop database if exists " + name_ + " with (force)");
    } catch (...) {
        // A database left behind is removed at the next run's start.
    }
}

PGconn* ScratchDatabase::connect() const {
    return open(conninfo_);
}

std::string ScratchDatabase::scalar(const std::string& sql) const {
    return run(conninfo_, sql);
}

void ScratchDatabase::exec(const std::string& sql) const {
    run(conninfo_, sql);
}

}  // namespace qe::test
