/*
 * Checks the operation history that the label inquiry screen builds for a box, reading it through
 * the OperacoesModel roles. A table of expected operations covers one entry per kind of event on
 * the demo's inquiry boxes, and each entry is found with findRow and compared field by field.
 * Other tests check the order and numbering (newest first, with the sequence counting down from
 * the row count), the status text and panel colour taken from the newest operation, the collapse
 * of identical rows, an undated row heading the list, and a lookup that finds nothing keeping the
 * previous history. Every box is opened through InquiryFixture::open, which waits for the history
 * fetch to end before the model is read.
 */
#include "InquiryFixture.h"

#include "labels/OperacoesModel.h"

#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <array>

namespace qe::test {
namespace {

using labels::OperacoesModel;
using HistoricoTest = InquiryFixture;

// Expected view of one history row: the box it belongs to, and the operation and date as the model
// shows them. It also holds the six text lines, where an empty string means a blank line and each
// line is compared after trimming, plus the status text, the CorRole value as an integer and the
// weight text.
struct Operation {
    const char* box;
    const char* operacao;
    const char* data;
    std::array<const char*, 6> linhas;
    const char* status;
    int cor;
    const char* peso;
};

// Lines shared by several entries: the consumption and production rows of box 9900000001 show the
// same order, line, description and family.
const char* const kAlmox102 = "Almoxarifado: 102 - Expedição";
const char* const kOp = "O.P.: 9000000001";
const char* const kLinha = "Linha de Produção: 1 - Desossa 1";
const char* const kDescricao = "Descrição: Programação 05/10/2026 - Desossa Consulta";
const char* const kFamilia = "Família: 1 - Cortes Nobres";

// Every kind of operation, on the demo's inquiry boxes.
const Operation kOperations[] = {
    {"9900000001",
     "Estorno Produção",
     "04/10/2026 06:10:00",
     {"Usuário: LUCIANA.PRADO", "Motivo: 1 - Etiqueta impressa em duplicidade", kAlmox102, "",
      "OP: 9000000001 - Programação 05/10/2026 - Desossa Consulta", ""},
     "Estornada",
     1,
     "95.10 Kg"},
    {"9900000001",
     "Produção Bloqueada",
     "10/10/2026 12:00:00",
     {"", "", "Usuário: MARIA.SOUZA", "", "Setor Responsável: 10 - Garantia da Qualidade",
      "Motivo Bloqueio: 3 - Análise microbiológica pendente"},
     "Bloqueada",
     1,
     "95.40 Kg"},
    {"9900000001",
     "Produção Desbloqueada",
     "10/10/2026 13:00:00",
     {"", "", "Usuário: ANA.RIBEIRO", "", "Setor Responsável: 10 - Garantia da Qualidade",
      "Motivo Desbloqueio: 11 - Produto conforme após análise"},
     "Desbloqueada",
     0,
     "95.40 Kg"},
    {"9900000001",
     "Expedição",
     "03/11/2026 10:15:00",
     {"Pedido Nro: 9000000001", "Categoria: 2 - Venda Exportação",
      "Cliente: 2 - Atacadão Central de Carnes S.A.", "", "Usuário: CARLOS.MENDES", ""},
     "Expedida",
     0,
     "95.40 Kg"},
    {"9900000001",
     "Faturamento",
     "03/11/2026 17:20:00",
     {"Nota Fiscal: NFE - 99001 - Série: 1", "Categoria: 2 - Venda Exportação",
      "Cliente: 2 - Atacadão Central de Carnes S.A.", "Pedido Nro: 9000000001", "", ""},
     "Vendida",
     2,
     "95.40 Kg"},
    {"9900000001",
     "Cancelada em Inventário",
     "30/11/2026 18:00:00",
     {"Nro Inventário: 9000000001", kAlmox102, "", "", "", ""},
     "Cancelada",
     1,
     "95.40 Kg"},
    {"9900000001",
     "Consumo em O.P.",
     "06/10/2026 11:00:00",
     {kOp, kLinha, kDescricao, kFamilia, "Usuário: MARCOS.TEIXEIRA",
      "Data Movimentação: 06/10/2026 11:00:00"},
     "Consumida Produção",
     2,
     "94.80 Kg"},
    {"9900000001",
     "Desclassificação Quartos",
     "04/10/2026",
     {"Motivo - Hematoma", "Motivo - Abscesso", "Motivo - Acabamento de gordura", "", "", ""},
     "Quarto Desclassificado",
     2,
     "95.40 Kg"},
    {"9900000001",
     "Produção",
     "05/10/2026 06:01:00",
     {kOp, kLinha, kDescricao, kFamilia, "", ""},
     "Produzida",
     0,
     "95.40 Kg"},
    {"9900000001",
     "Reclassificação",
     "20/11/2026 17:30:00",
     {"Transformação Loja: 9000000001", "Almoxarifado Destino: 101 - Produto Acabado Congelado",
      "Produto Destino: 1056 - Quarto Dianteiro Bovino", "", "Quantidade de Peças: 2", ""},
     "Reclassificado",
     0,
     "95.40 Kg"},
    {"9900000002",
     "Recepção",
     "05/10/2026 06:02:00",
     {"Nota Fiscal: NFE - 99101 - Série: 1", "Categoria: 1 - Compra de Matéria-Prima",
      "Fornecedor: 7001 - Frigorífico Independência Ltda", "Recepção Nro: 9000000001", "", ""},
     "Recepcionada",
     0,
     "14.00 Kg"},
    {"9900000003",
     "Recepção",
     "05/10/2026 06:03:00",
     {"Nota Fiscal:", "Categoria:", "Fornecedor: 7002 - Mercosul Carnes S.A.", "Recepção Nro: 9000000002", "",
      ""},
     "Recepcionada",
     0,
     "15.00 Kg"},
    {"9900000004",
     "Recepção - NFe Cancelada",
     "05/10/2026 06:04:00",
     {"Nota Fiscal: 99002 Série: 3", "Categoria: 1 - Venda Mercado Interno",
      "Cliente: 7003 - Frigorífico Sul Mato-Grossense Ltda", "Recepção Nro: 9000000003",
      "Data Cancelamento: 18/10/2026 14:45:00", ""},
     "Recepcionada",
     0,
     "16.00 Kg"},
    {"9900000005",
     "Devolução",
     "05/10/2026 06:05:00",
     {"Nota Fiscal: NFD - 99201 - Série: 2", "Categoria: 2 - Devolução de Venda",
      "Cliente: 4 - Distribuidora Norte Alimentos Ltda", "B.O.: 9000000001", "", ""},
     "Devolvida",
     0,
     "17.00 Kg"},
    {"9900000006",
     "Requisição",
     "12/11/2026 14:00:00",
     {"Nro Requisição: 9000000001", "Usuário: PAULO.ROCHA", "", "", "", ""},
     "Requisitada",
     2,
     "18.00 Kg"},
    {"9900000007",
     "Excluída - Devolução Física",
     "11/11/2026 10:00:00",
     {"Usuário: LUCIANA.PRADO", kAlmox102, "B.O.: 9000000001",
      "Cliente: 4-Distribuidora Norte Alimentos Ltda", "", ""},
     "Excluída",
     1,
     "14.60 Kg"},
    {"9900000008",
     "Excluída - Recepção de Produtos",
     "04/10/2026 15:00:00",
     {"Usuário: LUCIANA.PRADO", kAlmox102, "Recepção Nro.: 9000000002",
      "Fornecedor: 8002-Mercosul Carnes S.A.", "", ""},
     "Excluída",
     1,
     "21.50 Kg"},
};

// Row of the history with this operation and date; -1 when absent (every other row also checked
// not to repeat it).
int findRow(const OperacoesModel& model, const QString& operacao, const QString& data) {
    // Starting at -1 means an operation that is not there returns -1, and callers stop on it with
    // ASSERT_GE.
    int found = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(OperacoesModel::OperacaoRole).toString() == operacao &&
            index.data(OperacoesModel::DataRole).toString() == data) {
            // A second match fails the test but the scan goes on, so the row returned is the last
            // match.
            EXPECT_EQ(found, -1) << "repeated: " << operacao.toStdString();
            found = row;
        }
    }
    return found;
}

