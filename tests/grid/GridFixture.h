#pragma once

#include "data/Database.h"
#include "data/Query.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qe::test {

// A scratch database with a small table of labels, a query over it and a grid bound to the query,
// every model of the grid watched by QAbstractItemModelTester for the whole test.
class GridFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Reopens the query on another statement.
    void openSql(const QString& sql);
    // Query rows (ids are row + 1 in the fixture) shown by the grid, in display order.
    std::vector<int> displayedIds() const;

    static inline std::unique_ptr<ScratchDatabase> scratch_;
    static inline std::unique_ptr<PgConnection> conn_;
    static inline std::unique_ptr<Database> database_;
    std::unique_ptr<Query> query_;
    std::unique_ptr<ui::DataGrid> grid_;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;
    std::vector<std::string> failures_;
};

}  // namespace qe::test
