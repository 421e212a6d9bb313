#pragma once

#include <libpq-fe.h>

#include <string>

namespace qe::test {

// A database of its own for one test program or case, copied from the run's template
// (schema and small demo data) and dropped again when the object goes.
class ScratchDatabase {
public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // libpq key=value parameters of the copy.
    const std::string& conninfo() const { return conninfo_; }
    const std::string& name() const { return name_; }

    // A new connection to the copy; the caller owns it (PQfinish).
    PGconn* connect() const;

    // Runs a statement on a connection of its own and returns the first column of the first row
    // ("" when none); throws on failure. For test set-up and checks only.
    std::string scalar(const std::string& sql) const;
    void exec(const std::string& sql) const;

private:
    std::string name_;
    std::string conninfo_;
};

// key=value parameters of the run's cluster, without dbname.
std::string clusterBase();

}  // namespace qe::test