TEST_F(HistoricoTest, EveryKindWithItsTextsStatusAndColour) {
    QString openBox;
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(std::string(op.box) + " " + op.operacao);
        // Entries of one box sit next to each other in the table, so the screen is reopened only
        // when the box changes.
        if (openBox != op.box) {
            openBox = op.box;
            open(openBox);
        }
        // The model is taken again on each pass because open replaces the screen, and with it the
        // model.
        const OperacoesModel& model = *screen->operacoes;
        const int row = findRow(model, QString::fromUtf8(op.operacao), QString::fromUtf8(op.data));
        ASSERT_GE(row, 0);
        const QModelIndex index = model.index(row);
        // The six lines are read as consecutive roles from Linha1Role. Trimming drops any padding
        // the model adds, so a blank line compares equal to "".
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(index.data(OperacoesModel::Linha1Role + n).toString().trimmed(),
                      QString::fromUtf8(op.linhas[n]))
                << "line " << n + 1;
        }
        EXPECT_EQ(index.data(OperacoesModel::StatusRole).toString(), QString::fromUtf8(op.status));
        EXPECT_EQ(index.data(OperacoesModel::CorRole).toInt(), op.cor);
        EXPECT_EQ(index.data(OperacoesModel::PesoRole).toString(), QString::fromUtf8(op.peso));
    }
}

