// One connection serves every statement of the screen: whatever the user does while a search waits
// for its rows (a box scanned, a box number resolved, another tab, the search again) ends with the
// right rows or a message, and the next action works. The server is made slow on purpose.
#include "ScreenFixture.h"

#include "data/Query.h"
#include "quality/boxlist/BoxListModel.h"
#include "support/ui/SearchWait.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

class InterleavedStatementsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The label search's traceability code sleeps once per statement: the search waits on the
        // server while every other statement runs as fast as ever.
        scratch().exec(R"(
create or replace function quila_pcp.pkg_parametros_formata_cod_rastreabilidade(
    p_empresa numeric, p_sif text, p_data timestamp without time zone) returns varchar
language plpgsql volatile as $$
begin
    if coalesce(current_setting('qe_teste.dormiu', true), '') <> statement_timestamp()::text then
        perform set_config('qe_teste.dormiu', statement_timestamp()::text, false);
        perform pg_sleep(1.5);
    end if;
    return (lpad(coalesce(trunc(p_empresa)::bigint, 0)::text, 3, '0') || '-' ||
            lpad(coalesce(nullif(btrim(p_sif), ''), '0'), 4, '0') || '-' || to_char(p_data, 'YYMMDD'))::varchar;
end $$)");
        openScreen();
        chooseWarehouse101();
        screen_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    }

    void startSearch() {
        QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
        ASSERT_TRUE(searchRunning(screen_.get()));
    }
    void scan(const QString& code) {
        auto* field = control<QLineEdit>("edtLeituraCaixa");
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    quality::BoxListModel& boxList() {
        return *qobject_cast<quality::BoxListModel*>(control<QTableView>("grdListaCaixas")->model());
    }
    std::string box(qint64 label) {
        return scratch().scalar("select numero_caixa from quila_pcp.lote_entrada where id_lote_entrada = " +
                                std::to_string(label));
    }
    // Those of `labels` that carry the box number.
    std::set<qint64> ofBox(const std::set<qint64>& labels, const std::string& number) {
        std::set<qint64> found;
        for (qint64 id : idsOf("select id_lote_entrada from quila_pcp.lote_entrada where numero_caixa = '" +
                               number + "'")) {
            if (labels.count(id)) {
                found.insert(id);
            }
        }
        return found;
    }
    void expectNoFailure() { EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString(); }
};

TEST_F(InterleavedStatementsTest, ABoxScannedWhileTheSearchWaitsIsLookedUpAndTheSearchEndsWhole) {
    startSearch();
    waitForSearch();
    const std::set<qint64> all = shownLabels();
    ASSERT_GT(all.size(), 1u);
    const std::string number = box(*all.begin());

    startSearch();
    scan(QString::fromStdString(number));
    waitForSearch();
    EXPECT_EQ(shownLabels(), all);  // the search sent before the scan, whole
    EXPECT_EQ(boxList().totais().localizadas, 1);

    // The next search takes the list
    startSearch();
    waitForSearch();
    EXPECT_EQ(shownLabels(), ofBox(all, number));
    expectNoFailure();
}

TEST_F(InterleavedStatementsTest,
       ABoxNumberResolvedWhileTheListHoldsCodesSearchesOnceAndLeavesTheConnectionFree) {
    startSearch();
    waitForSearch();
    const std::set<qint64> all = shownLabels();
    ASSERT_GT(all.size(), 1u);
    const std::string listed = box(*all.begin());
    const std::string typed = box(*all.rbegin());
    scan(QString::fromStdString(listed));

    // The label box's own search and the box list's key list, then the search with every filter
    control<QCheckBox>("ckbEtiqueta")->click();
    auto* etiqueta = control<QLineEdit>("edtEtiqueta");
    etiqueta->setText(QString::fromStdString(typed));
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    expectNoFailure();
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());

    // The next actions work: another search and a lookup
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());
    type(control<ui::NumericEdit>("edtAlmoxarifado"), QStringLiteral("101"));
    expectNoFailure();
}

TEST_F(InterleavedStatementsTest, AnotherTabWhileTheSearchWaitsSearchesThatTab) {
    startSearch();
    auto* tabs = control<QTabWidget>("PgC_ControleQualidade");
    tabs->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
    EXPECT_TRUE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    // Back on the labels, whose warehouse is chosen: they are searched again, whole
    tabs->setCurrentWidget(&labelTab());
    tabs->setCurrentWidget(control<QWidget>("TbS_PainelBloqueios"));
    tabs->setCurrentWidget(&labelTab());
    waitForSearch();
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());
    EXPECT_FALSE(shownLabels().empty());
    expectNoFailure();
}

}  // namespace
}  // namespace qe::test
