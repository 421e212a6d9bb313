/*
 * Exercises GridSelection against a real PostgreSQL table through a DataGrid whose first column is
 * a check column. Each test opens a query with chosen lines marked and drives GridSelection's
 * marking, totals, count or export methods. It then reads back the marks string and the two total
 * labels. The scratch database, its connection and the Database are built once per suite, while
 * the query, grid and GridSelection are rebuilt for each test in that order and destroyed in
 * reverse. Any exception reported through the UI error handler fails the test in TearDown.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "data/Query.h"
#include "quality/GridSelection.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/Guard.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qe::quality {
namespace {

// Label 10 appears on two consecutive lines (two history rows of one label), and again after
// label 20, so the repeated-key rule shows in both directions.
const char* const kTable = R"sql(
CREATE TABLE selecao_teste (linha integer, id_lote_entrada bigint, situacao text,
                            quantidade_etiqueta integer, peso numeric(12,3));
INSERT INTO selecao_teste VALUES
  (1, 10, 'Produzida', 1, 1000.5),
  (2, 10, 'Produzida', 1, 1000.5),
  (3, 20, 'Bloqueada', 2, 20.25),
  (4, 30, 'Produzida', 3, 0.125),
  (5, 40, 'Vendida', 4, 4),
  (6, 50, 'Produzida', 5, NULL);
)sql";

class GridSelectionTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so every test sees the same six rows and varies only the
    // marks and filter by reopening the query.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<test::ScratchDatabase>();
        scratch_->exec(kTable);
        conn_ = std::make_unique<test::PgConnection>(scratch_->conninfo());
        database_ = std::make_unique<Database>(QStringLiteral("Data_Base"));
        // The Database works over the test connection's handle, so TearDownTestSuite releases the
        // Database before the connection and the connection before the scratch copy.
        database_->adopt(conn_->handle());
    }

    static void TearDownTestSuite() {
        database_.reset();
        conn_.reset();
        scratch_.reset();
    }

    void SetUp() override {
        // Exceptions the UI layer would report are collected instead of shown, and TearDown fails
        // the test if any arrived.
        ui::installErrorHandler([this](const std::exception& e) { failures_.push_back(e.what()); });
        query_ = std::make_unique<Query>(*database_);
        grid_ = std::make_unique<ui::DataGrid>(QStringLiteral("cxGridLoteEntrada"),
                                               QStringLiteral("cxGridLoteEntradaDBTV"));
        // The check column is query column 0, which is the column marks() reads as each row's
        // mark.
        grid_->addColumn(QStringLiteral("SELECIONADO"), QStringLiteral("Sel."))->setCheckColumn();
        grid_->addColumn(QStringLiteral("ID_LOTE_ENTRADA"), QStringLiteral("Etiqueta"));
        grid_->addColumn(QStringLiteral("SITUACAO"), QStringLiteral("Situação"));
        grid_->addColumn(QStringLiteral("QUANTIDADE_ETIQUETA"), QStringLiteral("Qtde"));
        grid_->addColumn(QStringLiteral("PESO"), QStringLiteral("Peso"));
        grid_->setQuery(query_.get());
        grid_->resize(800, 300);
        // GridSelection is given the key, quantity and weight column names and the two labels to
        // write totals into; TearDown resets it before the grid and query it was built on.
        selection_ = std::make_unique<GridSelection>(*grid_, *query_, QStringLiteral("ID_LOTE_ENTRADA"),
                                                     QStringLiteral("QUANTIDADE_ETIQUETA"),
                                                     QStringLiteral("PESO"), quantity_, weight_);
    }

    void TearDown() override {
        selection_.reset();
        grid_.reset();
        query_.reset();
        ui::resetErrorHandler();
        EXPECT_TRUE(failures_.empty()) << failures_.front();
    }

    // Opens the rows with the given lines marked.
    void open(std::initializer_list<int> marked = {}, const QString& where = QStringLiteral("TRUE")) {
        QStringList marks;
        for (int line : marked)
            marks << QString::number(line);
        // The query is closed before its SQL changes and reopened after, so each call starts from
        // a fresh result; the where text is pasted in as is, so FALSE yields no rows.
        query_->close();
        query_->setSqlText(
            QStringLiteral(R"(
                SELECT CASE WHEN linha IN (%1) THEN 1 ELSE 0 END AS selecionado,
                id_lote_entrada, situacao, quantidade_etiqueta, peso
                FROM selecao_teste WHERE %2 ORDER BY linha)")
                .arg(marks.isEmpty() ? QStringLiteral("0") : marks.join(QLatin1Char(',')), where));
        query_->open();
    }

    // Marks of every query row, in query order.
    std::string marks() const {
        QString text;
        for (int row = 0; row < query_->recordCount(); ++row)
            text += query_->text(row, 0);
        return text.toStdString();
    }

    void filterToProduced() {
        grid_->setColumnFilter(QStringLiteral("SITUACAO"),
                               ui::ColumnFilter::valueList({QStringLiteral("Produzida")}));
        ASSERT_TRUE(grid_->hasColumnFilter());
    }

    std::string totals() const {
        // The expected strings show quantity with two decimals and weight with three, with a dot
        // grouping thousands and a comma before the decimals.
        return (quantity_.text() + QStringLiteral(" / ") + weight_.text()).toStdString();
    }

    static inline std::unique_ptr<test::ScratchDatabase> scratch_;
    static inline std::unique_ptr<test::PgConnection> conn_;
    static inline std::unique_ptr<Database> database_;
    std::unique_ptr<Query> query_;
    std::unique_ptr<ui::DataGrid> grid_;
    QLabel quantity_;
    QLabel weight_;
    std::unique_ptr<GridSelection> selection_;
    test::ScriptedMessages messages_;
    std::vector<std::string> failures_;
};

TEST_F(GridSelectionTest, TotalsCountAMarkedKeyOnceUntilAnotherKeyIsCounted) {
    struct Case {
        std::initializer_list<int> marked;
        const char* totals;
    };
    // Lines: 1 and 2 are label 10; 3 label 20; 4 label 30; 5 label 40; 6 label 50 without weight.
    const Case cases[] = {
        {{}, "0,00 / 0,000"},
        {{1, 2}, "1,00 / 1.000,500"},     // the second line of label 10 is the same label
        {{1, 2, 3}, "3,00 / 1.020,750"},  // label 20 counts
        {{2, 4}, "4,00 / 1.000,625"},     // a single line of label 10 counts
        {{1, 2, 3, 4, 5, 6}, "15,00 / 1.024,875"},
        {{6}, "5,00 / 0,000"},  // a NULL weight adds nothing
    };
    for (const Case& c : cases) {
        open(c.marked);
        selection_->AtualizarTotaisSelecao();
        EXPECT_EQ(totals(), std::string(c.totals)) << marks();
        // The count is of marked lines, not keys: {1, 2} gives 2 although the totals count label
        // 10 once.
        EXPECT_EQ(selection_->ContarSelecionados(), static_cast<int>(c.marked.size()));
    }
}

TEST_F(GridSelectionTest, TotalsFollowAClickedMarkThroughTheCheckColumnSignal) {
    open();
    ui::GridColumn* check = grid_->column(QStringLiteral("SELECIONADO"));
    QObject::connect(check, &ui::GridColumn::editValueChanged,
                     [this] { selection_->AtualizarTotaisSelecao(); });
    query_->setValue(2, 0, Variant::int32(1));
    emit check->editValueChanged(2);
    EXPECT_EQ(totals(), "2,00 / 20,250");
}

TEST_F(GridSelectionTest, BulkCommandsUnderAColumnFilterTouchOnlyDisplayedRows) {
    // Given lines 3 (Bloqueada) and 5 (Vendida) marked and a filter showing the produced lines
    open({3, 5});
    filterToProduced();

    // Select all marks the four produced lines and leaves the hidden marks as they were
    selection_->MarcarTodosGrade(1);
    EXPECT_EQ(marks(), "111111");
    EXPECT_EQ(totals(), "9,00 / 1.000,625");  // labels 10 (once), 30, 50
    EXPECT_EQ(selection_->ContarSelecionados(), 4);

    // Unmarking also spares the hidden lines, leaving "001010", and those hidden marks stay out of
    // the totals while filtered.
    selection_->MarcarTodosGrade(0);
    EXPECT_EQ(marks(), "001010");
    EXPECT_EQ(totals(), "0,00 / 0,000");
    EXPECT_EQ(selection_->ContarSelecionados(), 0);

    // Without the filter the hidden marks count again
    grid_->clearFilters();
    // Totals are refreshed explicitly after the filter clears: labels 20 and 40 give 2 + 4 = 6 and
    // 20.25 + 4 = 24.25.
    selection_->AtualizarTotaisSelecao();
    EXPECT_EQ(totals(), "6,00 / 24,250");
    EXPECT_EQ(selection_->ContarSelecionados(), 2);
}

TEST_F(GridSelectionTest, InvertingCountsEveryNewlyMarkedLineRepeatedKeysIncluded) {
    open({4});
    filterToProduced();
    selection_->InverterSelecaoGrade();
    EXPECT_EQ(marks(), "110001");
    EXPECT_EQ(totals(), "7,00 / 2.001,000");  // both lines of label 10, and label 50
    EXPECT_EQ(selection_->ContarSelecionados(), 3);
}

TEST_F(GridSelectionTest, ModesOfTheDocumentGridsThenApplyTheRepeatedKeyRule) {
    struct Case {
        GridSelection::Modo mode;
        const char* marks;
        const char* totals;
    };
    // Starting each time from lines 1 and 4 marked, with the produced lines shown.
    const Case cases[] = {
        {GridSelection::SelecionarTodos, "110101", "9,00 / 1.000,625"},
        {GridSelection::DesmarcarTodos, "000000", "0,00 / 0,000"},
        {GridSelection::Inverter, "010001", "6,00 / 1.000,500"},
    };
    for (const Case& c : cases) {
        open({1, 4});
        filterToProduced();
        // SelecionarTodos marks 1, 2, 4 and 6 and counts label 10 once (1 + 3 + 5 = 9); Inverter
        // leaves 2 and 6 marked, giving 1 + 5 = 6.
        selection_->Marcar(c.mode);
        EXPECT_EQ(marks(), std::string(c.marks)) << int(c.mode);
        EXPECT_EQ(totals(), std::string(c.totals)) << int(c.mode);
        // Clearing the filter lets the next case's filterToProduced start from an unfiltered grid.
        grid_->clearFilters();
    }
}

TEST_F(GridSelectionTest, TotalsReadZeroOnceTheQueryCloses) {
    open({1, 3});
    selection_->AtualizarTotaisSelecao();
    ASSERT_EQ(totals(), "3,00 / 1.020,750");
    // No refresh call follows the close, so GridSelection is expected to zero the labels and count
    // on its own when the query closes.
    query_->close();
    EXPECT_EQ(totals(), "0,00 / 0,000");
    EXPECT_EQ(selection_->ContarSelecionados(), 0);
}

// Reads the first sheet of an .xlsx as lines of tab-separated cells.
QStringList readXlsx(const QString& path) {
    // Runs openpyxl in a python3 child process, printing empty cells as empty text; the wait
    // allows up to 120000 ms, two minutes.
    const char* const script = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows(values_only=True):
    print('\t'.join('' if v is None else str(v) for v in row))
)py";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so a header plus six rows
    // gives seven lines.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(GridSelectionTest, ExportLeavesTheCheckColumnOutAndShowsItAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etiquetas.xlsx"));
    open({1});
    // The scripted service answers the save dialog with path and expects the completion message;
    // verify() fails if either box did not appear.
    messages_.expectSaveFile(QStringLiteral("Exportar dados do grid"), path)
        .expectInformation(QStringLiteral("Exportação do grid concluída."));
    selection_->Exportar();
    messages_.verify();

    const QStringList lines = readXlsx(path);
    // A header plus the six rows; the header has no "Sel.", so the check column was left out of
    // the file.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Etiqueta\tSituação\tQtde\tPeso"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("10\tProduzida\t1\t1000.5"))) << lines[1].toStdString();
    EXPECT_TRUE(grid_->column(QStringLiteral("SELECIONADO"))->isVisible());
}

TEST_F(GridSelectionTest, ExportShowsTheCheckColumnAgainWhenTheExportFails) {
    open();
    // Only the save dialog is scripted; exporting to this .csv name is expected to throw Error
    // before any completion message.
    messages_.expectSaveFile(QStringLiteral("Exportar dados do grid"), QStringLiteral("/tmp/dados.csv"));
    EXPECT_THROW(selection_->Exportar(), Error);
    EXPECT_TRUE(grid_->column(QStringLiteral("SELECIONADO"))->isVisible());
}

TEST_F(GridSelectionTest, ExportOfAnEmptyOrClosedQueryDoesNothing) {
    // No box at all: the scripted service fails the test on any.
    selection_->Exportar();
    open({}, QStringLiteral("FALSE"));
    selection_->Exportar();
    EXPECT_TRUE(messages_.shown().isEmpty());
}

}  // namespace
}  // namespace qe::quality
