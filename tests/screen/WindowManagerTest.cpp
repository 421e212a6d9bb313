#include "ScreenFixture.h"

#include "support/ui/ShownWhole.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

class WindowManagerTest : public ScreenFixture {
protected:
    // A reading once the window manager and the layouts are done with their changes: the same
    // twice in a row.
    template <typename F>
    static auto settled(F read) {
        auto last = read();
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(100);
            const auto now = read();
            if (now == last)
                break;
            last = now;
        }
        return last;
    }

    // The rectangle of a control on the desktop.
    static QRect onDesktop(const QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); }

    // Maximised: the whole window on the desktop, as large as the desktop less its frame.
    bool fillsTheDesktop() const {
        const QRect desktop = screen_->screen()->availableGeometry();
        return screen_->isMaximized() && desktop.contains(screen_->frameGeometry()) &&
               screen_->width() >= desktop.width() - 20 && screen_->height() >= desktop.height() - 100;
    }

    void openMaximised() {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        openScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
        // The window manager maximises the window once it maps it; the window's own size (which its
        // layout follows) arrives after the frame's.
        for (int i = 0; i < 100 && !fillsTheDesktop(); ++i)
            QTest::qWait(100);
        settled([&] { return screen_->geometry(); });
    }
};

TEST_F(WindowManagerTest, TheScreenOpensMaximised) {
    openMaximised();
    EXPECT_EQ(screen_->screen()->availableGeometry().size(), QSize(1366, 768));
    EXPECT_TRUE(fillsTheDesktop());
}

TEST_F(WindowManagerTest, AltLSearchesFromAFilterFieldThoughLimparFiltrosUnderlinesTheSameLetter) {
    openMaximised();
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    chooseWarehouse101();
    auto* field = control<QWidget>("edtLinhaProd");
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
    EXPECT_EQ(control<QToolButton>("B_LimparFiltro")->text(), QStringLiteral("&Limpar Filtros"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);

    // The button shows itself pressed for a moment, then runs the search.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return control<ui::DataGrid>("cxGridLoteEntrada")->displayedRowCount() > 10; }, 5000));
    EXPECT_EQ(control<ui::NumericEdit>("edtAlmoxarifado")->text(), QStringLiteral("101"))
        << "the filters were cleared instead";
}

TEST_F(WindowManagerTest, EveryFilterPanelOpenKeepsTheGridTotalsAndCommandsInSight) {
    openMaximised();
    chooseWarehouse101();
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    ui::DataGrid* grid = control<ui::DataGrid>("cxGridLoteEntrada");
    ASSERT_GT(grid->displayedRowCount(), 10);
    auto gridHeight = [&] { return grid->view()->viewport()->height(); };
    const int panelsClosed = settled(gridHeight);

    // When the user opens both filter panels
    QTest::mouseClick(control<QLabel>("lblMostrarMenosMais"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>("lblMostrarRastreioOrigem"), Qt::LeftButton);
    const int panelsOpen = settled(gridHeight);

    // Then the window stays on the desktop, the grid keeps ten rows and every command and total
    // under it is in sight
    const QRect desktop = screen_->screen()->availableGeometry();
    EXPECT_TRUE(fillsTheDesktop());
    EXPECT_GE(panelsOpen, 10 * grid->view()->sizeHintForRow(0));
    for (const char* name : {"b_SelecionarTodos", "b_DesmarcarTodos", "b_InverterSelecao", "Spb_ExportaExcel",
                             "Lbl_QtdeSelecionado", "Lbl_PesoSelecionado"}) {
        SCOPED_TRACE(name);
        const QWidget* w = control<QWidget>(name);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(desktop.contains(onDesktop(w)));
    }
    const QWidget* footer = grid->findChild<QWidget*>(QStringLiteral("GridFooter"));
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GE(footer->height(), footer->sizeHint().height());
    EXPECT_TRUE(desktop.contains(onDesktop(footer)));
    EXPECT_TRUE(control<QWidget>("pnlFiltros2")->isVisible());
    EXPECT_TRUE(control<QWidget>("pnlFiltrosRastreioOrigem")->isVisible());

    // When the user closes them again, the grid gets its room back
    QTest::mouseClick(control<QLabel>("lblMostrarMenosMais"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>("lblMostrarRastreioOrigem"), Qt::LeftButton);
    EXPECT_EQ(settled(gridHeight), panelsClosed);
}

// At 1366x768 the packing date-time inputs show their whole date and time, and the box list its whole
// box numbers (14 characters) and situations.
TEST_F(WindowManagerTest, DateTimesAndBoxNumbersShowWhole) {
    openMaximised();
    chooseWarehouse101();
    QTest::mouseClick(control<QCheckBox>("ckbDataEmbalagem"), Qt::LeftButton);
    for (const char* name : {"edtDataEmbalagemIni", "edtDataEmbalagemFim"}) {
        SCOPED_TRACE(name);
        auto* edit = control<QLineEdit>(name);
        ASSERT_FALSE(edit->displayText().trimmed().isEmpty());
        // The box's inside: its frame and QLineEdit's own margin of 2 on each side.
        const int room =
            edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) - 4;
        EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(edit->displayText()));
    }

    auto* scan = control<QLineEdit>("edtLeituraCaixa");
    scan->setFocus(Qt::MouseFocusReason);
    for (const char* code : {"99000000110002", "9900000001", "123"}) {
        QTest::keyClicks(scan, QString::fromLatin1(code));
        QTest::keyClick(scan, Qt::Key_Return);
    }
    auto* list = control<QTableView>("grdListaCaixas");
    ASSERT_EQ(list->model()->rowCount(), 3);
    for (const int column : {1, 2}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cutTexts(*list, column, columnTexts(*list, column), cellTextMargin(*list)), QStringList());
        // ... in sight, without scrolling
        EXPECT_LE(list->columnViewportPosition(column) + list->columnWidth(column),
                  list->viewport()->width());
    }
}

// At 1366x768 every table of the holds overview fits its panel, and document numbers show whole.
TEST_F(WindowManagerTest, TheOverviewsTablesFitTheirPanelsWithDocumentNumbersWhole) {
    openMaximised();
    type(control<QLineEdit>("edtEmpresa"), QStringLiteral("1"));
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_PainelBloqueios"));
    waitForSearch();
    settled([&] { return control<QTableWidget>("Tbl_Semanas")->viewport()->width(); });
    for (const char* name :
         {"Tbl_Motivos", "Tbl_Setores", "Tbl_Faixas", "Tbl_Semanas", "Tbl_MaisAntigos", "Tbl_Liberacoes"}) {
        SCOPED_TRACE(name);
        auto* table = control<QTableWidget>(name);
        ASSERT_GT(table->rowCount(), 0);
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    }
    auto* antigos = control<QTableWidget>("Tbl_MaisAntigos");
    EXPECT_EQ(cutTexts(*antigos, 0, columnTexts(*antigos, 0), cellTextMargin(*antigos)), QStringList());
}

}  // namespace
}  // namespace qe::test
