/*
 * Screen tests of the selection buttons and totals on the label grid for warehouse 101.
 * searchDuplicates adds three rows to lote_entrada, each copied from the warehouse's lowest-id row
 * with weight 10.5, and then runs the search. Each test then marks rows through the buttons, the
 * SELECIONADO field or a column filter. It compares the Lbl_QtdeSelecionado and
 * Lbl_PesoSelecionado texts with sums taken from Q_LoteEntrada, formatted with two and three
 * decimals and a comma separator. The last test drives the modal lock-details window through a
 * ModalDriver queued before the click that opens it.
 */
#include "ScreenFixture.h"

#include "data/Query.h"
#include "quality/GridSelection.h"
#include "ui/NumberFormat.h"
#include "ui/grid/ColumnFilter.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QTest>
#include <QToolButton>
#include "quality/TF_BloqueioProducaoDetalheEtiqueta.h"
#include "support/ui/ModalDriver.h"
#include "ui/NumericEdit.h"

namespace qe::test {
namespace {

class SelectionTest : public ScreenFixture {
protected:
    // Warehouse 101 with two rows of one box next to each other, and one more box.
    void searchDuplicates() {
        // Ids 9100001 and 9100002 share box DUPLA and 9100003 is UNICA; at 10.5 each, the two
        // DUPLA rows weigh 21.000 together.
        for (const auto& [id, box] :
             {std::pair{9100001, "DUPLA"}, std::pair{9100002, "DUPLA"}, std::pair{9100003, "UNICA"}}) {
            // The rows are inserted before openScreen, so the first search already returns them.
            scratch().exec(
                R"(
                insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
                                                    codigo_almoxarifado, id_linha_producao, data_producao, peso)
                select )" +
                std::to_string(id) + ", '" + box +
                R"(', sequencial_produto, codigo_almoxarifado, id_linha_producao,
                       data_producao, 10.5
                  from quila_pcp.lote_entrada
                 where id_lote_entrada = (select min(id_lote_entrada) from quila_pcp.lote_entrada
                                           where codigo_almoxarifado = 101))");
        }
        // Open, choose the warehouse, search, then wait: the assertion on Q_LoteEntrada only holds
        // once the search has finished.
        openScreen();
        chooseWarehouse101();
        QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
        waitForSearch();
        ASSERT_TRUE(control<Query>("Q_LoteEntrada")->active());
    }
    // Linear scan for the record whose ID_LOTE_ENTRADA equals id; returns -1 when no record has
    // it, which callers reject with ASSERT_GE.
    int rowOf(qint64 id) {
        Query& q = *control<Query>("Q_LoteEntrada");
        const int c = q.fieldIndex(QStringLiteral("ID_LOTE_ENTRADA"));
        for (int r = 0; r < q.recordCount(); ++r) {
            if (q.value(r, c).toInt64() == id) {
                return r;
            }
        }
        return -1;
    }
    QString quantity() const { return control<QLabel>("Lbl_QtdeSelecionado")->text(); }
    QString weight() const { return control<QLabel>("Lbl_PesoSelecionado")->text(); }
    // Sums PESO over every record now in the query, so after a re-search it reflects the shrunken
    // result.
    double weightOfAll() {
        Query& q = *control<Query>("Q_LoteEntrada");
        double sum = 0;
        for (int r = 0; r < q.recordCount(); ++r) {
            sum += q.value(r, q.fieldIndex(QStringLiteral("PESO"))).toDouble();
        }
        return sum;
    }
};

// Selecting all or none searches again, so the row count and totals follow the database as it is
// at the click.
TEST_F(SelectionTest, SelectAllAndNoneReopenTheSearch) {
    searchDuplicates();
    Query& q = *control<Query>("Q_LoteEntrada");
    const int rows = q.recordCount();
    // A label locked meanwhile by someone else leaves the unlocked result when it is searched again.
    scratch().exec("update quila_pcp.lote_entrada set bloqueado = 1 where id_lote_entrada = 9100003");
    QTest::mouseClick(control<QToolButton>("b_SelecionarTodos"), Qt::LeftButton);
    waitForSearch();
    // For example, 20 rows before the lock give 19 after the re-search, and the quantity label
    // must then read the formatted 19.
    EXPECT_EQ(q.recordCount(), rows - 1);
    for (int r = 0; r < q.recordCount(); ++r) {
        EXPECT_EQ(q.value(r, q.fieldIndex(QStringLiteral("SELECIONADO"))).toInt64(), 1);
    }
    EXPECT_EQ(quantity(), ui::formatNumber(rows - 1, QStringLiteral("###,###,##0.00")));
    EXPECT_EQ(weight(), ui::formatNumber(weightOfAll(), QStringLiteral("###,###,##0.000")));

    // Clearing also re-searches; only row 0 is checked, and both totals must fall to their zero
    // texts.
    QTest::mouseClick(control<QToolButton>("b_DesmarcarTodos"), Qt::LeftButton);
    waitForSearch();
    EXPECT_EQ(q.value(0, q.fieldIndex(QStringLiteral("SELECIONADO"))).toInt64(), 0);
    EXPECT_EQ(quantity(), QStringLiteral("0,00"));
    EXPECT_EQ(weight(), QStringLiteral("0,000"));
}

