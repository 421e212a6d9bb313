/*
 * Exercises the quality control screen's filter panel through ScreenFixture. Each test opens the
 * screen with openScreen, finds widgets by object name with control<T>, drives them with mouse
 * clicks and typed input, and checks widget state, session fields and messages. scratch() prepares
 * database state, such as deactivating lines or renaming a table, and computes expected values
 * such as the server's date or a product's description. Each expected warning or error is
 * announced to messages_ before the action that raises it. A test that needs a fresh screen calls
 * TearDown and then SetUp before opening it again.
 */
#include "ScreenFixture.h"

#include "data/Query.h"
#include "ui/MaskedDateEdit.h"
#include "ui/MaskedDateTimeEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

using FilterPanelTest = ScreenFixture;

TEST_F(FilterPanelTest, ShowReadsTheReturnLockSwitchOfTheSessionCompany) {
    // Company 1 has the switch on, company 2 off, company 3 no parameter row at all.
    for (const auto& [company, active] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 0}}) {
        // Tags each failure with the company, so the loop's three passes can be told apart.
        SCOPED_TRACE(company);
        openScreen(company);
        EXPECT_EQ(screen_->session().ativaBloqueioDevolucao, active);
        // Tab 2 shows only when the parameter is 1. Company 3, which has no parameter row, must
        // behave like company 2, whose switch is off.
        EXPECT_EQ(control<QTabWidget>("PgC_ControleQualidade")->isTabVisible(2), active == 1);
        EXPECT_EQ(control<QTabWidget>("PgC_ControleQualidade")->currentWidget(),
                  control<QWidget>("TbS_Etiquetas"));
        EXPECT_EQ(screen_->objectName(), QStringLiteral("TF_BloqueioProducao"));
        EXPECT_EQ(screen_->windowTitle(), QStringLiteral("Controle de Qualidade"));
        EXPECT_TRUE(screen_->windowState() & Qt::WindowMaximized);
        // TearDown then SetUp gives each pass a fresh fixture. The SetUp of the last pass is
        // undone by the TearDown that the test framework runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(FilterPanelTest, ShowTakesTheCompanyOfTheFirstActiveLine) {
    openScreen();
    // The expected company is the lowest id_linha_producao among active lines of permitted
    // companies. coalesce turns "no such line" into 0.
    EXPECT_EQ(qint64(screen_->session().empresaCorrente), number(R"(
        select coalesce((select codigo_empresa from quila_pcp.linha_producao where ativa = 1 and
        codigo_empresa in (select codigo_empresa from quila.empresas_permitidas)
        order by id_linha_producao limit 1), 0))"));
    // Lock, unlock and inquiry commands stay off until a search has produced rows.
    EXPECT_FALSE(control<QToolButton>("B_Bloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_ConsultaEtiqueta")->isEnabled());
    EXPECT_EQ(control<QLabel>("lblMostrarMenosMais")->text(), QStringLiteral("Mostar Mais"));
    // The second filter panel starts collapsed.
    EXPECT_FALSE(control<QWidget>("pnlFiltros2")->isVisible());

    // Without any active line the lookups are not restricted by company.
    TearDown();
    SetUp();
    scratch().exec("update quila_pcp.linha_producao set ativa = 0");
    openScreen();
    EXPECT_EQ(screen_->session().empresaCorrente, 0u);
}

TEST_F(FilterPanelTest, DateRangeSwitches) {
    openScreen();
    // Today is read from the server's sysdate, so the expected dates do not depend on the test
    // machine's clock.
    const QDate today = QDate::fromString(
        QString::fromStdString(scratch().scalar("select to_char(quila.sysdate(), 'YYYY-MM-DD')")),
        Qt::ISODate);
    // Production prefills with the server's date; slaughter stays empty.
    QTest::mouseClick(control<QCheckBox>("ckbDataProducao"), Qt::LeftButton);
    EXPECT_TRUE(control<ui::MaskedDateEdit>("edtDataProducaoIni")->isEnabled());
    EXPECT_EQ(control<ui::MaskedDateEdit>("edtDataProducaoIni")->date(), today);
    EXPECT_EQ(control<ui::MaskedDateEdit>("edtDataProducaoFim")->date(), today);
    QTest::mouseClick(control<QCheckBox>("ckbDataAbate"), Qt::LeftButton);
    EXPECT_TRUE(control<ui::MaskedDateEdit>("edtDataAbateIni")->isEnabled());
    // Switching the slaughter range on enables it but leaves it blank, unlike the production
    // range.
    EXPECT_TRUE(control<ui::MaskedDateEdit>("edtDataAbateIni")->isBlank());

    // The label input switches the lock, production and slaughter ranges off, not the packing one.
    QTest::mouseClick(control<QCheckBox>("ckbDataEmbalagem"), Qt::LeftButton);
    EXPECT_EQ(control<ui::MaskedDateTimeEdit>("edtDataEmbalagemIni")->dateTime().date(), today);
    // Turning on the label filter must turn off the production, slaughter and lock ranges and
    // blank their inputs, while the packing range stays on.
    QTest::mouseClick(control<QCheckBox>("ckbEtiqueta"), Qt::LeftButton);
    EXPECT_TRUE(control<QLineEdit>("edtEtiqueta")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("ckbDataProducao")->isChecked());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("edtDataProducaoIni")->isEnabled());
    EXPECT_TRUE(control<ui::MaskedDateEdit>("edtDataProducaoIni")->isBlank());
    EXPECT_FALSE(control<QCheckBox>("ckbDataAbate")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("ckbDataEmbalagem")->isChecked());

    // Switching the packing range on again clears the label input.
    control<QLineEdit>("edtEtiqueta")->setText(QStringLiteral("123"));
    // Two clicks are needed because the label input is cleared only when the packing range is
    // switched on, not when it is already on.
    QTest::mouseClick(control<QCheckBox>("ckbDataEmbalagem"), Qt::LeftButton);  // off
    QTest::mouseClick(control<QCheckBox>("ckbDataEmbalagem"), Qt::LeftButton);  // on
    EXPECT_FALSE(control<QCheckBox>("ckbEtiqueta")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("edtEtiqueta")->text().isEmpty());
    EXPECT_FALSE(control<QLineEdit>("edtEtiqueta")->isEnabled());

    // The caption toggles its range: twice leaves it off and empty.
    QTest::mouseClick(control<QLabel>("lblDataBloqueio"), Qt::LeftButton);
    EXPECT_TRUE(control<QCheckBox>("ckbDataBloqueio")->isChecked());
    EXPECT_EQ(control<ui::MaskedDateEdit>("edtDataBloqueioIni")->date(), today);
    QTest::mouseClick(control<QLabel>("lblDataBloqueio"), Qt::LeftButton);
    EXPECT_FALSE(control<QCheckBox>("ckbDataBloqueio")->isChecked());
    EXPECT_TRUE(control<ui::MaskedDateEdit>("edtDataBloqueioIni")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("edtDataBloqueioIni")->isEnabled());
}

