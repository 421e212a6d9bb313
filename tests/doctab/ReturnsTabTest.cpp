#include "DocumentTabFixture.h"

#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

class ReturnsTabTest : public DocumentTabFixture {};

TEST_F(ReturnsTabTest, ShownOnlyWhenReturnLocksAreActive) {
    openScreen(2);  // ativa_bloqueio_devolucao = 0
    EXPECT_FALSE(
        control<QTabWidget>("PgC_ControleQualidade")
            ->isTabVisible(
                control<QTabWidget>("PgC_ControleQualidade")->indexOf(control<QWidget>("TbS_Devolucoes"))));
}

TEST_F(ReturnsTabTest, StartsEmptyWithItsInputsDisabled) {
    openScreen(1);
    EXPECT_TRUE(
        control<QTabWidget>("PgC_ControleQualidade")
            ->isTabVisible(
                control<QTabWidget>("PgC_ControleQualidade")->indexOf(control<QWidget>("TbS_Devolucoes"))));
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->checkedId(), 0);
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->button(0)->text(),
              QStringLiteral("Pendente de Análise"));
    for (QWidget* box : {static_cast<QWidget*>(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")),
                         static_cast<QWidget*>(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")),
                         static_cast<QWidget*>(control<QComboBox>("ComboOperadorDevolucao")),
                         static_cast<QWidget*>(control<QLineEdit>("Edt_DocumentoDevolucao")),
                         static_cast<QWidget*>(control<QToolButton>("Spb_DetalhesDevolucaoBloqueio"))}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(control<QComboBox>("ComboOperadorDevolucao")->currentIndex(), -1);
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoPedido")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoBO")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<QLabel>("Lbl_QtdeDevolucaoSelecionado")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(control<QLabel>("Lbl_PesoDevolucaoSelecionado")->text(), QStringLiteral("0,000"));

    const ui::DataGrid& grid = *control<ui::DataGrid>("Grid_Devolucao");
    QStringList shown;
    for (const ui::GridColumn* c : grid.columns()) {
        if (c->isVisible()) {
            shown << c->caption();
        }
    }
    EXPECT_EQ(shown, (QStringList{QString(),
                                  "Setor",
                                  "Descrição Setor",
                                  "Motivo",
                                  "Descrição Motivo",
                                  "Boletim Ocorrência",
                                  "Documento",
                                  "Situação",
                                  "Resultado",
                                  "Cliente",
                                  "Razão Social",
                                  "Quantidade Etiquetas",
                                  "Peso Etiquetas",
                                  "Data",
                                  "Usuário",
                                  "Observação",
                                  "Nota Devolução",
                                  "Espécie",
                                  "Série",
                                  "Pedido"}));
    EXPECT_FALSE(grid.column(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA"))->isCustomizable());
    EXPECT_EQ(grid.column(QStringLiteral("OBSERVACAO"))->memoPopupSize(), QSize(325, 225));
}

TEST_F(ReturnsTabTest, FiltersSwitchTheirInputs) {
    openScreen(1);
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));

    QTest::mouseClick(control<QLabel>("Label10"), Qt::LeftButton);
    const QDate today =
        QDate::fromString(QString::fromStdString(scratch().scalar("select current_date::text")), Qt::ISODate);
    EXPECT_TRUE(control<QCheckBox>("CkB_Periodo")->isChecked());
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->date(), today);
    EXPECT_EQ(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")->date(), today);
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_PeriodoFinal")->isEnabled());

    control<QCheckBox>("CkB_DocumentoDevolucao")->click();
    EXPECT_EQ(control<QComboBox>("ComboOperadorDevolucao")->currentText(), QStringLiteral("Contendo"));
    ASSERT_TRUE(control<QLineEdit>("Edt_DocumentoDevolucao")->isEnabled());
    // What is typed turns into upper case as it is typed.
    QTest::keyClicks(control<QLineEdit>("Edt_DocumentoDevolucao"), QStringLiteral("nf-12a"));
    EXPECT_EQ(control<QLineEdit>("Edt_DocumentoDevolucao")->text(), QStringLiteral("NF-12A"));

    // With no company a situation only closes the query: no warning, no search.
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(2)->click();
    EXPECT_EQ(messages_->shown().size(), 0);

    QTest::mouseClick(control<QLabel>("Label16"), Qt::LeftButton);
    EXPECT_TRUE(control<QLineEdit>("Edt_DocumentoDevolucao")->text().isEmpty());
    EXPECT_FALSE(control<QComboBox>("ComboOperadorDevolucao")->isEnabled());
    control<QCheckBox>("CkB_Periodo")->click();
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isEnabled());
}

