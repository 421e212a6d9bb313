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
    EXPECT_FALSE(screen_->PgC_ControleQualidade->isTabVisible(
        screen_->PgC_ControleQualidade->indexOf(screen_->TbS_Devolucoes)));
}

TEST_F(ReturnsTabTest, StartsEmptyWithItsInputsDisabled) {
    openScreen(1);
    EXPECT_TRUE(screen_->PgC_ControleQualidade->isTabVisible(
        screen_->PgC_ControleQualidade->indexOf(screen_->TbS_Devolucoes)));
    EXPECT_EQ(screen_->RdG_SituacaoDevolucao->checkedId(), 0);
    EXPECT_EQ(screen_->RdG_SituacaoDevolucao->button(0)->text(), QStringLiteral("Pendente de Análise"));
    for (QWidget* box :
         {static_cast<QWidget*>(screen_->Edt_PeriodoInicio), static_cast<QWidget*>(screen_->Edt_PeriodoFinal),
          static_cast<QWidget*>(screen_->ComboOperadorDevolucao),
          static_cast<QWidget*>(screen_->Edt_DocumentoDevolucao),
          static_cast<QWidget*>(screen_->Spb_DetalhesDevolucaoBloqueio)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(screen_->ComboOperadorDevolucao->currentIndex(), -1);
    EXPECT_EQ(screen_->Lbl_DescricaoPedido->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(screen_->Lbl_DescricaoBO->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(screen_->Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("0,00"));
    EXPECT_EQ(screen_->Lbl_PesoDevolucaoSelecionado->text(), QStringLiteral("0,000"));

    const ui::DataGrid& grid = *screen_->Grid_Devolucao;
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
    screen_->PgC_ControleQualidade->setCurrentWidget(screen_->TbS_Devolucoes);

    screen_->Label10Click();
    const QDate today =
        QDate::fromString(QString::fromStdString(scratch().scalar("select current_date::text")), Qt::ISODate);
    EXPECT_TRUE(screen_->CkB_Periodo->isChecked());
    EXPECT_EQ(screen_->Edt_PeriodoInicio->date(), today);
    EXPECT_EQ(screen_->Edt_PeriodoFinal->date(), today);
    EXPECT_TRUE(screen_->Edt_PeriodoFinal->isEnabled());

    screen_->CkB_DocumentoDevolucao->click();
    EXPECT_EQ(screen_->ComboOperadorDevolucao->currentText(), QStringLiteral("Contendo"));
    ASSERT_TRUE(screen_->Edt_DocumentoDevolucao->isEnabled());
    // What is typed turns into upper case as it is typed.
    QTest::keyClicks(screen_->Edt_DocumentoDevolucao, QStringLiteral("nf-12a"));
    EXPECT_EQ(screen_->Edt_DocumentoDevolucao->text(), QStringLiteral("NF-12A"));

    // With no company a situation only closes the query: no warning, no search.
    screen_->RdG_SituacaoDevolucao->button(2)->click();
    EXPECT_EQ(messages_->shown().size(), 0);

    screen_->Label16Click();
    EXPECT_TRUE(screen_->Edt_DocumentoDevolucao->text().isEmpty());
    EXPECT_FALSE(screen_->ComboOperadorDevolucao->isEnabled());
    screen_->CkB_Periodo->click();
    EXPECT_TRUE(screen_->Edt_PeriodoInicio->isBlank());
    EXPECT_FALSE(screen_->Edt_PeriodoInicio->isEnabled());
}

TEST_F(ReturnsTabTest, ClearingFiltersResetsBothTabs) {
    lock(freeLabels(1));
    openDocumentsTab(1);
    ASSERT_EQ(listed().size(), 1u);
    screen_->CkB_DataBloqueio->click();
    screen_->CkB_Documentos->click();
    screen_->Edt_Documento->setText(QStringLiteral("DOC"));
    type(screen_->edtSetorResponsavel, QStringLiteral("10"));
    type(screen_->edtMotivoBloqueio, QStringLiteral("1"));
    screen_->RdG_SituacaoDevolucao->button(1)->setChecked(true);
    screen_->CkB_Periodo->click();
    screen_->CkB_DocumentoDevolucao->click();
    screen_->Edt_Pedido->setValue(5);
    screen_->Edt_BO->setValue(7);
    screen_->B_Localizar->click();
    ASSERT_TRUE(screen_->Qr_Bloqueio_Lote_Entrada->active());

    screen_->B_LimparFiltro->click();

    EXPECT_FALSE(screen_->CkB_DataBloqueio->isChecked());
    EXPECT_TRUE(screen_->Edt_DataBloqueioInicio->isBlank());
    EXPECT_FALSE(screen_->Edt_DataBloqueioInicio->isEnabled());
    EXPECT_FALSE(screen_->CkB_Documentos->isChecked());
    EXPECT_TRUE(screen_->Edt_Documento->text().isEmpty());
    EXPECT_FALSE(screen_->ComboOperador->isEnabled());
    EXPECT_EQ(screen_->edtSetorResponsavel->value(), 0);
    EXPECT_EQ(screen_->Lbl_SetorResponsavel->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(screen_->edtMotivoBloqueio->value(), 0);
    EXPECT_EQ(screen_->Lbl_MotivoBloqueio->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(screen_->RdG_SituacaoDevolucao->checkedId(), 0);
    EXPECT_FALSE(screen_->CkB_Periodo->isChecked());
    EXPECT_FALSE(screen_->Edt_PeriodoInicio->isEnabled());
    EXPECT_FALSE(screen_->CkB_DocumentoDevolucao->isChecked());
    EXPECT_FALSE(screen_->Edt_DocumentoDevolucao->isEnabled());
    EXPECT_EQ(screen_->Edt_Pedido->value(), 0);
    EXPECT_EQ(screen_->Edt_BO->value(), 0);
    EXPECT_EQ(screen_->Lbl_DescricaoPedido->text(), QStringLiteral("<Todos>"));
    EXPECT_FALSE(screen_->Qr_Bloqueio_Lote_Entrada->active());
    EXPECT_FALSE(screen_->B_Desbloquear->isEnabled());
    // The company stays.
    EXPECT_EQ(screen_->edtEmpresa->value(), kCompany);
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
    type(screen_->edtEmpresa, QString::number(kCompany));
    screen_->PgC_ControleQualidade->setCurrentWidget(screen_->TbS_DocumentosBloqueados);
    screen_->SpeedButton3->click();
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/documentos.png")));
    screen_->edtEmpresa->clear();
    screen_->PgC_ControleQualidade->setCurrentWidget(screen_->TbS_Devolucoes);
    QTest::qWait(50);
    EXPECT_TRUE(screen_->grab().save(folder + QStringLiteral("/devolucoes.png")));
}

}  // namespace
}  // namespace qe::test
