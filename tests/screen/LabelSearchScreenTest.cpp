/*
 * Exercises the label search tab of the screen through its filters and checks each outcome against
 * the scratch database. Each test opens the screen and sets inputs as a user would, by typing,
 * clicking radio buttons and ticking check boxes. It then starts the search, either with the
 * locate button or by leaving a box. The ids in Q_LoteEntrada are compared with the ids of an
 * independent statement built from kWarehouse101 plus a condition. A refused search is checked
 * through warnings queued on messages_ before the action, and through the query staying inactive.
 */
#include "ScreenFixture.h"

#include "data/Query.h"
#include "ui/MaskedDateEdit.h"
#include "ui/NumericEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace qe::test {
namespace {

// Base statement every expected list starts from. The trailing space lets a condition that begins
// with "and" be appended directly, as the date case does.
const std::string kWarehouse101 =
    "select le.id_lote_entrada from quila_pcp.lote_entrada le where le.codigo_almoxarifado = 101 ";
// Condition for a label still in stock: not shipped, not cancelled and with no row in
// pesagem_desossa. It starts on a new line, so it can follow another condition or stand alone.
const std::string kActive =
    R"(
        and le.expedido = 0 and le.cancelado = 0 and not exists (select 1 from quila_pec.pesagem_desossa pd
        where pd.id_lote_entrada = le.id_lote_entrada))";

class LabelSearchScreenTest : public ScreenFixture {
protected:
    // The click only starts the search, and the assertions need its rows, so this waits until the
    // search has them or was stopped.
    void search() {
        QTest::mouseClick(control<QToolButton>("B_Localizar"), Qt::LeftButton);
        waitForSearch();
    }
};

TEST_F(LabelSearchScreenTest, MissingCompanyOrWarehouseRunsNothing) {
    openScreen();
    // The warning is queued before the click because the box appears during search(); messages_
    // answers it, and TearDown's verify fails the test if it never appeared.
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
    // With the company filled, the same search now stops at the warehouse instead.
    type(control<ui::NumericEdit>("edtEmpresa"), QStringLiteral("1"));
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Almoxarifado!"));
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
}

TEST_F(LabelSearchScreenTest, SituationAndActiveLabelChoices) {
    // Return-lock exclusion off, so that the situation alone decides.
    scratch().exec("update quila_ven.parametros set ativa_bloqueio_devolucao = 0");
    openScreen();
    chooseWarehouse101();
    struct Case {
        int situacao;
        int etiquetas;
        std::string condition;
    };
    // situacao 0 adds the unlocked condition, 1 the locked one and 2 none. etiquetas 0 adds
    // kActive and 1 drops it. For example, {2, 1, ""} expects every label of warehouse 101.
    const Case cases[] = {
        {0, 0, "and coalesce(le.bloqueado, 0) = 0" + kActive},
        {1, 0, "and coalesce(le.bloqueado, 0) = 1" + kActive},
        {2, 0, kActive},
        {2, 1, ""},
        {0, 1, "and coalesce(le.bloqueado, 0) = 0"},
    };
    // All cases run on one open screen; each pair of clicks replaces the previous result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // A choice in either radio group runs the search again.
        control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(c.etiquetas)->click();
        control<QButtonGroup>("RdG_Situacao")->button(c.situacao)->click();
        waitForSearch();
        ASSERT_TRUE(control<Query>("Q_LoteEntrada")->active());
        const auto expected = idsOf(kWarehouse101 + c.condition);
        // Guards against two empty sets comparing equal, which would let a case pass without
        // showing anything.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(shownLabels(), expected);
    }
}

