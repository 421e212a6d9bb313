/*
 * Tests TF_PesquisaGlobal5::Open against a scratch PostgreSQL database holding one eleven-row
 * table. The suite creates the database, the table and one shared Database once. Each test gets a
 * fresh dialog and an error handler that collects messages in failures_ instead of showing them.
 * Open runs the dialog modally, so each interaction is queued on a ModalDriver before Open is
 * called. The interaction must close the dialog, and Open's return value, the chosen row's code or
 * null, is checked afterwards. SlowSearchDialogTest holds the table from a second session so the
 * dialog's statements wait on the server, letting tests act while a listing or search is in
 * flight.
 */
#include "data/Database.h"
#include "data/Errors.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "support/ui/SearchWait.h"
#include "support/ui/ShownWhole.h"
#include "ui/Guard.h"
#include "ui/SearchProgress.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace qe {
namespace {

// Codes 1..11; the texts are what users type into searches that must stay plain data.
constexpr const char* kTable = R"sql(
create table pesquisa_teste (id integer primary key, descricao varchar(60), valor numeric, data date);
insert into pesquisa_teste values
  (1, 'Carne Bovina', 9, date '2026-01-05'),
  (2, 'carne suína', 10, date '2026-02-10'),
  (3, 'Frango', 100, date '2026-12-16'),
  (4, 'O''Brien', null, null),
  (5, '100% puro', null, null),
  (6, 'a_b', null, null),
  (7, 'axb', null, null),
  (8, 'x''; DROP TABLE pesquisa_teste; --', null, null),
  (9, null, null, null),
  (10, 'C:\temp', null, null),
  (11, ':PESQUISA', null, null);
)sql";

// The aliases become the column titles ComboBox1 lists, and ORDER BY id fixes the first listing's
// row order. Open uses column 1 (Código) as the result and column 2 (Descrição) as the search
// column.
const QString kList = QStringLiteral(R"(
    SELECT id "Código", descricao "Descrição", valor "Valor", data "Data" FROM pesquisa_teste
     ORDER BY id)");

using Codes = std::set<int>;

// Looks a widget up by object name. A missing widget records a non-fatal failure naming it but
// still returns null, so the caller's next use of it fails hard.
template <typename T>
T* child(QWidget* dialog, const char* name) {
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class SearchDialogTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: the database, then the table, then a connection the Database
    // adopts. No test changes the rows; OperatorsAndCaseOptions checks that there are still
    // eleven.
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<test::ScratchDatabase>();
        scratch_->exec(kTable);
        conn_ = std::make_unique<test::PgConnection>(scratch_->conninfo());
        database_ = std::make_unique<Database>();
        database_->adopt(conn_->handle());
    }

    // Released in reverse order of creation, so the Database goes before the connection it adopted
    // and that connection before its database.
    static void TearDownTestSuite() {
        database_.reset();
        conn_.reset();
        scratch_.reset();
    }

    // A fresh dialog per test; within one test the same dialog is reused across several Open
    // calls, which is how SecondUseKeepsTheTextSelectedAndTheCaseOption sees state carried over.
    void SetUp() override {
        dialog_ = std::make_unique<TF_PesquisaGlobal5>(*database_);
        ui::installErrorHandler([this](const std::exception& e) { failures_.push_back(e.what()); });
    }

    // Restores the handler so failures_ of a destroyed fixture is never written to.
    void TearDown() override { ui::resetErrorHandler(); }

    // Opens the list the way the code fields do: result column 1, search on column 2, "Contendo";
    // the interaction runs once the rows are in.
    Variant open(std::function<void(TF_PesquisaGlobal5&)> interaction, const QString& sql = kList,
                 pgStyle style = pgWordSearch, int defaultOperator = 3) {
        // The lambda captures interaction by reference; that is sound only because Open blocks
        // until the dialog closes, inside this frame.
        driver_.queue(
            [&](QWidget*) {
                test::waitForSearches(dialog_.get());
                interaction(*dialog_);
            },
            QStringLiteral("TF_PesquisaGlobal5"));
        // defaultOperator picks the initial ComboBox2 entry: 3 gives "Contendo", 1 gives
        // "Iniciado", as the tests that pass them expect. The empty last argument means no order
        // field.
        Variant result = dialog_->Open(sql, 1, 2, defaultOperator, style, {});
        EXPECT_TRUE(driver_.ran());
        EXPECT_FALSE(dialog_->isVisible());
        return result;
    }

    // The first column of every row the grid shows.
    static Codes shown(TF_PesquisaGlobal5& d) {
        Codes codes;
        const QAbstractItemModel* model = child<QTableView>(&d, "DBGrid1")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            codes.insert(model->index(row, 0).data(Qt::EditRole).toInt());
        }
        return codes;
    }

    // Focus goes to the box first because Return is handled by the focused search box; the call
    // waits until the dialog's searches finish.
    static void search(TF_PesquisaGlobal5& d, const QString& text) {
        auto* box = child<QLineEdit>(&d, "Word_Search");
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        test::waitForSearches(&d);
    }

    // Suite-wide state shared by every test and by the slow subclass, whose session blocker and
    // statement_timeout act on the same server.
    static inline std::unique_ptr<test::ScratchDatabase> scratch_;
    static inline std::unique_ptr<test::PgConnection> conn_;
    static inline std::unique_ptr<Database> database_;
    std::unique_ptr<TF_PesquisaGlobal5> dialog_;
    test::ModalDriver driver_;
    test::ScriptedMessages messages_;
    std::vector<std::string> failures_;
};

