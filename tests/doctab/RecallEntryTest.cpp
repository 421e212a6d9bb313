#include "DocumentTabFixture.h"

#include "quality/boxlist/BoxListModel.h"
#include "recall/RecallPack.h"
#include "recall/TF_Rastreabilidade.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"

#include <QTableView>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace qe::test {
namespace {

class RecallEntryTest : public DocumentTabFixture {
protected:
    // The small world of the recall pack's own tests, its boxes in a warehouse of the documents'
    // company, so that the label tab finds them under that company.
    void loadRecallFixture() {
        std::ifstream file(std::string(qgetenv("QE_SOURCE_DIR").constData()) + "/tests/recall/fixture.sql");
        std::stringstream sql;
        sql << file.rdbuf();
        scratch().exec(sql.str());
        scratch().exec(
            "insert into quila_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) "
            "values (902, " +
            std::to_string(kCompany) +
            ", 'Recall', 1); update quila_pcp.lote_entrada set codigo_almoxarifado = 902 "
            "where id_lote_entrada between 7000000001 and 7000000099");
    }
    // The labels the label tab lists, by box number.
    QStringList shownBoxes() {
        QStringList boxes;
        Query& q = *control<Query>("Q_LoteEntrada");
        for (int r = 0; q.active() && r < q.recordCount(); ++r) {
            boxes << q.text(r, q.fieldIndex(QStringLiteral("NUMERO_CAIXA")));
        }
        boxes.sort();
        return boxes;
    }
    QStringList boxList() {
        return static_cast<quality::BoxListModel*>(control<QTableView>("grdListaCaixas")->model())->caixas();
    }
    // Opens the focused document's pack, checks it, and hands its five boxes in stock over to the
    // label tab, which searches them at once; whether the pack opened.
    bool handOverFromPack(const std::function<void(recall::TF_Rastreabilidade&)>& check) {
        ModalDriver driver;
        driver.queue(
            [&](QWidget* window) {
                auto& pack = *static_cast<recall::TF_Rastreabilidade*>(window);
                check(pack);
                pack.B_BloquearEmEstoque->click();
            },
            QStringLiteral("TF_Rastreabilidade"));
        control<QToolButton>("B_Rastreabilidade")->click();
        waitForSearch();
        return driver.ran();
    }
};

// From the focused document to the pack, and its boxes in stock back to the label tab.
TEST_F(RecallEntryTest, FocusedDocumentsPackHandsItsBoxesInStockToTheLabelTab) {
    loadRecallFixture();
    const long long documento = lock({7000000011}, {.numero = "RECALL-1", .data = "2030-01-12 08:00:00"});
    openDocumentsTab();
    ASSERT_EQ(listed(), std::vector<qint64>{documento});

    EXPECT_TRUE(handOverFromPack([&](recall::TF_Rastreabilidade& pack) {
        EXPECT_EQ(pack.windowTitle(), QStringLiteral("Rastreabilidade / Recall - Documento RECALL-1"));
        EXPECT_EQ(pack.pacote().caixas(), QList<qint64>{7000000011});
    }));
    EXPECT_EQ(control<QTabWidget>("PgC_ControleQualidade")->currentWidget(), &labelTab());
    EXPECT_EQ(boxList(), (QStringList{"7700000001", "7700000005", "7700000021", "7700000013", "7700000012"}));
    EXPECT_EQ(shownBoxes(),
              (QStringList{"7700000001", "7700000005", "7700000012", "7700000013", "7700000021"}));
}

// The pack hands over the boxes' own numbers: they are taken as they are, never read again through
// the barcode layouts, which would cut a 14-character number of a company that does not print its
// factory code down to another box's number.
TEST_F(RecallEntryTest, BoxNumbersHandedOverAreNotReadAsBarcodes) {
    loadRecallFixture();
    scratch().exec(
        "update quila_pcp.lote_entrada set numero_caixa = '77000000010002' where id_lote_entrada = "
        "7000000001");
    lock({7000000011}, {.numero = "RECALL-1", .data = "2030-01-12 08:00:00"});
    openDocumentsTab();

    ASSERT_TRUE(handOverFromPack([](recall::TF_Rastreabilidade&) {}));

    EXPECT_EQ(boxList(),
              (QStringList{"77000000010002", "7700000005", "7700000021", "7700000013", "7700000012"}));
    const auto& model = *static_cast<quality::BoxListModel*>(control<QTableView>("grdListaCaixas")->model());
    EXPECT_EQ(model.totais().localizadas, 5);
}

// Filters set on the label tab before (a warehouse, a product) would hide some of the boxes: the
// hand-over clears them, and every box in stock is listed in one search. With the warehouse chosen the
// tab also searches as it becomes active: the box list's lookup and the search of the boxes follow
// that search on the one connection.
TEST_F(RecallEntryTest, HandedOverBoxesAreAllListedInOneSearchWhateverTheFiltersBefore) {
    loadRecallFixture();
    lock({7000000011}, {.numero = "RECALL-1", .data = "2030-01-12 08:00:00"});
    openScreen();
    type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
    type(control<ui::NumericEdit>("edtAlmoxarifado"), QStringLiteral("902"));
    control<ui::NumericEdit>("edtProduto")->setValue(4);
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();

    ASSERT_TRUE(handOverFromPack([](recall::TF_Rastreabilidade&) {}));

    const QStringList emEstoque{"7700000001", "7700000005", "7700000012", "7700000013", "7700000021"};
    EXPECT_EQ(control<QTabWidget>("PgC_ControleQualidade")->currentWidget(), &labelTab());
    EXPECT_EQ(shownBoxes(), emEstoque);
    EXPECT_EQ(control<ui::NumericEdit>("edtProduto")->value(), 0);
    EXPECT_EQ(control<ui::NumericEdit>("edtAlmoxarifado")->value(), 0);
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString();

    // The box list alone is enough to search by, without a warehouse
    control<QToolButton>("B_Localizar")->click();
    waitForSearch();
    EXPECT_EQ(shownBoxes(), emEstoque);
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(" | ").toStdString();
}

// The details dialog of the focused document (not of the other one listed) opens that document's
// pack over itself; handing the boxes in stock over closes both windows and fills the box list.
TEST_F(RecallEntryTest, DocumentDetailsOpenThePackOfTheirDocument) {
    loadRecallFixture();
    const long long outro = lock({7000000005}, {.numero = "RECALL-2", .data = "2030-01-11 08:00:00"});
    const long long documento = lock({7000000011}, {.numero = "RECALL-1", .data = "2030-01-12 08:00:00"});
    openDocumentsTab();
    ASSERT_EQ(listed(), (std::vector<qint64>{outro, documento}));
    control<ui::DataGrid>("Grid_DocumentosBloqueados")->setCurrentRow(1);

    // Both windows are modal, one over the other: each driver waits for its own window by name.
    ModalDriver detalhes, pacote;
    std::optional<bool> detalhesAbertos;
    detalhes.queue(
        [&](QWidget* w) {
            pacote.queue(
                [&](QWidget* window) {
                    auto& pack = *static_cast<recall::TF_Rastreabilidade*>(window);
                    EXPECT_EQ(pack.windowTitle(),
                              QStringLiteral("Rastreabilidade / Recall - Documento RECALL-1"));
                    EXPECT_EQ(pack.pacote().caixas(), QList<qint64>{7000000011});
                    pack.B_BloquearEmEstoque->click();
                },
                QStringLiteral("TF_Rastreabilidade"));
            w->findChild<QToolButton*>(QStringLiteral("B_Rastreabilidade"))->click();
            detalhesAbertos = w->isVisible();
        },
        QStringLiteral("F_BloqueioProducaoDetalheDocumento"));
    control<QToolButton>("Spb_DetalhesDocumentosBloqueio")->click();
    waitForSearch();
    ASSERT_TRUE(detalhes.ran());
    EXPECT_TRUE(pacote.ran());
    EXPECT_EQ(detalhesAbertos, false);
    EXPECT_EQ(control<QTabWidget>("PgC_ControleQualidade")->currentWidget(), &labelTab());
    // The quarter held by the other document stays out.
    EXPECT_EQ(boxList(), (QStringList{"7700000001", "7700000021", "7700000013", "7700000012"}));
    EXPECT_EQ(shownBoxes(), (QStringList{"7700000001", "7700000012", "7700000013", "7700000021"}));
}

// The label tab without marks, and a documents tab without a search, have nothing to trace.
TEST_F(RecallEntryTest, NothingMarkedOrFocusedWarns) {
    openScreen();
    messages_->expectWarning("Nenhuma etiqueta selecionada.");
    control<QToolButton>("B_Rastreabilidade")->click();
    waitForSearch();
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();
    messages_->expectWarning("Nenhum documento selecionado.");
    control<QToolButton>("B_Rastreabilidade")->click();
    waitForSearch();
}

}  // namespace
}  // namespace qe::test