TEST_F(FilterPanelTest, LinksAndTheNoLineSwitch) {
    openScreen();
    // Expanding shows the second panel at a height of 168, and the link text flips to its "less"
    // wording.
    QTest::mouseClick(control<QLabel>("lblMostrarMenosMais"), Qt::LeftButton);
    EXPECT_TRUE(control<QWidget>("pnlFiltros2")->isVisible());
    EXPECT_EQ(control<QWidget>("pnlFiltros2")->height(), 168);
    EXPECT_EQ(control<QLabel>("lblMostrarMenosMais")->text(), QStringLiteral("Mostar Menos"));
    QTest::mouseClick(control<QLabel>("lblMostrarMenosMais"), Qt::LeftButton);
    EXPECT_FALSE(control<QWidget>("pnlFiltros2")->isVisible());
    QTest::mouseClick(control<QLabel>("lblMostrarRastreioOrigem"), Qt::LeftButton);
    EXPECT_TRUE(control<QWidget>("pnlFiltrosRastreioOrigem")->isVisible());
    EXPECT_EQ(control<QLabel>("lblMostrarRastreioOrigem")->text(), QStringLiteral("Ocultar Rastreio Origem"));

    control<ui::NumericEdit>("edtLinhaProd")->setValue(5);
    QTest::mouseClick(control<QCheckBox>("ckbxListarSomenteProdSemLinha"), Qt::LeftButton);
    EXPECT_FALSE(control<ui::NumericEdit>("edtLinhaProd")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("btnLinhaProd")->isEnabled());
    EXPECT_EQ(control<ui::NumericEdit>("edtLinhaProd")->value(), 0);
    // The caption falls back to the "all" wording once the line is cleared.
    EXPECT_EQ(control<QLabel>("lblLinhaProd")->text(), QStringLiteral("<Todas>"));
    QTest::mouseClick(control<QCheckBox>("ckbxListarSomenteProdSemLinha"), Qt::LeftButton);
    EXPECT_TRUE(control<ui::NumericEdit>("edtLinhaProd")->isEnabled());
}

