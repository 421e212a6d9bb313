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
        SCOPED_TRACE(company);
        openScreen(company);
        EXPECT_EQ(screen_->V_AtivaBloqueioDevolucao, active);
        EXPECT_EQ(screen_->PgC_ControleQualidade->isTabVisible(2), active == 1);
        EXPECT_EQ(screen_->PgC_ControleQualidade->currentWidget(), screen_->TbS_Etiquetas);
        EXPECT_EQ(screen_->objectName(), QStringLiteral("TF_BloqueioProducao"));
        EXPECT_EQ(screen_->windowTitle(), QStringLiteral("Controle de Qualidade"));
        EXPECT_TRUE(screen_->windowState() & Qt::WindowMaximized);
        TearDown();
        SetUp();
    }
}

TEST_F(FilterPanelTest, ShowTakesTheCompanyOfTheFirstActiveLine) {
    openScreen();
    EXPECT_EQ(
        qint64(screen_->empresaCorrente),
        number("select coalesce((select codigo_empresa from quila_pcp.linha_producao where ativa = 1 and "
               "codigo_empresa in (select codigo_empresa from quila.empresas_permitidas) "
               "order by id_linha_producao limit 1), 0)"));
    EXPECT_FALSE(screen_->B_Bloquear->isEnabled());
    EXPECT_FALSE(screen_->B_Desbloquear->isEnabled());
    EXPECT_FALSE(screen_->B_ConsultaEtiqueta->isEnabled());
    EXPECT_EQ(screen_->lblMostrarMenosMais->text(), QStringLiteral("Mostar Mais"));
    EXPECT_FALSE(screen_->pnlFiltros2->isVisible());

    // Without any active line the lookups are not restricted by company.
    TearDown();
    SetUp();
    scratch().exec("update quila_pcp.linha_producao set ativa = 0");
    openScreen();
    EXPECT_EQ(screen_->empresaCorrente, 0u);
}

TEST_F(FilterPanelTest, DateRangeSwitches) {
    openScreen();
    const QDate today = QDate::fromString(
        QString::fromStdString(scratch().scalar("select to_char(quila.sysdate(), 'YYYY-MM-DD')")),
        Qt::ISODate);
    // Production prefills with the server's date; slaughter stays empty.
    QTest::mouseClick(screen_->ckbDataProducao, Qt::LeftButton);
    EXPECT_TRUE(screen_->edtDataProducaoIni->isEnabled());
    EXPECT_EQ(screen_->edtDataProducaoIni->date(), today);
    EXPECT_EQ(screen_->edtDataProducaoFim->date(), today);
    QTest::mouseClick(screen_->ckbDataAbate, Qt::LeftButton);
    EXPECT_TRUE(screen_->edtDataAbateIni->isEnabled());
    EXPECT_TRUE(screen_->edtDataAbateIni->isBlank());

    // The label input switches the lock, production and slaughter ranges off, not the packing one.
    QTest::mouseClick(screen_->ckbDataEmbalagem, Qt::LeftButton);
    EXPECT_EQ(screen_->edtDataEmbalagemIni->dateTime().date(), today);
    QTest::mouseClick(screen_->ckbEtiqueta, Qt::LeftButton);
    EXPECT_TRUE(screen_->edtEtiqueta->isEnabled());
    EXPECT_FALSE(screen_->ckbDataProducao->isChecked());
    EXPECT_FALSE(screen_->edtDataProducaoIni->isEnabled());
    EXPECT_TRUE(screen_->edtDataProducaoIni->isBlank());
    EXPECT_FALSE(screen_->ckbDataAbate->isChecked());
    EXPECT_TRUE(screen_->ckbDataEmbalagem->isChecked());

    // Switching the packing range on again clears the label input.
    screen_->edtEtiqueta->setText(QStringLiteral("123"));
    QTest::mouseClick(screen_->ckbDataEmbalagem, Qt::LeftButton);  // off
    QTest::mouseClick(screen_->ckbDataEmbalagem, Qt::LeftButton);  // on
    EXPECT_FALSE(screen_->ckbEtiqueta->isChecked());
    EXPECT_TRUE(screen_->edtEtiqueta->text().isEmpty());
    EXPECT_FALSE(screen_->edtEtiqueta->isEnabled());

    // The caption toggles its range: twice leaves it off and empty.
    QTest::mouseClick(screen_->lblDataBloqueio, Qt::LeftButton);
    EXPECT_TRUE(screen_->ckbDataBloqueio->isChecked());
    EXPECT_EQ(screen_->edtDataBloqueioIni->date(), today);
    QTest::mouseClick(screen_->lblDataBloqueio, Qt::LeftButton);
    EXPECT_FALSE(screen_->ckbDataBloqueio->isChecked());
    EXPECT_TRUE(screen_->edtDataBloqueioIni->isBlank());
    EXPECT_FALSE(screen_->edtDataBloqueioIni->isEnabled());
}