TEST_F(SelectionTest, RepeatedKeysAndInversion) {
    searchDuplicates();
    Query& q = *control<Query>("Q_LoteEntrada");
    // The two DUPLA rows each carry a quantity of 2; marking both counts both keys.
    const int a = rowOf(9100001);
    const int b = rowOf(9100002);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const int mark = q.fieldIndex(QStringLiteral("SELECIONADO"));
    // Setting SELECIONADO directly does not refresh the labels, so AtualizarTotaisSelecao is
    // called by hand before reading them.
    q.setValue(a, mark, Variant::int32(1));
    q.setValue(b, mark, Variant::int32(1));
    labelTab().selection().AtualizarTotaisSelecao();
    // Two DUPLA rows with quantity 2 each give 4,00; two weights of 10.5 give 21,000.
    EXPECT_EQ(quantity(), QStringLiteral("4,00"));
    EXPECT_EQ(weight(), QStringLiteral("21,000"));

    // Inverting without a column filter counts every row it marks.
    QTest::mouseClick(control<QToolButton>("b_InverterSelecao"), Qt::LeftButton);
    // The checks follow the click with no waitForSearch and reuse the row indexes a and b, which
    // relies on the query keeping its rows.
    EXPECT_EQ(q.value(a, mark).toInt64(), 0);
    double expectedQuantity = 0;
    double expectedWeight = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        if (r != a && r != b) {
            EXPECT_EQ(q.value(r, mark).toInt64(), 1);
            expectedQuantity += q.value(r, q.fieldIndex(QStringLiteral("QUANTIDADE_ETIQUETA"))).toDouble();
            expectedWeight += q.value(r, q.fieldIndex(QStringLiteral("PESO"))).toDouble();
        }
    }
    EXPECT_EQ(quantity(), ui::formatNumber(expectedQuantity, QStringLiteral("###,###,##0.00")));
    EXPECT_EQ(weight(), ui::formatNumber(expectedWeight, QStringLiteral("###,###,##0.000")));
}

// With a column filter, select-all marks only the displayed rows and does not search again.
TEST_F(SelectionTest, WithAColumnFilterOnlyTheShownRowsChange) {
    searchDuplicates();
    Query& q = *control<Query>("Q_LoteEntrada");
    const int rows = q.recordCount();
    control<ui::DataGrid>("cxGridLoteEntrada")
        ->setColumnFilter(QStringLiteral("NUMERO_CAIXA"),
                          ui::ColumnFilter::valueList({QStringLiteral("DUPLA")}));
    // The filter keeps only the two DUPLA rows, 9100001 and 9100002.
    ASSERT_EQ(control<ui::DataGrid>("cxGridLoteEntrada")->displayedRowCount(), 2);
    QTest::mouseClick(control<QToolButton>("b_SelecionarTodos"), Qt::LeftButton);
    waitForSearch();
    EXPECT_EQ(q.recordCount(), rows);  // not searched again
    const int mark = q.fieldIndex(QStringLiteral("SELECIONADO"));
    int marked = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        // SELECIONADO is 0 or 1, so summing it counts the marked rows.
        marked += int(q.value(r, mark).toInt64());
    }
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(quantity(), QStringLiteral("4,00"));
    EXPECT_EQ(weight(), QStringLiteral("21,000"));

    // Closing the search clears the totals.
    q.close();
    EXPECT_EQ(quantity(), QStringLiteral("0,00"));
    EXPECT_EQ(weight(), QStringLiteral("0,000"));
}

// The lock-details window must open read-only and show the document number of the current lock
// history row.
TEST_F(SelectionTest, LockDetailsShowTheCurrentLockReadOnly) {
    scratch().exec("update quila_ven.parametros set ativa_bloqueio_devolucao = 0");
    openScreen();
    chooseWarehouse101();
    // The search behind this situation button must return rows that carry
    // ID_HIST_BLOQUEIO_LOTE_ENTRADA; that id is read for the later comparison.
    control<QButtonGroup>("RdG_Situacao")->button(1)->click();
    waitForSearch();
    Query& q = *control<Query>("Q_LoteEntrada");
    ASSERT_GT(q.recordCount(), 0);
    ASSERT_TRUE(control<QToolButton>("Spb_DetalhesBloqueio")->isEnabled());
    const std::string hist =
        q.fieldByName(QStringLiteral("ID_HIST_BLOQUEIO_LOTE_ENTRADA")).asString().toStdString();
    // The window is modal, so its handler is queued before the click. The click returns only after
    // the handler closes the window with B_Sair.
    ModalDriver driver;
    QString document;
    bool readOnly = false;
    driver.queue(
        [&](QWidget* window) {
            auto* view = static_cast<quality::TF_BloqueioProducaoDetalheEtiqueta*>(window);
            document = view->Edt_NumeroDocumento->text();
            // Read-only means every editing control is disabled or read-only, and the save button
            // too.
            readOnly = !view->Edt_SetorResponsavel->isEnabled() && !view->btnMotivoBloqueio->isEnabled() &&
                       view->DBMemo1->isReadOnly() && !view->B_Grava->isEnabled();
            view->B_Sair->click();
        },
        QStringLiteral("TF_BloqueioProducaoDetalheEtiqueta"));
    QTest::mouseClick(control<QToolButton>("Spb_DetalhesBloqueio"), Qt::LeftButton);
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(readOnly);
    // coalesce turns a null document number into '', matching an empty edit.
    EXPECT_EQ(document.toStdString(), scratch().scalar(R"(
        select coalesce(numero_documento, '') from quila_pcp.hist_bloqueio_lote_entrada
        where id_hist_bloqueio_lote_entrada = )" + hist));
    // After B_Sair, no details window may remain as a child of the screen.
    EXPECT_TRUE(screen_->findChildren<quality::TF_BloqueioProducaoDetalheEtiqueta*>().isEmpty());
}

}  // namespace
}  // namespace qe::test