TEST_F(FilterPanelTest, ClearingKeepsCompanyPackingRangeAndOrigin) {
    openScreen();
    chooseWarehouse101();
    QTest::mouseClick(control<QLabel>("lblMostrarMenosMais"), Qt::LeftButton);
    type(control<ui::NumericEdit>("edtCamara"), QStringLiteral("0"));
    control<QLineEdit>("edtSIF")->setText(QStringLiteral("123"));
    control<QButtonGroup>("RdG_Situacao")->button(2)->setChecked(true);
    QTest::mouseClick(control<QCheckBox>("ckbDataEmbalagem"), Qt::LeftButton);
    QTest::mouseClick(control<QCheckBox>("ckbDataProducao"), Qt::LeftButton);
    control<QLineEdit>("edtDocumento")->setText(QStringLiteral("DOC"));
    // The clear must keep the company, the packing range with its dates and the document text, and
    // reset everything else set above.
    QTest::mouseClick(control<QToolButton>("B_LimparFiltro"), Qt::LeftButton);

    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(), 1);
    EXPECT_EQ(control<ui::NumericEdit>("edtAlmoxarifado")->value(), 0);
    EXPECT_EQ(control<QLabel>("lblAlmoxarifado")->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(control<QLineEdit>("edtSIF")->text().isEmpty());
    EXPECT_EQ(control<QButtonGroup>("RdG_Situacao")->checkedId(), 0);
    EXPECT_FALSE(control<QCheckBox>("ckbDataProducao")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("ckbDataEmbalagem")->isChecked());
    EXPECT_FALSE(control<ui::MaskedDateTimeEdit>("edtDataEmbalagemIni")->isBlank());
    EXPECT_EQ(control<QLineEdit>("edtDocumento")->text(), QStringLiteral("DOC"));
}