// Before any search, the box is empty, so B_Localiza stays disabled while the panel and all eleven
// rows are shown.
TEST_F(SearchDialogTest, OpensWithEveryRowTheSearchPanelAndTheDefaults) {
    open([](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_EQ(shown(d).size(), 11u);
        EXPECT_TRUE(child<QWidget>(&d, "Panel1")->isVisible());
        EXPECT_TRUE(child<QToolButton>(&d, "B_Localiza")->isVisible());
        EXPECT_FALSE(child<QToolButton>(&d, "B_Localiza")->isEnabled());
        EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("Descrição"));
        EXPECT_EQ(child<QComboBox>(&d, "ComboBox2")->currentText(), QStringLiteral("Contendo"));
        EXPECT_TRUE(child<QRadioButton>(&d, "RadioMaiuscula")->isChecked());
        EXPECT_EQ(d.focusWidget(), child<QLineEdit>(&d, "Word_Search"));
        child<QToolButton>(&d, "B_Cancela")->click();
    });
}

// After layout, the column widths must add up to the viewport width exactly, and no cell text may
// be cut.
TEST_F(SearchDialogTest, TheListFillsItsWidthWithEveryValueWhole) {
    open([](TF_PesquisaGlobal5& d) {
        auto* grid = child<QTableView>(&d, "DBGrid1");
        QApplication::processEvents();
        int widths = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            SCOPED_TRACE(c);
            widths += grid->columnWidth(c);
            EXPECT_EQ(test::cutTexts(*grid, c, test::columnTexts(*grid, c), test::cellTextMargin(*grid)),
                      QStringList());
        }
        EXPECT_EQ(widths, grid->viewport()->width());
        child<QToolButton>(&d, "B_Cancela")->click();
    });
}

// Under the default RadioMaiuscula option, "frango" matches "Frango" only, so the dialog closes by
// itself with code 3.
TEST_F(SearchDialogTest, OneRowFoundConfirmsAtOnce) {
    // Given the list, when a search finds exactly one row, the dialog closes with its code.
    const Variant result = open([](TF_PesquisaGlobal5& d) { search(d, QStringLiteral("frango")); });
    EXPECT_EQ(result.toInt(), 3);
}

// "carne" matches codes 1 and 2 in either case; the dialog stays open on row 0, and OK returns its
// code 1.
TEST_F(SearchDialogTest, SeveralRowsStayOpenOnTheFirstWithFocusInTheSearchBox) {
    const Variant result = open([](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("carne"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shown(d), (Codes{1, 2}));
        EXPECT_EQ(child<QTableView>(&d, "DBGrid1")->currentIndex().row(), 0);
        EXPECT_EQ(d.focusWidget(), child<QLineEdit>(&d, "Word_Search"));
        child<QToolButton>(&d, "B_OK")->click();
    });
    EXPECT_EQ(result.toInt(), 1);
}

// OK on an empty grid closes the dialog with a null result.
TEST_F(SearchDialogTest, NoRowFoundMovesTheFocusToTheEmptyGrid) {
    const Variant result = open([](TF_PesquisaGlobal5& d) {
        search(d, QStringLiteral("inexistente"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(shown(d).empty());
        EXPECT_EQ(d.focusWidget(), child<QTableView>(&d, "DBGrid1"));
        // OK on an empty grid picks nothing.
        child<QToolButton>(&d, "B_OK")->click();
    });
    EXPECT_TRUE(result.isNull());
}

// An empty search lists every row whose description is not null: all but code 9.
TEST_F(SearchDialogTest, EnterInAnEmptyBoxListsEveryRowWithAValue) {
    open([](TF_PesquisaGlobal5& d) {
        search(d, QString());
        EXPECT_FALSE(child<QToolButton>(&d, "B_Localiza")->isEnabled());
        EXPECT_EQ(shown(d), (Codes{1, 2, 3, 4, 5, 6, 7, 8, 10, 11}));
        d.reject();
    });
}

// Each way of closing without choosing returns null; the same dialog is reopened for every way.
TEST_F(SearchDialogTest, CancelEscapeAndClosingReturnNull) {
    const std::vector<std::function<void(TF_PesquisaGlobal5&)>> ways = {
        [](TF_PesquisaGlobal5& d) { child<QToolButton>(&d, "B_Cancela")->click(); },
        [](TF_PesquisaGlobal5& d) { QTest::keyClick(child<QTableView>(&d, "DBGrid1"), Qt::Key_Escape); },
        [](TF_PesquisaGlobal5& d) { QTest::keyClick(child<QLineEdit>(&d, "Word_Search"), Qt::Key_Escape); },
        [](TF_PesquisaGlobal5& d) { d.close(); },
        [](TF_PesquisaGlobal5& d) { child<QAction>(&d, "Cancela1")->trigger(); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(open(ways[i]).isNull());
    }
}

// Row 1 is made current first, so each way of confirming must return its code, 2.
TEST_F(SearchDialogTest, KeysAndMenusConfirmTheCurrentRow) {
    const std::vector<std::function<void(TF_PesquisaGlobal5&)>> ways = {
        [](TF_PesquisaGlobal5& d) { QTest::keyClick(child<QTableView>(&d, "DBGrid1"), Qt::Key_Return); },
        [](TF_PesquisaGlobal5& d) { QTest::keyClick(child<QComboBox>(&d, "ComboBox2"), Qt::Key_Enter); },
        [](TF_PesquisaGlobal5& d) { child<QAction>(&d, "OK1")->trigger(); },
        [](TF_PesquisaGlobal5& d) {
            auto* grid = child<QTableView>(&d, "DBGrid1");
            const QPoint cell = grid->visualRect(grid->model()->index(1, 1)).center();
            // A single click before the double click makes the cell current under the mouse as a
            // user would.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        const Variant result = open([&](TF_PesquisaGlobal5& d) {
            auto* grid = child<QTableView>(&d, "DBGrid1");
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, 1));
            ways[i](d);
        });
        EXPECT_EQ(result.toInt(), 2);
    }
}

