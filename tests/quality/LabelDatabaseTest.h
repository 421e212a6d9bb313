#pragma once

#include "data/Database.h"
#include "data/Query.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace qe::test {

// A private copy of the demo database per test (cases insert the rows they need) with
// "Data_Base" adopting a connection to it.
class LabelDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        conn_ = std::make_unique<PgConnection>(scratch_->conninfo());
        db_.adopt(conn_->handle());
    }
    void TearDown() override {
        db_.release();
        conn_.reset();
        scratch_.reset();
    }

    Database& db() { return db_; }
    ScratchDatabase& scratch() { return *scratch_; }

    std::string scalar(const std::string& sql) { return scratch_->scalar(sql); }
    qint64 number(const std::string& sql) { return std::stoll(scalar(sql)); }

    // The first column of every row of an independent statement, as numbers.
    std::set<qint64> idsOf(const std::string& sql) {
        std::set<qint64> ids;
        std::istringstream in(
            scalar("select coalesce(string_agg(x.c::text, ','), '') from (" + sql + ") x(c)"));
        for (std::string item; std::getline(in, item, ',');) {
            ids.insert(std::stoll(item));
        }
        return ids;
    }

    // Every value of one column of an open query, as numbers.
    static std::set<qint64> column(Query& q, const QString& name) {
        std::set<qint64> values;
        const int c = q.fieldIndex(name);
        EXPECT_GE(c, 0) << name.toStdString();
        for (int r = 0; r < q.recordCount(); ++r) {
            values.insert(q.value(r, c).toInt64());
        }
        return values;
    }

private:
    std::unique_ptr<ScratchDatabase> scratch_;
    std::unique_ptr<PgConnection> conn_;
    Database db_{QStringLiteral("Data_Base")};
};

}  // namespace qe::test
