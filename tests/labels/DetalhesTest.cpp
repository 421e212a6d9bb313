#include "InquiryFixture.h"

#include "ui/grid/CellText.h"

#include <QEnterEvent>
#include <QRegularExpression>

namespace qe::test {
namespace {

using DetalhesTest = InquiryFixture;

// The rows a view's query holds, as the grid shows them: "column|column|...".
QStringList rowsOf(QWidget* view, const char* queryName) {
    Query* q = view->findChild<Query*>(QString::fromLatin1(queryName));
    QStringList rows;
    for (int row = 0; q && row < q->recordCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < q->fieldCount(); ++column) {
            cells << ui::cellText(*q, row, column, q->displayFormat(column));
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// Runs a command that opens a view modally; returns the view's rows and closes it with Esc.
QStringList viewRows(const std::function<void()>& command, const QString& view, const char* queryName) {
    ModalDriver driver;
    QStringList rows;
    driver.queue(
        [&](QWidget* window) {
            rows = rowsOf(window, queryName);
            QTest::keyClick(window, Qt::Key_Escape);
        },
        view);
    command();
    EXPECT_TRUE(driver.ran());
    return rows;
}

TEST_F(DetalhesTest, TraceabilityOfEachKind) {
    struct Case {
        const char* box;
        QStringList rows;
    };
    const QString fornecedor =
        "01/10/2026|9000000001|7001 - Frigorífico Independência Ltda - SIF: 1050|87,500";
    const Case cases[] = {
        // Boneless: its own order weighed a received quarter and two of the plant's own.
        {"9900000009", {fornecedor, "03/10/2026|5|Fazenda Sete Lagoas - Poconé/MT|278,100"}},
        // Bone-in: its own quarter, weighed at deboning.
        {"9900000001", {fornecedor, "03/10/2026|5|Fazenda Sete Lagoas - Poconé/MT|94,800"}},
        // Offal: the lots slaughtered for the order's company on the order's day.
        {"9900000010", {fornecedor, "05/10/2026|7|Fazenda Boa Esperança - Campo Grande/MS|12,000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        open(c.box);
        EXPECT_EQ(viewRows([&] { screen->B_DetalhesEtiqueta->click(); }, "TF_ConsultaEtiquetaDetalhe",
                           "Q_LoteEntradaDetalhe"),
                  c.rows);
    }
}

TEST_F(DetalhesTest, BonelessWithoutItsOwnChainListsEveryBoxPrintedThatDay) {
    // A boneless box of an order nothing was weighed into, printed on the slaughter day of box 9's
    // order, and a second box of box 9's order printed that day.
    exec(
        "insert into quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, "
        "id_linha_producao) values (9000000002, 1, 'Sem pesagem', timestamp '2026-10-03', 1); "
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta) values "
        "(9000000302, '9900000098', 1, 102, 9000000002, 10, timestamp '2026-10-05', timestamp '2026-10-05', "
        "timestamp '2026-10-05 08:00'); "
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta, data_impressa) "
        "select 9000000303, '9900000097', sequencial_produto, codigo_almoxarifado, id_tabela_pcp, peso, "
        "data_abate, data_producao, data_etiqueta, data_impressa from quila_pcp.lote_entrada "
        "where numero_caixa = '9900000009'");
    // An offal box printed that day, of an order that weighed 50 kg of lot 5: not boneless, so the
    // lot's kilos in it are no source of box 98.
    exec(
        "insert into quila_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, descricao, data_programacao, "
        "id_linha_producao) values (9000000003, 1, 'Miúdos', timestamp '2026-10-05', 1); "
        "insert into quila_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, descricao, data) values "
        "(9000000003, 9000000003, 'Miúdos', timestamp '2026-10-05'); "
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, id_tabela_pcp, peso, data_abate, data_producao, data_etiqueta, data_impressa) "
        "values "
        "(9000000304, '9900000096', 7, 102, 9000000003, 50, timestamp '2026-10-03', timestamp '2026-10-05', "
        "timestamp '2026-10-05 08:00', null), "
        "(9000000305, '9900000095', 9, 102, 9000000003, 12, null, timestamp '2026-10-05', "
        "timestamp '2026-10-05 08:00', timestamp '2026-10-05'); "
        "insert into quila_pcp.quarteio (id_quarteio, id_lote_entrada, id_tabela_pcp, id_registro_abate, "
        "banda, "
        "peso) values (9000000304, 9000000304, 9000000003, 100401, 1, 50); "
        "insert into quila_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, id_ordem_producao, "
        "peso, "
        "data_movimento) values (9000000304, 9000000304, 9000000003, 50, timestamp '2026-10-05')");
    open("9900000098");
    const QStringList rows = viewRows([&] { screen->B_DetalhesEtiqueta->click(); },
                                      "TF_ConsultaEtiquetaDetalhe", "Q_LoteEntradaDetalhe");
    // Lot 5 went into the boxes of box 9's order printed that day; the other boxes of that day add
    // theirs. Its weight is what that order weighed of it (as box 9 shows), however many boxes the
    // order printed, and nothing of the offal box's order.
    const QRegularExpression lot5(QStringLiteral("^03/10/2026\\|5\\|Fazenda Sete Lagoas - Poconé/MT\\|"));
    const QStringList lot5Rows = rows.filter(lot5);
    ASSERT_EQ(lot5Rows.size(), 1) << rows.join('\n').toStdString();
    EXPECT_TRUE(lot5Rows.front().endsWith("|278,100")) << lot5Rows.front().toStdString();
}

TEST_F(DetalhesTest, NoTraceabilityWarnsAndDetalhesIsOffWithoutALabel) {
    exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, peso, data_etiqueta) values (9000000301, '9900000099', 1, 102, 10, "
        "timestamp '2026-10-05 08:00')");
    open("9900000099");
    messages.expectWarning("Etiqueta informada não possui detalhes!");
    screen->B_DetalhesEtiqueta->click();
    messages.verify();

    // Without a label the command does nothing, even when called.
    screen->edtCodBar->setText("0");
    pressF9();
    ASSERT_FALSE(screen->B_DetalhesEtiqueta->isEnabled());
    screen->B_DetalhesEtiquetaClick();
}

TEST_F(DetalhesTest, AddressingFallsBackToTheBoxAddressAndTheAddressColdRoom) {
    open("9900000001");
    const auto rows =
        viewRows([&] { screen->lblEnderecoClick(); }, "TF_ConsultaEtiquetaEnderecamento", "Q_Enderecamento");
    EXPECT_EQ(rows,
              (QStringList{
                  "05/10/2026 06:30:00|05/10/2026 18:00:00|Túnel de Congelamento 02|Rua Z - Posição "
                  "05|ANTONIO.MOURA",
                  // no address: the box's own
                  "05/10/2026 18:00:00|08/10/2026 07:00:00|Câmara Fria 03|Rua Z - Posição 02|ANTONIO.MOURA",
                  // no cold room: the address's
                  "08/10/2026 07:00:00|20/10/2026 10:00:00|Câmara Fria 03|Rua Z - Posição 03|JOSE.LIMA",
                  "20/10/2026 10:00:00||Câmara Fria 03|Rua Z - Posição 02|JOSE.LIMA",
              }));

    // Hover: hand pointer, bold and underlined; leaving: underlined only.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(screen->lblEndereco, &enter);
    EXPECT_EQ(screen->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(screen->lblEndereco->font().bold());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(screen->lblEndereco, &leave);
    EXPECT_EQ(screen->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(screen->lblEndereco->font().bold());
    EXPECT_TRUE(screen->lblEndereco->font().underline());
}

TEST_F(DetalhesTest, NoPlacementAlertsAndAnEmptyAddressLineDoesNothing) {
    open("9900000002");
    ModalDriver driver;
    answerAlert(driver, "Etiqueta sem Histórico de Endereçamento!");
    QTest::mouseClick(screen->lblEndereco, Qt::LeftButton);
    EXPECT_TRUE(driver.ran());

    exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, peso, data_etiqueta) values (9000000301, '9900000099', 1, 102, 10, "
        "timestamp '2026-10-05 08:00')");
    open("9900000099");
    ASSERT_TRUE(screen->lblEndereco->text().isEmpty());
    const int plays = sound.plays;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(screen->lblEndereco, &enter);
    EXPECT_EQ(screen->cursor().shape(), Qt::ArrowCursor);
    screen->lblEnderecoClick();
    EXPECT_EQ(sound.plays, plays);
}

}  // namespace
}  // namespace qe::test