// F3 searches with the box's text even with focus in the grid, and focus stays in the grid
// afterwards.
TEST_F(SearchDialogTest, F3SearchesFromAnywhereAndStaysOpenOnSeveralRows) {
    open([](TF_PesquisaGlobal5& d) {
        auto* grid = child<QTableView>(&d, "DBGrid1");
        child<QLineEdit>(&d, "Word_Search")->setText(QStringLiteral("CARNE"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F3);
        test::waitForSearches(&d);
        EXPECT_EQ(shown(d), (Codes{1, 2}));
        EXPECT_EQ(d.focusWidget(), grid);
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
}

// pgSingle hides the search panel, and F3 does nothing. Return confirms the current row 0, code 1.
TEST_F(SearchDialogTest, SingleStyleShowsTheListOnly) {
    const Variant result = open(
        [](TF_PesquisaGlobal5& d) {
            auto* grid = child<QTableView>(&d, "DBGrid1");
            EXPECT_FALSE(child<QWidget>(&d, "Panel1")->isVisible());
            EXPECT_FALSE(child<QToolButton>(&d, "B_Localiza")->isVisible());
            EXPECT_FALSE(child<QAction>(&d, "Pesquisar1")->isEnabled());
            EXPECT_EQ(d.focusWidget(), grid);
            QTest::keyClick(grid, Qt::Key_F3);  // no search in this style
            EXPECT_EQ(shown(d).size(), 11u);
            QTest::keyClick(grid, Qt::Key_Return);
        },
        kList, pgSingle);
    EXPECT_EQ(result.toInt(), 1);
}

TEST_F(SearchDialogTest, TitleClickSortsAscendingAndKeepsTheSearch) {
    open([](TF_PesquisaGlobal5& d) {
        auto* grid = child<QTableView>(&d, "DBGrid1");
        child<QComboBox>(&d, "ComboBox2")->setCurrentText(QStringLiteral("Iniciado"));
        // "Iniciado" with "c" under the default case option matches the descriptions starting with
        // C or c: codes 1, 2 and 10.
        search(d, QStringLiteral("c"));  // "Carne Bovina", "carne suína", "C:\temp"
        const auto order = [grid] {
            QList<int> codes;
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                codes << grid->model()->index(row, 0).data(Qt::EditRole).toInt();
            }
            return codes;
        };
        QHeaderView* header = grid->horizontalHeader();
        const auto clickTitle = [header, &d](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            test::waitForSearches(&d);
        };
        // C collation compares bytes: "C:\temp" precedes "Carne Bovina" because ':' sorts before
        // 'a', and "Carne" precedes "carne" because 'C' sorts before 'c'. That gives 10, 1, 2.
        clickTitle(1);  // by "Descrição": upper-case letters sort first in the C collation
        EXPECT_EQ(order(), (QList<int>{10, 1, 2}));
        // A second click on the same title keeps the ascending order instead of reversing it.
        clickTitle(1);
        EXPECT_EQ(order(), (QList<int>{10, 1, 2}));
        // Sorting by code keeps the same three rows, so the search is kept, and moves the current
        // row back to 0.
        clickTitle(0);
        EXPECT_EQ(order(), (QList<int>{1, 2, 10}));
        EXPECT_EQ(grid->currentIndex().row(), 0);
        d.reject();
    });
}

// A second Open of the same dialog keeps the typed text (selected), the case option and the box
// focus. It takes its columns and operator from the new call.
TEST_F(SearchDialogTest, SecondUseKeepsTheTextSelectedAndTheCaseOption) {
    open([](TF_PesquisaGlobal5& d) {
        child<QRadioButton>(&d, "RadioMinuscula")->setChecked(true);
        search(d, QStringLiteral("CARNE"));
        EXPECT_EQ(shown(d), (Codes{1, 2}));
        d.reject();
    });
    const QString otherList =
        QStringLiteral("SELECT id \"Código\", descricao \"Descrição\" FROM pesquisa_teste WHERE id > 5");
    open(
        [](TF_PesquisaGlobal5& d) {
            auto* box = child<QLineEdit>(&d, "Word_Search");
            EXPECT_EQ(box->text(), QStringLiteral("CARNE"));
            EXPECT_EQ(box->selectedText(), QStringLiteral("CARNE"));
            EXPECT_EQ(d.focusWidget(), box);
            EXPECT_TRUE(child<QToolButton>(&d, "B_Localiza")->isEnabled());
            EXPECT_TRUE(child<QRadioButton>(&d, "RadioMinuscula")->isChecked());
            EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->count(), 2);
            // The operator is set anew by every opening.
            EXPECT_EQ(child<QComboBox>(&d, "ComboBox2")->currentText(), QStringLiteral("Iniciado"));
            // The new listing is not filtered by the kept text: all six rows with id above 5
            // appear.
            EXPECT_EQ(shown(d), (Codes{6, 7, 8, 9, 10, 11}));
            d.reject();
        },
        otherList, pgWordSearch, 1);
}

// One search: the column title and operator to choose, the case-option radio's object name, the
// typed text, and the codes the grid must show.
struct SearchCase {
    const char* column;
    const char* op;
    const char* radio;
    QString text;
    Codes expected;
};

// Worked cases, for example: RadioIdentico is case-sensitive, so "carne" finds only 2. Under
// RadioMaiuscula, "<" on Valor compares text: "9", "10" and "100" are none below "10", so nothing
// is found. Under RadioIdentico it compares numbers and finds 9, code 1. The typed '_' and '%' act
// as wildcards: "a_b" finds 6 and 7. Text with quotes, comment marks, backslashes or a leading
// colon is matched only as literal data.
TEST_F(SearchDialogTest, OperatorsAndCaseOptions) {
    const std::vector<SearchCase> cases = {
        {"Descrição", "Contendo", "RadioMaiuscula", "carne", {1, 2}},
        {"Descrição", "Contendo", "RadioMinuscula", "  CARNE ", {1, 2}},
        {"Descrição", "Contendo", "RadioIdentico", "carne", {2}},
        {"Descrição", "Contendo", "RadioIdentico", "Carne", {1}},
        {"Descrição", "Iniciado", "RadioMaiuscula", "car", {1, 2}},
        {"Descrição", "Iniciado", "RadioMaiuscula", "arne", {}},
        {"Descrição", "Finalizado", "RadioMaiuscula", "ína", {2}},
        {"Descrição", "Finalizado", "RadioMinuscula", "ANGO", {3}},
        {"Descrição", "=", "RadioMaiuscula", "frango", {3}},
        {"Descrição", "=", "RadioIdentico", "frango", {}},
        {"Descrição", "<>", "RadioMaiuscula", "FRANGO", {1, 2, 4, 5, 6, 7, 8, 10, 11}},
        // Pattern operators read numbers and dates as text.
        {"Valor", "Iniciado", "RadioMaiuscula", "10", {2, 3}},
        {"Data", "Contendo", "RadioMaiuscula", "16", {3}},
        // Dates as the list shows them, day first, not as the server writes them in text.
        {"Data", "Contendo", "RadioMaiuscula", "16/12/2026", {3}},
        {"Data", "Contendo", "RadioMaiuscula", "02/2026", {2}},
        {"Data", "Iniciado", "RadioMaiuscula", "05/01", {1}},
        {"Data", "Contendo", "RadioMaiuscula", "2026-12-16", {}},
        // Text comparison in the case options, the column's own kind when identical.
        {"Valor", "<", "RadioMaiuscula", "10", {}},
        {"Valor", "<", "RadioIdentico", "10", {1}},
        {"Valor", "<=", "RadioIdentico", "10", {1, 2}},
        {"Valor", ">", "RadioIdentico", "10", {3}},
        {"Valor", ">=", "RadioIdentico", "10", {2, 3}},
        {"Valor", "=", "RadioIdentico", "10", {2}},
        {"Data", "=", "RadioIdentico", "16/12/2026", {3}},
        {"Data", ">", "RadioIdentico", "01/02/2026", {2, 3}},
        // The user's wildcards work; everything else typed is plain data.
        {"Descrição", "Contendo", "RadioMaiuscula", "a_b", {6, 7}},
        {"Descrição", "Iniciado", "RadioMaiuscula", "100%", {5}},
        {"Descrição", "Contendo", "RadioMaiuscula", "%", {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        {"Descrição", "Contendo", "RadioIdentico", "O'Brien", {4}},
        {"Descrição", "=", "RadioIdentico", "x'; DROP TABLE pesquisa_teste; --", {8}},
        {"Descrição", "Contendo", "RadioMaiuscula", "' OR '1'='1", {}},
        {"Descrição", "Contendo", "RadioMaiuscula", "') OR 1=1 --", {}},
        {"Descrição", "Contendo", "RadioIdentico", "C:\\temp", {10}},
        {"Descrição", "=", "RadioIdentico", ":PESQUISA", {11}},
        {"Descrição", "Contendo", "RadioMaiuscula", "*/ OR 1=1 /*", {}},
    };
    // A case that finds one row closes the dialog by itself, so reject is called only while it is
    // still visible.
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.op + " " + c.radio + " [" + c.text.toStdString() + "]");
        Codes found;
        open([&](TF_PesquisaGlobal5& d) {
            child<QComboBox>(&d, "ComboBox1")->setCurrentText(QString::fromUtf8(c.column));
            child<QComboBox>(&d, "ComboBox2")->setCurrentText(QString::fromUtf8(c.op));
            child<QRadioButton>(&d, c.radio)->setChecked(true);
            child<QLineEdit>(&d, "Word_Search")->setText(c.text);
            child<QToolButton>(&d, "B_Localiza")->click();
            test::waitForSearches(&d);
            found = shown(d);
            if (d.isVisible()) {
                d.reject();
            }
        });
        EXPECT_EQ(found, c.expected);
    }
    // No case may reach the error handler, and the table must still hold its eleven rows.
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(scratch_->scalar("select count(*) from pesquisa_teste"), "11");
}

// "::" in the caller's statement is a literal colon, and doubled quotes are the SQL escape inside
// the alias.
TEST_F(SearchDialogTest, ColumnNamesWithQuotesAndColonsAreSearchedAndSorted) {
    // The caller writes a literal colon as "::"; the column is named Nome "curto" h:m.
    const QString list =
        QStringLiteral("SELECT id \"Código\", descricao \"Nome \"\"curto\"\" h::m\" FROM pesquisa_teste");
    const Variant result = open(
        [](TF_PesquisaGlobal5& d) {
            EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("Nome \"curto\" h:m"));
            auto* header = child<QTableView>(&d, "DBGrid1")->horizontalHeader();
            // Sorting by that column puts code 5 first: "100% puro" starts with a digit, which
            // sorts before letters.
            emit header->sectionClicked(1);
            test::waitForSearches(&d);
            EXPECT_EQ(child<QTableView>(&d, "DBGrid1")->model()->index(0, 0).data(Qt::EditRole).toInt(), 5);
            search(d, QStringLiteral("bovina"));
        },
        list);
    EXPECT_EQ(result.toInt(), 1);
    EXPECT_TRUE(failures_.empty());
}