// Runs the same locked-label search with the parameter on and off, using a fresh database and
// screen for each value.
TEST_F(LabelSearchScreenTest, ReturnLockExclusionFollowsTheParameter) {
    // Locked labels whose current lock is a return lock of their own bulletin.
    const std::string returnLocked = kWarehouse101 +
                                     R"( and coalesce(le.bloqueado, 0) = 1 and exists (select 1
            from quila_pcp.v_hist_bloqueio_lote_entrada h
            join quila_pcp.bloqueio_lote_entrada b on b.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada
            join quila_ven.item_lote_devolucao il on il.id_item_lote_devolucao = le.id_item_lote_devolucao
            join quila_ven.lote_devolucao ld on ld.id_lote_devolucao = il.id_lote_devolucao
            where h.id_lote_entrada = le.id_lote_entrada and b.id_boletim_ocorrencia_dev =
            ld.id_boletim_ocorrencia_dev))";
    const std::string locked = kWarehouse101 + " and coalesce(le.bloqueado, 0) = 1";
    for (const int parameter : {1, 0}) {
        SCOPED_TRACE(parameter);
        // Only company 1 is updated, which is the company chooseWarehouse101 and openScreen use.
        scratch().exec("update quila_ven.parametros set ativa_bloqueio_devolucao = " +
                       std::to_string(parameter) + " where codigo_empresa = 1");
        openScreen();
        chooseWarehouse101();
        // Button 1 of each group selects locked labels without the active-only condition, matching
        // the locked statement.
        control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(1)->setChecked(true);
        control<QButtonGroup>("RdG_Situacao")->button(1)->setChecked(true);
        search();
        std::set<qint64> expected = idsOf(locked);
        // With the parameter on, the expected list is every locked label minus those whose lock is
        // a return lock. With it off, every locked label is expected.
        if (parameter == 1) {
            const auto excluded = idsOf(returnLocked);
            // Without at least one excluded id, the two parameter values could not be told apart.
            EXPECT_FALSE(excluded.empty());
            for (qint64 id : excluded) {
                expected.erase(id);
            }
        }
        EXPECT_EQ(shownLabels(), expected);
        // TearDown checks this iteration's messages and failures and drops the scratch database.
        // SetUp then makes a new one, so the second update starts from unchanged data.
        TearDown();
        SetUp();
    }
}

TEST_F(LabelSearchScreenTest, DateRangeRefusalsAndBoundaries) {
    openScreen();
    chooseWarehouse101();
    // Ticking the box turns the production date filter on; clearing the start date makes the
    // search refuse.
    QTest::mouseClick(control<QCheckBox>("ckbDataProducao"), Qt::LeftButton);
    control<ui::MaskedDateEdit>("edtDataProducaoIni")->clear();
    messages_->expectWarning(
        QStringLiteral("ATENÇÃO! É necessário informar a Data Produção Inicial. Por favor verifique."));
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());

    // The latest production date in warehouse 101 is read as ISO text so that QDate can parse it;
    // this gives a day known to have labels.
    const QDate day = QDate::fromString(QString::fromStdString(scratch().scalar(R"(
        select to_char(max(data_producao), 'YYYY-MM-DD') from
        quila_pcp.lote_entrada where codigo_almoxarifado = 101)")),
                                        Qt::ISODate);
    // A start date one day after the end date triggers the order warning.
    control<ui::MaskedDateEdit>("edtDataProducaoIni")->setDate(day.addDays(1));
    control<ui::MaskedDateEdit>("edtDataProducaoFim")->setDate(day);
    messages_->expectWarning(
        QStringLiteral("ATENÇÃO! A Data Produção Final deverá ser maior ou igual a Data Produção Inicial. "
                       "Por favor verifique."));
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());

    // Equal dates pass and find that day's labels.
    control<ui::MaskedDateEdit>("edtDataProducaoIni")->setDate(day);
    search();
    const std::string date = day.toString(Qt::ISODate).toStdString();
    // The expected condition is that of choice {0, 0} in SituationAndActiveLabelChoices,
    // restricted to that one day.
    EXPECT_EQ(shownLabels(), idsOf(kWarehouse101 + "and coalesce(le.bloqueado, 0) = 0" + kActive +
                                   " and le.data_producao = date '" + date + "'"));

    // No assertion follows this search: the queued warning is checked by messages_->verify in
    // TearDown.
    messages_->expectWarning(
        QStringLiteral("ATENÇÃO! É necessário informar a Data Bloqueio Final. Por favor verifique."));
    QTest::mouseClick(control<QCheckBox>("ckbDataBloqueio"), Qt::LeftButton);
    control<ui::MaskedDateEdit>("edtDataBloqueioFim")->clear();
    search();
}

