#pragma once

#include "data/Database.h"
#include "support/LockFixtures.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qe::test {

using Lock = DocumentLock;

// A private copy of the demo database per test with "Data_Base" adopting a connection to it, and
// lock documents made to measure. The documents go to a company of their own, so a search of that
// company lists exactly the documents a case made.
class DocumentDatabaseTest : public ::testing::Test {
protected:
    static constexpr int kCompany = LockFixtures::kCompany;

    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        conn_ = scratch_->connect();
        db_.adopt(conn_);
        locks_ = std::make_unique<LockFixtures>(*scratch_);
    }
    void TearDown() override {
        locks_.reset();
        db_.release();
        PQfinish(conn_);
        scratch_.reset();
    }

    Database& db() { return db_; }
    std::string scalar(const std::string& sql) { return scratch_->scalar(sql); }
    long long number(const std::string& sql) { return std::stoll(scalar(sql)); }
    void exec(const std::string& sql) { scratch_->exec(sql); }

    std::vector<long long> freeLabels(int count) { return locks_->freeLabels(count); }
    long long lock(const std::vector<long long>& labels, const Lock& l = {}) {
        return locks_->lock(labels, l);
    }
    static std::string list(const std::vector<long long>& ids) { return LockFixtures::list(ids); }

private:
    std::unique_ptr<ScratchDatabase> scratch_;
    Database db_{QStringLiteral("Data_Base")};
    PGconn* conn_ = nullptr;
    std::unique_ptr<LockFixtures> locks_;
};

}  // namespace qe::test