TEST_F(FilterPanelTest, LinksAndTheNoLineSwitch) {
    openScreen();
    QTest::mouseClick(screen_->lblMostrarMenosMais, Qt::LeftButton);
    EXPECT_TRUE(screen_->pnlFiltros2->isVisible());
    EXPECT_EQ(screen_->pnlFiltros2->height(), 168);
    EXPECT_EQ(screen_->lblMostrarMenosMais->text(), QStringLiteral("Mostar Menos"));
    QTest::mouseClick(screen_->lblMostrarMenosMais, Qt::LeftButton);
    EXPECT_FALSE(screen_->pnlFiltros2->isVisible());
    QTest::mouseClick(screen_->lblMostrarRastreioOrigem, Qt::LeftButton);
    EXPECT_TRUE(screen_->pnlFiltrosRastreioOrigem->isVisible());
    EXPECT_EQ(screen_->lblMostrarRastreioOrigem->text(), QStringLiteral("Ocultar Rastreio Origem"));

    screen_->edtLinhaProd->setValue(5);
    QTest::mouseClick(screen_->ckbxListarSomenteProdSemLinha, Qt::LeftButton);
    EXPECT_FALSE(screen_->edtLinhaProd->isEnabled());
    EXPECT_FALSE(screen_->btnLinhaProd->isEnabled());
    EXPECT_EQ(screen_->edtLinhaProd->value(), 0);
    EXPECT_EQ(screen_->lblLinhaProd->text(), QStringLiteral("<Todas>"));
    QTest::mouseClick(screen_->ckbxListarSomenteProdSemLinha, Qt::LeftButton);
    EXPECT_TRUE(screen_->edtLinhaProd->isEnabled());
}

TEST_F(FilterPanelTest, ClearingKeepsCompanyPackingRangeAndOrigin) {
    openScreen();
    chooseWarehouse101();
    screen_->lblMostrarMenosMaisClick();
    type(screen_->edtCamara, QStringLiteral("0"));
    screen_->edtSIF->setText(QStringLiteral("123"));
    screen_->RdG_Situacao->button(2)->setChecked(true);
    QTest::mouseClick(screen_->ckbDataEmbalagem, Qt::LeftButton);
    QTest::mouseClick(screen_->ckbDataProducao, Qt::LeftButton);
    screen_->edtDocumento->setText(QStringLiteral("DOC"));
    QTest::mouseClick(screen_->B_LimparFiltro, Qt::LeftButton);

    EXPECT_EQ(screen_->edtEmpresa->value(), 1);
    EXPECT_EQ(screen_->edtAlmoxarifado->value(), 0);
    EXPECT_EQ(screen_->lblAlmoxarifado->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(screen_->edtSIF->text().isEmpty());
    EXPECT_EQ(screen_->RdG_Situacao->checkedId(), 0);
    EXPECT_FALSE(screen_->ckbDataProducao->isChecked());
    EXPECT_TRUE(screen_->ckbDataEmbalagem->isChecked());
    EXPECT_FALSE(screen_->edtDataEmbalagemIni->isBlank());
    EXPECT_EQ(screen_->edtDocumento->text(), QStringLiteral("DOC"));
}

// Leaving a generic code field: the caption of an empty code, the description of a known one.
TEST_F(FilterPanelTest, GenericCodeFieldCaptions) {
    openScreen();
    struct Case {
        const char* field;
        QString typed;
        QString caption;
    };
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
        auto* input = screen_->findChild<QLineEdit*>(QStringLiteral("edt") + QLatin1String(c.field));
        auto* caption = screen_->findChild<QLabel*>(QStringLiteral("txt") + QLatin1String(c.field));
        caption->setText(QStringLiteral("x"));
        type(input, c.typed);
        EXPECT_EQ(caption->text(), c.caption);
    }
}