TEST_F(LabelSearchScreenTest, BoxNumberResolution) {
    openScreen();
    // Picks the lowest-id unshipped, uncancelled, unlocked box outside warehouse 101, so the
    // resolution must change the warehouse.
    const std::string box = scratch().scalar(
        R"(
            select le.numero_caixa from quila_pcp.lote_entrada le join quila_mat.almoxarifado al
            on al.codigo_almoxarifado = le.codigo_almoxarifado where le.expedido = 0 and le.cancelado = 0
            and coalesce(le.bloqueado, 0) = 0 and le.codigo_almoxarifado <> 101 order by le.id_lote_entrada
            limit 1)");
    QTest::mouseClick(control<QCheckBox>("ckbEtiqueta"), Qt::LeftButton);
    // Leaving the box resolves the number and runs the label search.
    type(control<QLineEdit>("edtEtiqueta"), QString::fromStdString(box));
    // The company expected is that of the warehouse holding the first label with this box number.
    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(),
              number(
                  R"(select al.codigo_empresa from quila_pcp.lote_entrada le
                 join quila_mat.almoxarifado al on al.codigo_almoxarifado = le.codigo_almoxarifado
                where le.numero_caixa = ')" +
                  box + "' order by le.id_lote_entrada limit 1"));
    EXPECT_NE(control<ui::NumericEdit>("edtAlmoxarifado")->value(), 101);
    // Every active, unlocked label with that box number is listed.
    EXPECT_EQ(shownLabels(),
              idsOf("select id_lote_entrada from quila_pcp.lote_entrada where numero_caixa = '" + box +
                    "' and expedido = 0 and cancelado = 0 and coalesce(bloqueado, 0) = 0"));
    EXPECT_FALSE(labelTab().executandoOnExit());

    // A box that does not exist: the fields are cleared, so the command then misses the company.
    control<QLineEdit>("edtEtiqueta")->setText(QStringLiteral("NAO-EXISTE"));
    messages_->expectWarning(QStringLiteral("ATENÇÃO! Etiqueta não localizada. Por favor verifique."))
        .expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    search();
    // After the failed lookup, company and product are reset to their "all" display.
    EXPECT_EQ(control<ui::NumericEdit>("edtEmpresa")->value(), 0);
    EXPECT_EQ(control<QLabel>("lblEmpresa")->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(control<QLabel>("txtProduto")->text(), QStringLiteral("<Todos>"));
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());

    // A shipped box cannot be resolved, even with "Todas".
    const std::string shipped = scratch().scalar(
        R"(
            select numero_caixa from quila_pcp.lote_entrada where expedido = 1 and numero_caixa not in
            (select numero_caixa from quila_pcp.lote_entrada where expedido = 0 and cancelado = 0) limit 1)");
    // "Todas" is button 1; the box must still be refused because every label with it is shipped.
    control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(1)->setChecked(true);
    control<QLineEdit>("edtEtiqueta")->setText(QString::fromStdString(shipped));
    messages_->expectWarning(QStringLiteral("ATENÇÃO! Etiqueta não localizada. Por favor verifique."));
    // Leaving the box is what runs the lookup here; no search is started.
    leave(control<QLineEdit>("edtEtiqueta"));
}