// A column aliased rowid is neither offered in ComboBox1 nor shown, yet it still counts in the
// statement's numbering: search column 2 is Código, the first entry listed.
TEST_F(SearchDialogTest, RowIdColumnIsNeitherListedNorShown) {
    const QString list = QStringLiteral(
        "SELECT id \"rowid\", id \"Código\", descricao \"Descrição\" FROM pesquisa_teste ORDER BY id");
    open(
        [](TF_PesquisaGlobal5& d) {
            auto* columns = child<QComboBox>(&d, "ComboBox1");
            ASSERT_EQ(columns->count(), 2);
            EXPECT_EQ(columns->itemText(0), QStringLiteral("Código"));
            EXPECT_EQ(columns->currentText(), QStringLiteral("Código"));
            auto* grid = child<QTableView>(&d, "DBGrid1");
            EXPECT_TRUE(grid->isColumnHidden(0));
            columns->setCurrentText(QStringLiteral("Descrição"));
            search(d, QStringLiteral("carne"));
            // The column stays hidden after a search replaces the listing.
            EXPECT_TRUE(grid->isColumnHidden(0));
            EXPECT_FALSE(grid->isColumnHidden(1));
            d.reject();
        },
        list);
}

// RadioIdentico with "=" compares in the column's own kind, so the server refuses a non-date for
// Data. That gives one failure, an empty open list and no override cursor left behind.
TEST_F(SearchDialogTest, RejectedSearchReachesTheErrorHandlerAndTheDialogStaysOpen) {
    const Variant result = open([this](TF_PesquisaGlobal5& d) {
        child<QComboBox>(&d, "ComboBox1")->setCurrentText(QStringLiteral("Data"));
        child<QComboBox>(&d, "ComboBox2")->setCurrentText(QStringLiteral("="));
        child<QRadioButton>(&d, "RadioIdentico")->setChecked(true);
        search(d, QStringLiteral("não é data"));
        EXPECT_EQ(failures_.size(), 1u);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(shown(d).empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The next search replaces the rejected condition.
        child<QComboBox>(&d, "ComboBox1")->setCurrentText(QStringLiteral("Descrição"));
        child<QComboBox>(&d, "ComboBox2")->setCurrentText(QStringLiteral("Contendo"));
        search(d, QStringLiteral("Frango"));
    });
    EXPECT_EQ(result.toInt(), 3);
}

// A failing caller statement reaches the caller as DatabaseError from Open, and the dialog is
// hidden.
TEST_F(SearchDialogTest, FailingCallerStatementClosesTheDialogAndRaisesFromOpen) {
    EXPECT_THROW(
        dialog_->Open(QStringLiteral("SELECT nada FROM tabela_inexistente"), 1, 2, 3, pgWordSearch, {}),
        DatabaseError);
    EXPECT_FALSE(dialog_->isVisible());
}

// The order field is passed padded with spaces; it must still order the first listing by
// Descrição, which puts code 5 ("100% puro") first.
TEST_F(SearchDialogTest, OrderFieldOrdersTheFirstListing) {
    driver_.queue([](QWidget* w) {
        test::waitForSearches(w);
        auto* grid = child<QTableView>(w, "DBGrid1");
        EXPECT_EQ(grid->model()->index(0, 0).data(Qt::EditRole).toInt(), 5);  // "100% puro"
        static_cast<QDialog*>(w)->reject();
    });
    dialog_->Open(kList, 1, 2, 3, pgWordSearch, QStringLiteral(" Descrição "));
    EXPECT_TRUE(driver_.ran());
}

// Searches that wait on the server: another session holds the table until it lets go.
class SlowSearchDialogTest : public SearchDialogTest {
protected:
    // Dropping the blocker session releases the lock. The statement_timeout that one test sets on
    // the shared connection is reset only while that connection is still usable, before the base
    // teardown.
    void TearDown() override {
        blocker_.reset();
        if (PQstatus(conn_->handle()) == CONNECTION_OK) {
            conn_->exec("reset statement_timeout");
        }
        SearchDialogTest::TearDown();
    }
    // The blocker's transaction holds an access exclusive lock, so any statement of the dialog's
    // session on the table waits until letGo.
    void holdTable() {
        blocker_ = std::make_unique<test::PgConnection>(scratch_->conninfo());
        blocker_->exec("begin");
        blocker_->exec("lock table pesquisa_teste in access exclusive mode");
    }
    // Destroying the connection ends its session, and with it the uncommitted transaction and its
    // lock.
    void letGo() { blocker_.reset(); }

    // Opens the list; the interaction runs at once, while the rows are still on their way.
    Variant openWhileListing(std::function<void(TF_PesquisaGlobal5&)> interaction, int defaultField = 2) {
        driver_.queue([&](QWidget*) { interaction(*dialog_); }, QStringLiteral("TF_PesquisaGlobal5"));
        const Variant result = dialog_->Open(kList, 1, defaultField, 3, pgWordSearch, {});
        EXPECT_TRUE(driver_.ran());
        EXPECT_FALSE(dialog_->isVisible());
        return result;
    }

    // The progress panel may not exist yet, so panelShown checks for null before asking whether it
    // is visible.
    static QWidget* panel(TF_PesquisaGlobal5& d) {
        return d.findChild<QWidget*>(QStringLiteral("pnlPesquisando"));
    }
    static bool panelShown(TF_PesquisaGlobal5& d) { return panel(d) && panel(d)->isVisible(); }
    static void cancelBy(TF_PesquisaGlobal5& d, bool esc) {
        if (esc) {
            QTest::keyClick(child<QLineEdit>(&d, "Word_Search"), Qt::Key_Escape);
        } else {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnCancelarPesquisa")),
                              Qt::LeftButton);
        }
    }
    // The state of a cancelled or refused search: an empty list in the open dialog.
    static void expectEmptyAndOpen(TF_PesquisaGlobal5& d) {
        EXPECT_FALSE(d.searching());
        EXPECT_FALSE(panelShown(d));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(shown(d).empty());
        EXPECT_TRUE(child<QTableView>(&d, "DBGrid1")->isEnabled());
    }

    // The statement the dialog's session waits in on the server (the held table), once it waits.
    static std::string waitingStatement() {
        const std::string sql =
            "select coalesce((select query from pg_stat_activity where wait_event_type = 'Lock' and pid = " +
            std::to_string(conn_->backendPid()) + "), '')";
        std::string statement;
        for (int attempt = 0; attempt < 100 && statement.empty(); ++attempt) {
            statement = scratch_->scalar(sql);
            if (statement.empty()) {
                QTest::qWait(20);
            }
        }
        return statement;
    }

    std::unique_ptr<test::PgConnection> blocker_;
};