TEST_F(FilterPanelTest, UnknownCodesAreRefused) {
    openScreen();
    messages_->expectWarning(QStringLiteral("ATENÇÃO! Destino não localizada.Por favor verifique."));
    type(screen_->edtDestino, QStringLiteral("999999"));
    EXPECT_TRUE(screen_->txtDestino->text().isEmpty());
    EXPECT_EQ(screen_->edtDestino->value(), 999999);

    messages_->expectWarning(QStringLiteral("Empresa não Encontrada!"));
    type(screen_->edtEmpresa, QStringLiteral("999"));
    EXPECT_EQ(screen_->edtEmpresa->value(), 0);
    EXPECT_TRUE(screen_->lblEmpresa->text().isEmpty());

    type(screen_->edtEmpresa, QStringLiteral("1"));
    EXPECT_EQ(screen_->lblEmpresa->text().toStdString(),
              scratch().scalar("select razao_social from quila_fis.empresa where codigo_empresa = 1"));
    messages_->expectWarning(QStringLiteral("Almoxarifado inválido ou não cadastrado no Sistema!"));
    type(screen_->edtAlmoxarifado, QStringLiteral("98765"));
    EXPECT_EQ(screen_->lblAlmoxarifado->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(screen_->edtAlmoxarifado->value(), 98765);

    messages_->expectWarning(QStringLiteral("Linha de produção inválida ou não cadastrada no Sistema!"));
    type(screen_->edtLinhaProd, QStringLiteral("98765"));
    EXPECT_EQ(screen_->lblLinhaProd->text(), QStringLiteral("<Todas>"));
}

TEST_F(FilterPanelTest, F3ReportsAFailedSearchOnGenericFieldsOnly) {
    openScreen();
    // A search that cannot run: the generic key handler names the field.
    scratch().exec("alter table quila_pec.destino_abate rename to destino_abate_fora");
    messages_->expectError(QStringLiteral("Falha na pesquisa do Campo (Destino)."));
    pressF3(screen_->edtDestino);
    // The warehouse has its own handler: its refusal and nothing more.
    messages_->expectWarning(QStringLiteral("A empresa deve ser informada para realizar esta pesquisa."));
    pressF3(screen_->edtAlmoxarifado);
}

TEST_F(FilterPanelTest, TabChangeWithoutCompanyRunsNoQuery) {
    openScreen();
    chooseWarehouse101();
    screen_->B_LocalizarClick();
    ASSERT_TRUE(screen_->Q_LoteEntrada->active());
    screen_->edtEmpresa->clear();
    screen_->PgC_ControleQualidade->setCurrentWidget(screen_->TbS_DocumentosBloqueados);
    // No search ran: the label result stays as it was, its commands off on this tab.
    EXPECT_TRUE(screen_->Q_LoteEntrada->active());
    EXPECT_FALSE(screen_->B_ConsultaEtiqueta->isEnabled());
    EXPECT_FALSE(screen_->B_Bloquear->isEnabled());
    // Back on the labels tab the search runs again when company and warehouse are filled.
    type(screen_->edtEmpresa, QStringLiteral("1"));
    screen_->PgC_ControleQualidade->setCurrentWidget(screen_->TbS_Etiquetas);
    EXPECT_TRUE(screen_->Q_LoteEntrada->active());
}

}  // namespace
}  // namespace qe::test