// Leaving a generic code field: the caption of an empty code, the description of a known one.
TEST_F(FilterPanelTest, GenericCodeFieldCaptions) {
    openScreen();
    struct Case {
        const char* field;
        QString typed;
        QString caption;
    };
    // Uses the lowest product code so the case has a real description to expect.
    const QString product =
        QString::fromStdString(scratch().scalar("select min(codigo_produto) from quila_ven.produto"));
    const QString productName = QString::fromStdString(scratch().scalar(
        "select descricao from quila_ven.produto where codigo_produto = " + product.toStdString()));
    const Case cases[] = {
        {"Camara", QStringLiteral("0"), QStringLiteral("<Todas>")},
        {"Endereco", QStringLiteral("0"), QStringLiteral("<Todos>")},
        {"BO", QStringLiteral("0"), QStringLiteral("<Todos>")},
        {"Recepcao", QStringLiteral("0"), QStringLiteral("<Todas>")},
        {"Destino", QString(), QStringLiteral("<Todos>")},
        {"Pallet", QString(), QStringLiteral("<Todas>")},
        {"Produto", product, productName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Control names come from prefixing the case's field, e.g. "Camara" gives edtCamara and
        // txtCamara.
        auto* input = screen_->findChild<QLineEdit*>(QStringLiteral("edt") + QLatin1String(c.field));
        auto* caption = screen_->findChild<QLabel*>(QStringLiteral("txt") + QLatin1String(c.field));
        // Seeding the caption with "x" makes a caption that leaving the field did not touch fail
        // the check.
        caption->setText(QStringLiteral("x"));
        // Destino and Pallet are left with nothing typed, the others with 0 or a real code.
        type(input, c.typed);
        EXPECT_EQ(caption->text(), c.caption);
    }
}

TEST_F(FilterPanelTest, UnknownCodesAreRefused) {
    openScreen();
    messages_->expectWarning(QStringLiteral("ATENÇÃO! Destino não localizada.Por favor verifique."));
    type(control<ui::NumericEdit>("edtDestino"), QStringLiteral("999999"));
    // An unknown destination keeps the typed value but clears the caption.
    EXPECT_TRUE(control<QLabel>("txtDestino")->text().isEmpty());
    EXPECT_EQ(control<ui::NumericEdit>("edtDestino")->value(), 999999);

    messages_->expectWarning(QStringLiteral("Empresa não Encontrada!"));
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("999"));
    // An unknown company, unlike the destination, is reset to 0 and its caption emptied.
    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(), 0);
    EXPECT_TRUE(control<QLabel>("lblEmpresa")->text().isEmpty());

    // Restores a valid company before the warehouse check.
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("1"));
    EXPECT_EQ(control<QLabel>("lblEmpresa")->text().toStdString(),
              scratch().scalar("select razao_social from quila_fis.empresa where codigo_empresa = 1"));
    messages_->expectWarning(QStringLiteral("Almoxarifado inválido ou não cadastrado no Sistema!"));
    type(control<ui::NumericEdit>("edtAlmoxarifado"), QStringLiteral("98765"));
    EXPECT_EQ(control<QLabel>("lblAlmoxarifado")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<ui::NumericEdit>("edtAlmoxarifado")->value(), 98765);

    messages_->expectWarning(QStringLiteral("Linha de produção inválida ou não cadastrada no Sistema!"));
    type(control<ui::NumericEdit>("edtLinhaProd"), QStringLiteral("98765"));
    EXPECT_EQ(control<QLabel>("lblLinhaProd")->text(), QStringLiteral("<Todas>"));
}

TEST_F(FilterPanelTest, F3ReportsAFailedSearchOnGenericFieldsOnly) {
    openScreen();
    // A search that cannot run: the generic key handler names the field.
    scratch().exec("alter table quila_pec.destino_abate rename to destino_abate_fora");
    messages_->expectError(QStringLiteral("Falha na pesquisa do Campo (Destino)."));
    pressF3(control<ui::NumericEdit>("edtDestino"));
    // The warehouse has its own handler: its refusal and nothing more.
    messages_->expectWarning(QStringLiteral("A empresa deve ser informada para realizar esta pesquisa."));
    pressF3(control<ui::NumericEdit>("edtAlmoxarifado"));
}

TEST_F(FilterPanelTest, TabChangeWithoutCompanyRunsNoQuery) {
    openScreen();
    chooseWarehouse101();
    QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
    waitForSearch();
    // ASSERT stops the test here if the first search produced no active result, since the checks
    // below rely on it.
    ASSERT_TRUE(control<Query>("Q_LoteEntrada")->active());
    control<ui::NumericEdit>("edtEmpresa")->clear();
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    // No search ran: the label result stays as it was, its commands off on this tab.
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());
    EXPECT_FALSE(control<QToolButton>("B_ConsultaEtiqueta")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_Bloquear")->isEnabled());
    // Back on the labels tab the search runs again when company and warehouse are filled.
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("1"));
    // Returning to the labels tab with company and warehouse filled starts a search, which
    // waitForSearch lets finish.
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Etiquetas"));
    waitForSearch();
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());
}

}  // namespace
}  // namespace qe::test
