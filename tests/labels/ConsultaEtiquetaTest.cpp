#include "InquiryFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolBar>

namespace qe::test {
namespace {

using InquiryTest = InquiryFixture;

struct BarcodeCase {
    const char* name;
    const char* code;
    int imprimeEmpresa;      // of the current company (1)
    const char* alert;       // "" when the box is found
    const char* codeAfter;   // edtCodBar after the opening lookup
    const char* boxAfterF9;  // NUMERO_CAIXA that F9 finds then ("" none)
};

// Layouts of the demo: 10 characters (the number), 44 (factory code at 27, number at 31), 14 (number,
// then factory code at 11); the fixture adds one of 12 characters whose number does not fit.
const BarcodeCase kBarcodeCases[] = {
    {"plain number", "9900000002", 0, "", "9900000002", "9900000002"},
    {"44 characters", "00000000000000000000000000000299000000020000", 0, "", "9900000002", "9900000002"},
    {"44 characters, factory code printed", "00000000000000000000000000000299000000020000", 1,
     "Caixa não localizada !", "", ""},
    {"factory code not printed", "99000000110002", 0, "Caixa não localizada !", "", ""},
    {"factory code printed", "99000000110002", 1, "", "99000000110002", "99000000110002"},
    {"too short for its layout", "990000001212", 0, "Código de barra inválido !", "990000001212",
     "990000001212"},
    {"no layout for its length", "9900001", 0, "Caixa não localizada !", "", ""},
};

TEST_F(InquiryTest, BarcodeLayoutsThenF9) {
    exec(
        "insert into quila_pcp.parametro_codigo_barras values (12, 'Número fora do código', 12); "
        "insert into quila_pcp.item_parametro_codigo_barras values (12, 12, 'NUMERO_CAIXA', 5, 10); "
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, peso, data_etiqueta) values (9000000300, '990000001212', 1, 102, 10, "
        "timestamp '2026-10-05 08:00')");
    for (const BarcodeCase& c : kBarcodeCases) {
        SCOPED_TRACE(c.name);
        exec("update quila_pcp.parametro_numero_etiqueta set imprime_empresa = " +
             std::to_string(c.imprimeEmpresa) + " where codigo_empresa = 1");
        sound = {};
        open(QString::fromUtf8(c.code), QString::fromUtf8(c.alert));
        const bool found = *c.alert == '\0';
        EXPECT_EQ(screen->edtCodBar->text(), QString::fromUtf8(c.codeAfter));
        EXPECT_EQ(screen->B_DetalhesEtiqueta->isEnabled(), found);
        EXPECT_EQ(sound.beeps, found ? 1 : 0);
        EXPECT_EQ(sound.plays, found ? 0 : 1);
        EXPECT_EQ(detail("txtProduto").isEmpty(), !found);

        // F9 looks the field's text up as it is: no layout, no sound, no message.
        pressF9();
        const QString box = QString::fromUtf8(c.boxAfterF9);
        EXPECT_EQ(screen->B_DetalhesEtiqueta->isEnabled(), !box.isEmpty());
        EXPECT_EQ(screen->Q_LoteEntrada->recordCount(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            EXPECT_EQ(screen->Q_LoteEntrada->fieldByName("NUMERO_CAIXA").asString(), box);
        }
        EXPECT_EQ(detail("txtProduto").isEmpty(), box.isEmpty());
        EXPECT_EQ(sound.beeps, found ? 1 : 0);
        EXPECT_EQ(sound.plays, found ? 0 : 1);
    }
}

TEST_F(InquiryTest, ShowsTheMostRecentOfLiveAndReversedLabels) {
    // 9900000001 was printed twice: reversed on 04/10, live since 05/10.
    open("9900000001");
    ASSERT_EQ(screen->Q_LoteEntrada->recordCount(), 2);
    EXPECT_EQ(detail("txtEmissao"), "05/10/2026 06:01:00");
    EXPECT_EQ(detail("txtProduto"), "1049 - Quarto Traseiro Bovino");
    EXPECT_EQ(detail("txtPesoBruto"), "96,000");
    EXPECT_EQ(detail("txtTara"), "0,600");
    EXPECT_EQ(detail("txtPesoLiquido"), "95,400");
    EXPECT_EQ(detail("txtAlmoxarifado"), "102 - Expedição");
    EXPECT_EQ(detail("txtCamara"), "Câmara Fria 03");
    EXPECT_EQ(detail("txtDataProducao"), "03/10/2026");
    EXPECT_EQ(detail("txtSituacaoPallet"), "ENCERRADO");
    EXPECT_EQ(detail("txtOrdemProducao"), "9000000001");
    // No destination of its own: the greatest of its quarter's slaughter record.
    EXPECT_EQ(detail("txtHabilitacao"), "UE");
    // The address shows after the opening lookup.
    EXPECT_EQ(screen->lblEndereco->text(), "Rua Z - Posição 02");
    // A value is copied from its menu.
    QLabel* produto = screen->detalhe("txtProduto");
    ASSERT_EQ(produto->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(produto->actions().size(), 1);
    EXPECT_EQ(produto->actions().front()->text(), "Copiar");
    produto->actions().front()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1049 - Quarto Traseiro Bovino");

    // The reversed label is shown when it is the newer one.
    exec(
        "update quila_pcp.lote_entrada_estorno set data_etiqueta = timestamp '2026-10-06 05:40' "
        "where id_lote_entrada = 9000000201");
    pressF9();
    EXPECT_EQ(detail("txtEmissao"), "06/10/2026 05:40:00");
    EXPECT_EQ(detail("txtPesoLiquido"), "95,100");
    EXPECT_TRUE(screen->lblEndereco->text().isEmpty());
}

TEST_F(InquiryTest, OpenedFromTheLabelTabModallyUntilF10) {
    labels::TF_ConsultaEtiqueta blank(db());
    blank.AbrirFormModoConsulta("   ");
    EXPECT_FALSE(blank.isVisible());
    EXPECT_FALSE(blank.edtCodBar->isReadOnly());

    labels::TF_ConsultaEtiqueta inquiry(db());
    ModalDriver driver;
    driver.queue(
        [&](QWidget* window) {
            for (int i = 0; i < 500 && !inquiry.edtCodBar->isReadOnly(); ++i) {
                QTest::qWait(10);
            }
            EXPECT_EQ(inquiry.edtCodBar->text(), "9900000005");
            for (QAction* action : inquiry.ToolBar1->actions()) {
                if (inquiry.ToolBar1->widgetForAction(action) == inquiry.btnLocalizar) {
                    EXPECT_FALSE(action->isVisible());
                }
            }
            EXPECT_TRUE(inquiry.B_DetalhesEtiqueta->isEnabled());
            QTest::keyClick(window, Qt::Key_F10);
        },
        "TF_ConsultaEtiqueta");
    // Passed untrimmed, as the label row holds it.
    inquiry.AbrirFormModoConsulta(" 9900000005 ");
    EXPECT_TRUE(driver.ran());
    EXPECT_FALSE(inquiry.isVisible());
    EXPECT_EQ(sound.beeps, 1);
}

}  // namespace
}  // namespace qe::test
