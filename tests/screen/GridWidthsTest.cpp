/*
 * Checks that, after a real search, grid cells and footer totals are shown without being cut off.
 * expectWhole collects each listed column's texts and asks cutTexts which of them do not fit the
 * column in the view. It expects an empty list for every column and for every footer summary. The
 * labels grid is checked first, then the documents grid after switching to tab 1.
 */
#include "ScreenFixture.h"

#include "support/ui/ShownWhole.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

class GridWidthsTest : public ScreenFixture {
protected:
    // Every value of the columns, and their footer figures, show whole.
    static void expectWhole(ui::DataGrid& grid, std::initializer_list<const char*> fields) {
        // Without displayed rows there would be nothing to measure, so the test stops here.
        ASSERT_GT(grid.displayedRowCount(), 0);
        const int margin = cellTextMargin(*grid.view());
        for (const char* field : fields) {
            SCOPED_TRACE(field);
            const int c = grid.columnIndex(QString::fromLatin1(field));
            // A negative index means the grid has no column of that name.
            ASSERT_GE(c, 0);
            EXPECT_EQ(cutTexts(*grid.view(), c, columnTexts(*grid.view(), c), margin), QStringList());
        }
        for (int s = 0; s < int(grid.footerSummaries().size()); ++s) {
            const int c = grid.columnIndex(grid.footerSummaries()[size_t(s)].fieldName);
            // Footer texts are measured with a fixed margin of 6, not the view's cell margin.
            EXPECT_EQ(cutTexts(*grid.view(), c, {grid.footerText(s)}, 6), QStringList());
        }
    }
};

TEST_F(GridWidthsTest, BoxNumbersDatesAndTotalsShowWholeAfterASearch) {
    openScreen();
    chooseWarehouse101();
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    expectWhole(*control<ui::DataGrid>("cxGridLoteEntrada"),
                {"CODIGO_PRODUTO", "NUMERO_CAIXA", "QUANTIDADE_ETIQUETA", "PESO", "NUMERO_DOCUMENTO",
                 "STATUS", "DATA_PRODUCAO", "DATA_ABATE", "DATA_BLOQUEIO", "ID_TABELA_PCP", "ID_PALLET"});

    // The documents tab fits its columns to the grid's width, within the same rules.
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentIndex(1);
    waitForSearch();
    expectWhole(*control<ui::DataGrid>("Grid_DocumentosBloqueados"),
                {"CODIGO_SETOR", "NUMERO_DOCUMENTO", "QTDE_ETIQUETAS", "PESO_ETIQUETAS", "DATA_BLOQUEIO"});
}

}  // namespace
}  // namespace qe::test