TEST_F(ReturnsTabTest, ClearingFiltersResetsBothTabs) {
    lock(freeLabels(1));
    openDocumentsTab(1);
    ASSERT_EQ(listed().size(), 1u);
    control<QCheckBox>("CkB_DataBloqueio")->click();
    control<QCheckBox>("CkB_Documentos")->click();
    control<QLineEdit>("Edt_Documento")->setText(QStringLiteral("DOC"));
    type(control<ui::NumericEdit>("edtSetorResponsavel"), QStringLiteral("10"));
    type(control<ui::NumericEdit>("edtMotivoBloqueio"), QStringLiteral("1"));
    control<QButtonGroup>("RdG_SituacaoDevolucao")->button(1)->setChecked(true);
    control<QCheckBox>("CkB_Periodo")->click();
    control<QCheckBox>("CkB_DocumentoDevolucao")->click();
    control<ui::NumericEdit>("Edt_Pedido")->setValue(5);
    control<ui::NumericEdit>("Edt_BO")->setValue(7);
    control<QToolButton>("B_Localizar")->click();
    ASSERT_TRUE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());

    control<QToolButton>("B_LimparFiltro")->click();

    EXPECT_FALSE(control<QCheckBox>("CkB_DataBloqueio")->isChecked());
    EXPECT_TRUE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isBlank());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_DataBloqueioInicio")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("CkB_Documentos")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("Edt_Documento")->text().isEmpty());
    EXPECT_FALSE(control<QComboBox>("ComboOperador")->isEnabled());
    EXPECT_EQ(control<ui::NumericEdit>("edtSetorResponsavel")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_SetorResponsavel")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<ui::NumericEdit>("edtMotivoBloqueio")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_MotivoBloqueio")->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(control<QButtonGroup>("RdG_SituacaoDevolucao")->checkedId(), 0);
    EXPECT_FALSE(control<QCheckBox>("CkB_Periodo")->isChecked());
    EXPECT_FALSE(control<ui::MaskedDateEdit>("Edt_PeriodoInicio")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("CkB_DocumentoDevolucao")->isChecked());
    EXPECT_FALSE(control<QLineEdit>("Edt_DocumentoDevolucao")->isEnabled());
    EXPECT_EQ(control<ui::NumericEdit>("Edt_Pedido")->value(), 0);
    EXPECT_EQ(control<ui::NumericEdit>("Edt_BO")->value(), 0);
    EXPECT_EQ(control<QLabel>("Lbl_DescricaoPedido")->text(), QStringLiteral("<Todos>"));
    EXPECT_FALSE(control<Query>("Qr_Bloqueio_Lote_Entrada")->active());
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    // The company stays.
    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(), kCompany);
}

// Not a check: saves the two tabs as PNG files when QE_DOCTAB_SCREENSHOTS names a folder.
TEST_F(ReturnsTabTest, Screenshots) {
    const QString folder = qEnvironmentVariable("QE_DOCTAB_SCREENSHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP();
    }
    lock(freeLabels(3), {.numero = "NF-100"});
    lock(freeLabels(2), {.numero = "OS-2001", .data = "2026-12-11 09:30:00"});
    openScreen(1);
    screen_->setWindowState(Qt::WindowNoState);
    screen_->resize(1280, 800);
    type(control<ui::NumericEdit>("edtEmpresa"), QString::number(kCompany));
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    control<QToolButton>("SpeedButton3")->click();
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/documentos.png")));
    control<ui::NumericEdit>("edtEmpresa")->clear();
    control<QTabWidget>("PgC_ControleQualidade")->setCurrentWidget(control<QWidget>("TbS_Devolucoes"));
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/devolucoes.png")));
}

}  // namespace
}  // namespace qe::test