TEST_F(HistoricoTest, NewestFirstNumberedOldestFirstAndStatusByTheNewest) {
    struct Case {
        const char* box;
        const char* status;
        QColor colour;
    };
    // Each case pairs a box with the status of its newest operation and the panel colour. For
    // example, the newest row of 9900000001 is "Cancelada em Inventário", which gives "Cancelada"
    // in red.
    for (const Case& c :
         {Case{"9900000001", "Cancelada", kVermelho}, Case{"9900000002", "Recepcionada", kVerde},
          Case{"9900000006", "Requisitada", kCinza}, Case{"9900000007", "Excluída", kVermelho}}) {
        SCOPED_TRACE(c.box);
        open(c.box);
        const OperacoesModel& model = *screen->operacoes;
        ASSERT_GT(model.rowCount(), 0);
        // The sequence counts down. With 108 rows, row 0 shows "108" and the last row shows "1",
        // so the oldest operation is number 1.
        for (int row = 0; row < model.rowCount(); ++row) {
            EXPECT_EQ(model.index(row).data(OperacoesModel::SequenciaRole).toString(),
                      QString::number(model.rowCount() - row));
        }
        EXPECT_EQ(screen->txtStatus->text(), c.status);
        EXPECT_EQ(statusColour(), c.colour);
    }
    // The long history: 50 lock cycles and eight other operations, oldest the disqualification.
    open("9900000001");
    const OperacoesModel& model = *screen->operacoes;
    // 108 = 50 lock cycles × 2 rows (lock and unlock) + 8 other operations, matching the ten table
    // entries of this box less its one lock/unlock pair.
    EXPECT_EQ(model.rowCount(), 108);
    EXPECT_EQ(model.index(model.rowCount() - 1).data(OperacoesModel::OperacaoRole),
              "Desclassificação Quartos");
    EXPECT_EQ(model.index(0).data(OperacoesModel::OperacaoRole), "Cancelada em Inventário");
    // Its panels fit the list beside the scroll bar, at any width of the window: the right border of
    // the newest panel is in sight.
    for (const QSize size : {QSize(1366, 740), QSize(900, 600)}) {
        screen->resize(size);
        // The wait lets the resize and relayout take effect before the viewport is grabbed.
        QTest::qWait(50);
        const QListView* list = screen->ctrlgrdOperacao;
        const QImage image = list->viewport()->grab().toImage();
        // 40 px below the top of row 0 falls inside the panel's body rather than its header edge,
        // where a side border can be seen.
        const int y = list->visualRect(model.index(0)).top() + 40;  // the panel's body
        bool border = false;
        // The grey (174,174,174) border must show in the last six pixel columns. A panel wider
        // than the viewport would have it clipped, and a horizontal scroll bar would appear.
        for (int x = image.width() - 6; x < image.width(); ++x) {
            border = border || image.pixelColor(x, y) == QColor(174, 174, 174);
        }
        EXPECT_TRUE(border) << size.width();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

TEST_F(HistoricoTest, UndatedOperationHeadsTheListAndIdenticalRowsCollapse) {
    // Two identical unlock rows, and a requisition without a date.
    exec(
        "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
        "id_motivo_bloqueio, bloqueado, data_operacao, usuario) select 9000000006, 2, 7, 0, "
        "timestamp '2026-10-07 08:00', 'ANA.RIBEIRO' from generate_series(1, 2)");
    // With its date cleared, the requisition has no time to sort by.
    exec(
        "update quila_ven.requisicao_produto set data_movimento = null where id_requisicao_produto = "
        "9000000001");
    open("9900000006");
    const OperacoesModel& model = *screen->operacoes;
    // Three rows, not four: the two identical unlock rows inserted above collapse into one, and
    // the box's production and requisition rows remain.
    ASSERT_EQ(model.rowCount(), 3);
    // The undated requisition heads the list with an empty date and the highest sequence. The
    // status and grey colour still come from it, so it counts as the newest.
    EXPECT_EQ(model.index(0).data(OperacoesModel::OperacaoRole), "Requisição");
    EXPECT_EQ(model.index(0).data(OperacoesModel::SequenciaRole), "3");
    EXPECT_EQ(model.index(0).data(OperacoesModel::DataRole), "");
    EXPECT_EQ(model.index(1).data(OperacoesModel::OperacaoRole), "Produção Desbloqueada");
    EXPECT_EQ(model.index(2).data(OperacoesModel::OperacaoRole), "Produção");
    EXPECT_EQ(screen->txtStatus->text(), "Requisitada");
    EXPECT_EQ(statusColour(), kCinza);
}

TEST_F(HistoricoTest, AReceptionWhoseEnteredInvoiceHasNoCategoryStillShows) {
    // Clears the category on the entered invoice that reception 9000000001 points to, matched by
    // invoice number and series.
    exec(
        "update quila_mat.nota_entrada ne set id_categoria_nota_entrada = null from "
        "quila_ven.recepcao_produto r "
        "where r.id_recepcao_produto = 9000000001 and ne.nota_entrada = r.numero_nota_entrada "
        "and ne.serie = r.serie");
    open("9900000002");
    const OperacoesModel& model = *screen->operacoes;
    const int row = findRow(model, QStringLiteral("Recepção"), QStringLiteral("05/10/2026 06:02:00"));
    ASSERT_GE(row, 0);
    const QModelIndex index = model.index(row);
    // The invoice line keeps its text. Only the category line becomes a bare "Categoria:", and the
    // row is still listed as received.
    EXPECT_EQ(index.data(OperacoesModel::Linha1Role).toString(), "Nota Fiscal: NFE - 99101 - Série: 1");
    EXPECT_EQ(index.data(OperacoesModel::Linha1Role + 1).toString().trimmed(), "Categoria:");
    EXPECT_EQ(index.data(OperacoesModel::StatusRole).toString(), "Recepcionada");
}

TEST_F(HistoricoTest, NoHistoryIsGreenAndALookupThatFindsNothingKeepsTheHistory) {
    // A screen built without any lookup shows the grey panel, unlike a box found with no history,
    // which shows green below.
    EXPECT_EQ(labels::TF_ConsultaEtiqueta(db()).pnlStatus->palette().color(QPalette::Window), kCinza);

    exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, peso, data_etiqueta) values (9000000301, '9900000099', 1, 102, 10, "
        "timestamp '2026-10-05 08:00')");
    // A box with no operations gives an empty model and an empty status, but a green panel.
    open("9900000099");
    EXPECT_EQ(screen->operacoes->rowCount(), 0);
    EXPECT_EQ(screen->txtStatus->text(), "");
    EXPECT_EQ(statusColour(), kVerde);

    open("9900000001");
    ASSERT_EQ(screen->operacoes->rowCount(), 108);
    // An unknown code looked up with F9 clears the details and disables the details command. The
    // history, status and colour of the box shown before stay as they were.
    screen->edtCodBar->setText("9999999999");
    pressF9();
    EXPECT_FALSE(screen->B_DetalhesEtiqueta->isEnabled());
    EXPECT_EQ(detail("txtProduto"), "");
    EXPECT_EQ(screen->operacoes->rowCount(), 108);
    EXPECT_EQ(screen->txtStatus->text(), "Cancelada");
    EXPECT_EQ(statusColour(), kVermelho);
}

}  // namespace
}  // namespace qe::test
