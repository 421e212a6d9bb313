#pragma once

#include "data/Database.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace qe::test {

// "Data_Base" adopting a fresh connection to the program's scratch database for each test, so
// session-private rows (key lists, session parameters) start empty every time.
class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!scratch_) {
            scratch_ = std::make_unique<ScratchDatabase>();
        }
    }
    void SetUp() override {
        conn_ = std::make_unique<PgConnection>(scratch_->conninfo());
        db_.adopt(conn_->handle());
    }
    void TearDown() override {
        db_.release();
        conn_.reset();
    }

    static ScratchDatabase& scratch() { return *scratch_; }
    Database& db() { return db_; }
    PGconn* conn() const { return conn_->handle(); }

private:
    // Kept for the whole program: copying the template per test would cost more than the tests.
    static inline std::unique_ptr<ScratchDatabase> scratch_;
    Database db_{QStringLiteral("Data_Base")};
    std::unique_ptr<PgConnection> conn_;
};

}  // namespace qe::test