// Runs twice, cancelling by the button and then by Esc, with a fresh lock each time.
TEST_F(SlowSearchDialogTest, ASlowListPaintsShowsProgressAndCancelarOrEscKeepTheDialogOpen) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancelar");
        holdTable();
        const Variant result = openWhileListing([&](TF_PesquisaGlobal5& d) {
            // Given the caller's list waiting on the server, the dialog is up and paints
            auto* grid = child<QTableView>(&d, "DBGrid1");
            test::PaintCounter paints(grid->viewport());
            // An update asked 50 ms in must produce a paint, which shows the event loop keeps
            // running while the listing waits.
            QTimer::singleShot(50, grid->viewport(), qOverload<>(&QWidget::update));
            // Waiting past the panel's show delay, plus a margin, lets the progress panel appear.
            QTest::qWait(ui::SearchProgress::kShowDelayMs + 200);
            EXPECT_TRUE(d.searching());
            EXPECT_GT(paints.count, 0);
            ASSERT_TRUE(panelShown(d));
            EXPECT_TRUE(grid->geometry().contains(panel(d)->geometry().center()));
            EXPECT_TRUE(
                d.findChild<QLabel*>(QStringLiteral("lblPesquisando"))->text().startsWith("Pesquisando..."));
            EXPECT_FALSE(child<QToolButton>(&d, "B_OK")->isEnabled());
            if (const QString file = qEnvironmentVariable("QE_SEARCH_SCREENSHOT"); !file.isEmpty() && !esc) {
                EXPECT_TRUE(d.grab().save(file));
            }

            // When the user cancels, the list is empty and the dialog stays
            QElapsedTimer clock;
            clock.start();
            cancelBy(d, esc);
            // Cancelling must return within two seconds even though the server has not answered.
            EXPECT_LT(clock.elapsed(), 2000);
            expectEmptyAndOpen(d);
            EXPECT_TRUE(child<QToolButton>(&d, "B_OK")->isEnabled());
            letGo();

            // And a search then finds the word, in the column it learned meanwhile
            search(d, QStringLiteral("carne"));
            EXPECT_EQ(shown(d), (Codes{1, 2}));
            // The column titles arrive only with the search that follows the cancelled listing;
            // the combo must then show the search column.
            EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("Descrição"));

            // A second Esc, with no search running, closes the dialog
            QTest::keyClick(child<QLineEdit>(&d, "Word_Search"), Qt::Key_Escape);
        });
        EXPECT_TRUE(result.isNull());
    }
    EXPECT_TRUE(failures_.empty());
}

