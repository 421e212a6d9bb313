#include "ScreenFixture.h"

#include "data/Query.h"
#include "labels/TF_ConsultaEtiqueta.h"
#include "support/ui/ModalDriver.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

// The label tab opens the label inquiry for the box of the row the user is on, from the tool bar
// or by a double click on the row, and releases it when the user leaves.
class LabelInquiryOpeningTest : public ScreenFixture {
protected:
    // Runs the action; returns the box number the inquiry showed, or "" when none opened.
    QString inquiryOpenedBy(const std::function<void()>& action) {
        ModalDriver driver;
        QString box;
        driver.queue(
            [&box](QWidget* window) {
                box = window->findChild<QLineEdit*>(QStringLiteral("edtCodBar"))->text();
                window->close();
            },
            QStringLiteral("TF_ConsultaEtiqueta"));
        action();
        EXPECT_TRUE(screen_->findChildren<labels::TF_ConsultaEtiqueta*>().isEmpty()) << "released";
        return driver.ran() ? box : QString();
    }
    QString boxAt(int row) {
        Query& q = *control<Query>("Q_LoteEntrada");
        return q.text(row, q.fieldIndex(QStringLiteral("NUMERO_CAIXA")));
    }
};

TEST_F(LabelInquiryOpeningTest, ToolBarAndDoubleClickOpenTheCurrentRowsBox) {
    openScreen();
    auto* consulta = control<QToolButton>("B_ConsultaEtiqueta");
    EXPECT_FALSE(consulta->isEnabled()) << "nothing to look up before a search";

    chooseWarehouse101();
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    Query& q = *control<Query>("Q_LoteEntrada");
    ASSERT_GT(q.recordCount(), 2);
    ASSERT_TRUE(consulta->isEnabled());

    q.moveTo(1);
    EXPECT_EQ(inquiryOpenedBy([&] { QTest::mouseClick(consulta, Qt::LeftButton); }), boxAt(1));

    // A double click on the third row makes it current and opens its box.
    auto* grid = control<ui::DataGrid>("cxGridLoteEntrada");
    QAbstractItemView* view = grid->view();
    const QModelIndex third = view->model()->index(2, 3);
    ASSERT_TRUE(third.isValid());
    const QPoint at = view->visualRect(third).center();
    ASSERT_EQ(view->indexAt(at), third);
    const QString opened = inquiryOpenedBy([&] {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(opened, boxAt(2));
}

}  // namespace
}  // namespace qe::test