TEST_F(LabelSearchScreenTest, AFailedSearchOfTheBoxResolutionReachesTheErrorDialog) {
    openScreen();
    const std::string box = scratch().scalar(
        R"(
            select numero_caixa from quila_pcp.lote_entrada where expedido = 0 and cancelado = 0
            and coalesce(bloqueado, 0) = 0 order by id_lote_entrada limit 1)");
    QTest::mouseClick(control<QCheckBox>("ckbEtiqueta"), Qt::LeftButton);
    // The box is found, then the label search it runs fails on the server.
    scratch().exec("alter table quila_pec.destino_abate rename to destino_abate_fora");
    type(control<QLineEdit>("edtEtiqueta"), QString::fromStdString(box));

    // The exception reaches the error handler installed in SetUp, which appends its text to
    // failures_.
    ASSERT_EQ(failures_.size(), 1);
    EXPECT_TRUE(failures_.front().contains(QStringLiteral("destino_abate")))
        << failures_.front().toStdString();
    // Cleared so that TearDown's check for leftover failures passes.
    failures_.clear();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
    EXPECT_FALSE(labelTab().executandoOnExit());
}

TEST_F(LabelSearchScreenTest, PalletCodeListsThePalletAndLeavesItsFilterEmpty) {
    openScreen();
    const std::string pallet = scratch().scalar(
        R"(
        select le.id_pallet from quila_pcp.lote_entrada le where le.id_pallet is not null and le.expedido = 0
        and le.cancelado = 0 and coalesce(le.bloqueado, 0) = 0 order by le.id_lote_entrada limit 1)");
    QTest::mouseClick(control<QCheckBox>("ckbEtiqueta"), Qt::LeftButton);
    // A "P" prefix before the id makes the text a pallet code.
    control<QLineEdit>("edtEtiqueta")->setText(QStringLiteral("P") + QString::fromStdString(pallet));
    search();
    // The first unshipped, uncancelled label of the pallet. Expected rows share its warehouse and
    // product sequence and are active and unlocked.
    const std::string first =
        "(select le.* from quila_pcp.lote_entrada le where le.id_pallet = " + pallet +
        " and le.expedido = 0 and le.cancelado = 0 order by le.id_lote_entrada limit 1) f";
    EXPECT_EQ(shownLabels(),
              idsOf("select le.id_lote_entrada from quila_pcp.lote_entrada le, " + first +
                    " where le.id_pallet = " + pallet +
                    R"( and le.codigo_almoxarifado = f.codigo_almoxarifado and le.sequencial_produto =
                f.sequencial_produto and le.expedido = 0 and le.cancelado = 0 and coalesce(le.bloqueado, 0) = 0
                and not exists (select 1 from quila_pec.pesagem_desossa pd where pd.id_lote_entrada =
                le.id_lote_entrada))"));
    EXPECT_FALSE(shownLabels().empty());
    // After listing, the pallet filter and the label text are left empty.
    EXPECT_EQ(control<ui::NumericEdit>("edtPallet")->value(), 0);
    EXPECT_EQ(control<QLabel>("txtPallet")->text(), QStringLiteral("<Todas>"));
    EXPECT_TRUE(control<QLineEdit>("edtEtiqueta")->text().isEmpty());
}

TEST_F(LabelSearchScreenTest, OriginValuesMustBelongToTheReceptionOrder) {
    openScreen();
    chooseWarehouse101();
    // Lowest reception order id, plus a document that never appears in that order.
    const std::string order =
        scratch().scalar("select min(id_recepcao_produto) from quila_pcp.recepcao_item_rastreado");
    const std::string foreign = scratch().scalar(
        R"(
        select documento from quila_pcp.recepcao_item_rastreado where documento not in (select documento from
        quila_pcp.recepcao_item_rastreado where id_recepcao_produto = )" +
        order + ") limit 1");
    control<ui::NumericEdit>("edtOrdemRecebimento")->setText(QString::fromStdString(order));
    control<QLineEdit>("edtDocumento")->setText(QString::fromStdString(foreign));
    // The expected text is filled in with arg, both values being plain codes.
    messages_->expectWarning(
        QStringLiteral("Atenção! O Documento Origem \"%1\" não pertence a Ordem de Recebimento \"%2\"!")
            .arg(QString::fromStdString(foreign), QString::fromStdString(order)));
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
    // What was typed is shown as typed, placeholders of the message's own included.
    control<QLineEdit>("edtDocumento")->setText(QStringLiteral("NF %1"));
    messages_->expectWarning(
        QStringLiteral("Atenção! O Documento Origem \"NF %1\" não pertence a Ordem de Recebimento \"") +
        QString::fromStdString(order) + QStringLiteral("\"!"));
    search();

    // A document of that order passes and narrows the search.
    const std::string own = scratch().scalar(
        "select documento from quila_pcp.recepcao_item_rastreado where id_recepcao_produto = " + order +
        " limit 1");
    control<QLineEdit>("edtDocumento")->setText(QString::fromStdString(own));
    // Situation "all" and without the active-only condition, so only the order and document narrow
    // the list.
    control<QButtonGroup>("RdG_Situacao")->button(2)->setChecked(true);
    control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(1)->setChecked(true);
    search();
    EXPECT_TRUE(control<Query>("Q_LoteEntrada")->active());
    EXPECT_EQ(shownLabels(), idsOf(kWarehouse101 + " and le.id_recepcao_origem = " + order +
                                   R"( and le.id_rastreio_origem in (select id_recepcao_item_rastreado
                                                 from quila_pcp.recepcao_item_rastreado where documento = ')" +
                                   own + "')"));
}

TEST_F(LabelSearchScreenTest, UnfilteredSearchAsksFirst) {
    openScreen();
    // Setting both to -1 leaves the search with no filter, which triggers the confirmation.
    control<ui::NumericEdit>("edtEmpresa")->setText(QStringLiteral("-1"));
    control<ui::NumericEdit>("edtAlmoxarifado")->setText(QStringLiteral("-1"));
    const QString question = QStringLiteral(
        "ATENÇÃO! Não foi utilizado nenhum filtro de consulta, isto poderá deixar a consulta lenta. Deseja "
        "prosseguir?");
    // The question is answered no, so no search runs.
    messages_->expectConfirm(question, false);
    search();
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
}

TEST_F(LabelSearchScreenTest, ToolBarFollowsTheCurrentRow) {
    scratch().exec("update quila_ven.parametros set ativa_bloqueio_devolucao = 0");
    openScreen();
    chooseWarehouse101();
    control<QButtonGroup>("RdG_Situacao")->button(2)->setChecked(true);
    search();
    Query& q = *control<Query>("Q_LoteEntrada");
    // At least two rows are needed for moving between rows to mean anything.
    ASSERT_GT(q.recordCount(), 1);
    EXPECT_TRUE(control<QToolButton>("B_ConsultaEtiqueta")->isEnabled());
    const int situacao = q.fieldIndex(QStringLiteral("SITUACAO_BLOQUEIO"));
    bool sawLocked = false;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.moveTo(r);
        // "Todos": both commands stay enabled, details only on a locked row.
        EXPECT_TRUE(control<QToolButton>("B_Bloquear")->isEnabled());
        EXPECT_TRUE(control<QToolButton>("B_Desbloquear")->isEnabled());
        // SITUACAO_BLOQUEIO equal to 1 marks a locked row, the only kind with block details
        // enabled.
        const bool rowLocked = q.value(r, situacao).toInt64() == 1;
        sawLocked |= rowLocked;
        EXPECT_EQ(control<QToolButton>("Spb_DetalhesBloqueio")->isEnabled(), rowLocked);
    }
    // Ensures the detail button was seen enabled at least once.
    EXPECT_TRUE(sawLocked);
    // With no open result, all three row commands are disabled.
    q.close();
    EXPECT_FALSE(control<QToolButton>("B_Bloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_Desbloquear")->isEnabled());
    EXPECT_FALSE(control<QToolButton>("B_ConsultaEtiqueta")->isEnabled());
}

}  // namespace
}  // namespace qe::test
