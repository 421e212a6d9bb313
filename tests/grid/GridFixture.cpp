/*
 * Builds the shared test setup: once per suite, a scratch database with the six-row grid_teste
 * table. Per test, it creates a fresh Query over that table ordered by id and a DataGrid whose
 * five models are each watched by a QAbstractItemModelTester. Errors the UI reports are collected
 * instead of shown, and they fail the test in TearDown.
 */
#include "GridFixture.h"

#include "ui/Guard.h"
#include "ui/grid/GridColumnsModel.h"
#include "ui/grid/GridFilterModel.h"
#include "ui/grid/GridGroupModel.h"
#include "ui/grid/GridSortModel.h"
#include "ui/grid/QueryTableModel.h"

namespace qe::test {

namespace {

// Statuses repeat for grouping; one row has NULL weight and date; times only on row 2.
const char* const kTable = R"sql(
CREATE TABLE grid_teste (
  selecionado integer, id integer, status text, peso numeric(12,3), qtde integer,
  data_producao timestamp, observacao text, oculto integer);
INSERT INTO grid_teste VALUES
  (0, 1, 'Produzida', 1234.5, 1, '2026-01-02 00:00:00', 'obs 1', 91),
  (0, 2, 'Bloqueada', 10.25, 2, '2026-01-03 08:30:00', NULL, 92),
  (1, 3, 'Produzida', 0.5, 1, '2026-01-01 00:00:00', 'obs 3', 93),
  (0, 4, 'Vendida', NULL, 3, NULL, 'obs 4', 94),
  (0, 5, 'expedida', 20, 1, '2026-01-05 00:00:00', 'obs 5', 95),
  (0, 6, 'Produzida', 100, 2, '2026-01-04 00:00:00', 'obs 6', 96);
)sql";

}  // namespace

// The table is created before the connection opens. Database adopts the connection's handle, so
// conn_ must outlive database_; TearDownTestSuite resets them in reverse order.
void GridFixture::SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchDatabase>();
    scratch_->exec(kTable);
    conn_ = std::make_unique<PgConnection>(scratch_->conninfo());
    database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
    database_->adopt(conn_->handle());
}

void GridFixture::TearDownTestSuite() {
    database_.reset();
    conn_.reset();
    scratch_.reset();
}

void GridFixture::SetUp() {
    // The handler captures this, so TearDown removes it before the fixture goes away.
    ui::installErrorHandler([this](const std::exception& e) { failures_.push_back(e.what()); });
    query_ = std::make_unique<Query>(*database_);
    query_->setSqlText(QStringLiteral(R"(
            SELECT selecionado, id, status, peso, qtde, data_producao, observacao, oculto FROM
            grid_teste ORDER BY id)"));
    grid_ = std::make_unique<ui::DataGrid>(QStringLiteral("cxGridTeste"), QStringLiteral("cxGridTesteDBTV"));
    grid_->resize(900, 400);
    // Fatal makes any inconsistent signal or index from a model stop the test at once.
    const auto fatal = QAbstractItemModelTester::FailureReportingMode::Fatal;
    for (QAbstractItemModel* m : std::initializer_list<QAbstractItemModel*>{
             grid_->queryModel(), grid_->columnsModel(), grid_->filterModel(), grid_->sortModel(),
             grid_->groupModel()})
        testers_.push_back(std::make_unique<QAbstractItemModelTester>(m, fatal));
}

void GridFixture::TearDown() {
    // Testers go first so none is left pointing at a model destroyed with grid_.
    testers_.clear();
    grid_.reset();
    query_.reset();
    ui::resetErrorHandler();
    // gtest builds the streamed message only on failure, so front() is read only when failures_
    // has entries.
    EXPECT_TRUE(failures_.empty()) << failures_.front();
}

// Closes before changing the statement and reopens, so the grid bound to query_ shows the new
// rows.
void GridFixture::openSql(const QString& sql) {
    query_->close();
    query_->setSqlText(sql);
    query_->open();
}

std::vector<int> GridFixture::displayedIds() const {
    std::vector<int> ids;
    // Maps displayed query rows to ids. This holds only for the fixture statement ordered by id
    // with ids 1 to 6, where row 0 is id 1.
    for (int row : grid_->displayedRows())
        ids.push_back(row + 1);
    return ids;
}

}  // namespace qe::test