// A search of an already-open dialog is made to wait and then cancelled. Return on ComboBox2
// during it must not confirm anything.
TEST_F(SlowSearchDialogTest, ASlowSearchCanBeCancelledAndOneRowFoundStillConfirms) {
    const Variant result = open([this](TF_PesquisaGlobal5& d) {
        // A cancelled search leaves the empty list; Enter meanwhile confirms nothing
        holdTable();
        child<QLineEdit>(&d, "Word_Search")->setText(QStringLiteral("frango"));
        QTest::keyClick(child<QLineEdit>(&d, "Word_Search"), Qt::Key_Return);
        ASSERT_TRUE(d.searching());
        QTest::keyClick(child<QComboBox>(&d, "ComboBox2"), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        cancelBy(d, true);
        expectEmptyAndOpen(d);

        // The same search, once the server answers, confirms its one row by itself
        QTest::keyClick(child<QLineEdit>(&d, "Word_Search"), Qt::Key_Return);
        ASSERT_TRUE(d.searching());
        QTest::qWait(100);
        EXPECT_TRUE(d.isVisible());
        letGo();
        test::waitForSearches(&d);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(result.toInt(), 3);
}

// One search asked while the caller's list waits: how it is asked, the search column number, the
// operator, the case option, the text, and what must follow.
struct SearchWhileListing {
    const char* how;  // what asks for the search
    int defaultField;
    const char* op;
    const char* radio;
    QString text;
    Codes shown;  // the rows left in the open dialog
    int chosen;   // the code the dialog closed with by itself; 0 when it stays open
    std::size_t failures;
};

// A search asked while the listing waits must replace the listing on the server. For example, "<"
// on column 3 (Valor) compares numbers, so "10" finds code 1 alone and the dialog closes with it.
TEST_F(SlowSearchDialogTest, ASearchAskedWhileTheListLoadsStopsTheListAndSearchesTheTypedWord) {
    const std::vector<SearchWhileListing> cases = {
        {"Enter", 2, "Contendo", "RadioMaiuscula", "frango", {}, 3, 0},
        {"F3", 2, "Contendo", "RadioMaiuscula", "carne", {1, 2}, 0, 0},
        {"B_Localiza", 2, "Iniciado", "RadioIdentico", "C", {1, 10}, 0, 0},
        {"Enter", 2, "Contendo", "RadioMaiuscula", "inexistente", {}, 0, 0},
        // The column's own kind is known before the search is sent: "<" compares numbers
        {"Enter", 3, "<", "RadioIdentico", "10", {1}, 1, 0},
        // The server refuses the search: the error dialog, an empty open list
        {"Enter", 4, "=", "RadioIdentico", "não é data", {}, 0, 1},
    };
    for (const SearchWhileListing& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.op + " " + c.radio + " [" + c.text.toStdString() + "]");
        failures_.clear();
        holdTable();
        const Variant result = openWhileListing(
            [&](TF_PesquisaGlobal5& d) {
                // Given the caller's list waiting on the server
                ASSERT_TRUE(d.searching());
                // The listing's statement is captured first so the statement waiting after the
                // search can be shown to differ from it.
                const std::string list = waitingStatement();
                ASSERT_FALSE(list.empty());

                // When the user types a word and asks for the search
                auto* box = child<QLineEdit>(&d, "Word_Search");
                child<QComboBox>(&d, "ComboBox2")->setCurrentText(QString::fromUtf8(c.op));
                child<QRadioButton>(&d, c.radio)->setChecked(true);
                box->setText(c.text);
                if (c.how == std::string("F3")) {
                    QTest::keyClick(box, Qt::Key_F3);
                } else if (c.how == std::string("Enter")) {
                    QTest::keyClick(box, Qt::Key_Return);
                } else {
                    child<QToolButton>(&d, "B_Localiza")->click();
                }

                // Then the list no longer runs on the server: the typed search waits in its place
                EXPECT_TRUE(d.searching());
                EXPECT_FALSE(child<QToolButton>(&d, "B_OK")->isEnabled());
                const std::string search = waitingStatement();
                EXPECT_NE(search, list);
                // The waiting statement must not contain the WHERE marker comment directly
                // followed by the ORDER BY marker comment.
                EXPECT_EQ(search.find("/* Clausula WHERE */\n/* Clausula ORDER BY */"), std::string::npos)
                    << search;

                // Pictures for a person to look at, when QE_SEARCH_SCREENSHOT names a file
                const QString file = qEnvironmentVariable("QE_SEARCH_SCREENSHOT");
                // Screenshots are taken only in the F3 case, and only when the environment
                // variable names a file; the suffixes keep the two pictures apart.
                const bool pictures = !file.isEmpty() && c.how == std::string("F3");
                if (pictures) {
                    QTest::qWait(ui::SearchProgress::kShowDelayMs + 200);
                    EXPECT_TRUE(panelShown(d));
                    EXPECT_TRUE(d.grab().save(QString(file).replace(".png", "-typed-waiting.png")));
                }

                // And once the server answers, the dialog shows what the word finds
                letGo();
                test::waitForSearches(&d);
                // A search that found one row has already closed the dialog, so the open-dialog
                // checks are skipped.
                if (c.chosen != 0) {
                    return;
                }
                if (pictures) {
                    EXPECT_TRUE(d.grab().save(QString(file).replace(".png", "-typed-found.png")));
                }
                EXPECT_EQ(failures_.size(), c.failures);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(shown(d), c.shown);
                // The combo keeps the caller's search column: defaultField 3 is index 2.
                EXPECT_EQ(child<QComboBox>(&d, "ComboBox1")->currentIndex(), c.defaultField - 1);
                EXPECT_TRUE(child<QToolButton>(&d, "B_OK")->isEnabled());
                d.reject();
            },
            c.defaultField);
        // A null result counts as 0 so it compares with chosen for the cases that stay open.
        EXPECT_EQ(result.isNull() ? 0 : result.toInt(), c.chosen);
        EXPECT_EQ(failures_.size(), c.failures);
    }
}

// Runs once with a waiting search and once with a waiting title-click sort. In both, a later
// search for "frango" must win and close the dialog with code 3.
TEST_F(SlowSearchDialogTest, ASearchAskedWhileASearchOrASortWaitsReplacesIt) {
    for (const bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sort" : "search");
        const Variant result = open([this, sort](TF_PesquisaGlobal5& d) {
            // Given a search or a sort waiting on the server
            holdTable();
            auto* box = child<QLineEdit>(&d, "Word_Search");
            if (sort) {
                QHeaderView* header = child<QTableView>(&d, "DBGrid1")->horizontalHeader();
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
            } else {
                box->setText(QStringLiteral("carne"));
                QTest::keyClick(box, Qt::Key_Return);
            }
            ASSERT_TRUE(d.searching());
            QTest::qWait(ui::SearchProgress::kShowDelayMs + 100);
            ASSERT_TRUE(panelShown(d));

            // When the user searches another word, the one the server answers is that word's, and
            // the panel stays in sight meanwhile
            box->setFocus();
            box->setText(QStringLiteral("frango"));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(d.searching());
            EXPECT_TRUE(panelShown(d));
            letGo();
            test::waitForSearches(&d);
        });
        EXPECT_EQ(result.toInt(), 3);
    }
    EXPECT_TRUE(failures_.empty());
}

// Esc first cancels a search asked during the listing, and a second Esc closes the dialog.
TEST_F(SlowSearchDialogTest, EscStopsASearchAskedWhileTheListLoadsAndASecondEscCloses) {
    holdTable();
    const Variant result = openWhileListing([this](TF_PesquisaGlobal5& d) {
        // Given a search asked while the list loads, cancelled by the first Esc
        auto* box = child<QLineEdit>(&d, "Word_Search");
        box->setText(QStringLiteral("frango"));
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(d.searching());
        cancelBy(d, true);
        expectEmptyAndOpen(d);

        // When the server is free again, nothing of it comes back (its one row would close the dialog)
        letGo();
        // Waiting after the lock is released must bring nothing back; the cancelled search's
        // single row would otherwise close the dialog.
        QTest::qWait(300);
        expectEmptyAndOpen(d);

        // And the second Esc closes the dialog
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_TRUE(result.isNull());
    EXPECT_TRUE(failures_.empty());
}

// A 300 ms statement_timeout on the dialog's session makes the server end a search that waits on
// the lock; the handler must receive exactly one message about it.
TEST_F(SlowSearchDialogTest, AServerErrorWhileWaitingIsReportedOnce) {
    // A search of the open dialog: the error dialog, an empty list, the dialog open
    open([this](TF_PesquisaGlobal5& d) {
        holdTable();
        conn_->exec("set statement_timeout = 300");
        search(d, QStringLiteral("carne"));
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_NE(failures_.front().find("statement timeout"), std::string::npos) << failures_.front();
        expectEmptyAndOpen(d);
        d.reject();
    });
    failures_.clear();

    // The caller's list: Open raises it to the caller, which reports it; the dialog does not
    driver_.queue([](QWidget*) {}, QStringLiteral("TF_PesquisaGlobal5"));
    EXPECT_THROW(dialog_->Open(kList, 1, 2, 3, pgWordSearch, {}), DatabaseError);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(failures_.empty());
}

}  // namespace
}  // namespace qe
