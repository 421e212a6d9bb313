#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/PdfText.h"
#include "recall/RecallPack.h"
#include "recall/TF_Rastreabilidade.h"
#include "spreadsheet/WorkbookReadBack.h"
#include "support/LockFixtures.h"
#include "support/ScratchDatabase.h"
#include "support/ui/DesktopDouble.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/DateFormat.h"
#include "ui/grid/CellText.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace qe::test {
namespace {

// The rows of a query as the grid shows them: "column|column|...".
QStringList rowsOf(const Query& q, const QStringList& fields) {
    QStringList rows;
    for (int row = 0; row < q.recordCount(); ++row) {
        QStringList cells;
        for (const QString& field : fields) {
            const int c = q.fieldIndex(field);
            cells << ui::cellText(q, row, c, q.displayFormat(c));
        }
        rows << cells.join(u'|');
    }
    return rows;
}

const QStringList kCaixa = {"NUMERO_CAIXA",       "PESO",    "SITUACAO", "LIGACAO",    "ORIGENS",
                            "DOCUMENTO_BLOQUEIO", "CLIENTE", "PEDIDO",   "NOTA_FISCAL"};

// The small world of fixture.sql, with the document that holds box 7700000011 (B1) and another that
// holds quarter 7700000005 (Q5). Their keys are far from every other figure of the pack, so that a
// key shown anywhere is caught.
class RecallPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDatabase>();
        std::ifstream file(std::string(qgetenv("QE_SOURCE_DIR").constData()) + "/tests/recall/fixture.sql");
        std::stringstream sql;
        sql << file.rdbuf();
        scratch_->exec(sql.str());
        scratch_->exec("select setval('quila_pcp.sq_bloqueio_lote_entrada', 987650000)");
        LockFixtures locks(*scratch_);
        documento_ = locks.lock({7000000011}, {.numero = "RECALL-1", .data = "2030-01-12 08:00:00"});
        outro_ = locks.lock({7000000005}, {.numero = "RECALL-2", .data = "2030-01-12 08:00:00"});
        conn_ = scratch_->connect();
        db_.adopt(conn_);
    }
    void TearDown() override {
        messages.verify();
        db_.release();
        PQfinish(conn_);
        scratch_.reset();
    }

    // Opens the window on the document (or on the given boxes) and runs check inside it.
    void openPack(const std::function<void(recall::TF_Rastreabilidade&)>& check,
                  const QList<qint64>& caixas = {}) {
        recall::TF_Rastreabilidade window(db_);
        ModalDriver driver;
        driver.queue(
            [&](QWidget* w) {
                check(*static_cast<recall::TF_Rastreabilidade*>(w));
                if (w->isVisible())
                    static_cast<QDialog*>(w)->reject();
            },
            QStringLiteral("TF_Rastreabilidade"));
        if (caixas.isEmpty())
            window.exibirDocumento(documento_);
        else
            window.exibirCaixas(caixas, QStringLiteral("Etiquetas selecionadas (1)"));
        EXPECT_TRUE(driver.ran());
    }

    QString documento() const { return QString::number(documento_); }
    QString outro() const { return QString::number(outro_); }

    ScriptedMessages messages;
    std::unique_ptr<ScratchDatabase> scratch_;
    PGconn* conn_ = nullptr;
    Database db_;
    long long documento_ = 0;
    long long outro_ = 0;
};

TEST_F(RecallPackTest, EveryPartOfADocumentsPackAsComputedByHand) {
    openPack([&](recall::TF_Rastreabilidade& w) {
        const recall::RecallPack& p = w.pacote();
        EXPECT_EQ(rowsOf(p.Q_Caixas(), kCaixa),
                  QStringList{"7700000011|20,000|Bloqueada|Selecionada|Abate 10/01/2030 - Lote 1; Recepção "
                              "7001|RECALL-1|||"});
        EXPECT_EQ(rowsOf(p.Q_Origens(), {"TIPO", "ORIGEM", "PROCEDENCIA", "CAIXAS", "PESO"}),
                  (QStringList{"Recepção|Recepção 7001|97001 - Frigorífico Teste - SIF: 9999|1|30,000",
                               "Abate|Abate 10/01/2030 - Lote 1|Fazenda Teste - Cuiabá/MT|1|50,000"}));
        // Lot 2's quarter 7700000004 is no part of it; B2 and the reversed B3 come through the deboning
        // order, N through the boxes printed on its slaughter day; the reversed R2 with its reception.
        EXPECT_EQ(rowsOf(p.Q_MesmaOrigem(), kCaixa),
                  (QStringList{
                      "7700000001|60,000|Em estoque|Direta|Abate 10/01/2030 - Lote 1||||",
                      "7700000002|55,000|Expedida|Direta|Abate 10/01/2030 - Lote 1||2 - Atacadão Central de "
                      "Carnes S.A.|7001|77001",
                      "7700000003|50,000|Consumida|Direta|Abate 10/01/2030 - Lote 1||||",
                      "7700000005|40,000|Bloqueada|Direta|Abate 10/01/2030 - Lote 1|RECALL-2|||",
                      "7700000021|10,000|Em estoque|Direta|Abate 10/01/2030 - Lote 1||||",
                      "7700000006|30,000|Consumida|Direta|Recepção 7001||||",
                      "7700000007|2,500|Estornada|Direta|Recepção 7001||||",
                      "7700000013|15,000|Em estoque|Via O.P.|Abate 10/01/2030 - Lote 1||||",
                      "7700000012|25,000|Em estoque|Via O.P.|Abate 10/01/2030 - Lote 1; Recepção 7001||||",
                      "7700000016|18,000|Estornada|Via O.P.|Abate 10/01/2030 - Lote 1; Recepção 7001||||",
                  }));
        EXPECT_EQ(rowsOf(p.Q_Distribuicao(), {"CLIENTE", "PEDIDO", "NOTA_FISCAL", "CAIXAS", "PESO"}),
                  QStringList{"2 - Atacadão Central de Carnes S.A.|7001|77001|1|55,000"});
        // The reversed R2 explains none of the reception's kilos: it stands apart.
        EXPECT_EQ(
            rowsOf(p.Q_Balanco(), {"ORIGEM", "PESO_ENTRADA", "CAIXAS", "PESO_CAIXAS", "PESO_ESTOQUE",
                                   "PESO_BLOQUEADO", "PESO_EXPEDIDO", "PESO_CONSUMIDO", "PESO_OUTROS",
                                   "DIFERENCA", "CAIXAS_ESTORNADAS", "PESO_ESTORNADO"}),
            (QStringList{"Recepção 7001|32,000|1|30,000|0,000|0,000|0,000|30,000|0,000|2,000|1|2,500",
                         "Abate 10/01/2030 - Lote 1|250,000|4|205,000|60,000|40,000|55,000|50,000|0,000|"
                         "45,000|0|0,000"}));
        EXPECT_EQ(w.Lbl_ResumoOrigem->text(), "Documento RECALL-1");
        EXPECT_EQ(w.Lbl_ResumoCaixas->text(), "1 (20,000 kg)");
        EXPECT_EQ(w.Lbl_ResumoMesmaOrigem->text(), "10 caixas (305,500 kg)");
        EXPECT_EQ(w.Lbl_ResumoEstornadas->text(), "2 caixas (20,500 kg)");
        EXPECT_EQ(w.Lbl_ResumoClientes->text(), "1 (55,000 kg expedidos)");
        EXPECT_EQ(w.Lbl_ResumoDiferenca->text(), "47,000 kg");
    });
}

TEST_F(RecallPackTest, TheMarkedLabelsGiveTheSamePackAsTheirDocument) {
    std::vector<QStringList> deDocumento, deSelecao;
    auto collect = [](std::vector<QStringList>& into) {
        return [&into](recall::TF_Rastreabilidade& w) {
            const recall::RecallPack& p = w.pacote();
            for (Query* q :
                 {&p.Q_Caixas(), &p.Q_Origens(), &p.Q_MesmaOrigem(), &p.Q_Distribuicao(), &p.Q_Balanco()}) {
                QStringList fields;
                for (int c = 0; c < q->fieldCount(); ++c)
                    fields << q->fieldName(c);
                into.push_back(rowsOf(*q, fields));
            }
        };
    };
    openPack(collect(deDocumento));
    openPack(collect(deSelecao), {7000000011});
    EXPECT_EQ(deDocumento, deSelecao);
    EXPECT_EQ(deDocumento.size(), 5u);
}

TEST_F(RecallPackTest, ABonelessBoxOfNoOrderTracesThroughTheBoxesPrintedOnItsSlaughterDay) {
    // Like N, but made in no production order: traced among boxes that have orders, it must still
    // count as a box without a chain of its own.
    scratch_->exec(
        "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "codigo_almoxarifado, peso, data_abate, data_producao, data_etiqueta, expedido) values (7000000014, "
        "'7700000014', 4, 102, 12, '2030-01-11', '2030-01-12', '2030-01-12 12:00', 0)");
    openPack([&](recall::TF_Rastreabilidade& w) {
        EXPECT_TRUE(rowsOf(w.pacote().Q_MesmaOrigem(), kCaixa)
                        .contains("7700000014|12,000|Em estoque|Via O.P.|Abate 10/01/2030 - Lote 1||||"));
    });
}

// B1 and B2 come from the same deboning order: the pieces it weighed (Q3 50 kg of lot 1, R1 30 kg of
// the reception) went into both, and weigh once in their origins' kilos.
TEST_F(RecallPackTest, PiecesSharedByTheBoxesWeighOnceInTheirOrigin) {
    openPack(
        [&](recall::TF_Rastreabilidade& w) {
            EXPECT_EQ(rowsOf(w.pacote().Q_Origens(), {"ORIGEM", "CAIXAS", "PESO"}),
                      (QStringList{"Recepção 7001|2|30,000", "Abate 10/01/2030 - Lote 1|2|50,000"}));
        },
        {7000000011, 7000000012});
}

// A cancelled label is neither in stock nor held, whatever its last lock entry says: its kilos leave
// the stock of the balance and it is not handed over to be locked.
TEST_F(RecallPackTest, ACancelledBoxIsNeitherInStockNorHeld) {
    scratch_->exec(
        "update quila_pcp.lote_entrada set cancelado = 1, data_cancelamento = timestamp '2030-01-14 10:00' "
        "where id_lote_entrada in (7000000001, 7000000005)");
    QStringList numeros;
    openPack([&](recall::TF_Rastreabilidade& w) {
        const recall::RecallPack& p = w.pacote();
        const QStringList caixas = rowsOf(p.Q_MesmaOrigem(), kCaixa);
        EXPECT_TRUE(caixas.contains("7700000001|60,000|Cancelada|Direta|Abate 10/01/2030 - Lote 1||||"));
        EXPECT_TRUE(caixas.contains("7700000005|40,000|Cancelada|Direta|Abate 10/01/2030 - Lote 1||||"));
        EXPECT_EQ(
            rowsOf(p.Q_Balanco(), {"ORIGEM", "PESO_ESTOQUE", "PESO_BLOQUEADO", "PESO_OUTROS", "DIFERENCA"})
                .last(),
            "Abate 10/01/2030 - Lote 1|0,000|0,000|100,000|45,000");
        QObject::connect(&w, &recall::TF_Rastreabilidade::bloquearEmEstoque,
                         [&](const QStringList& n) { numeros = n; });
        w.B_BloquearEmEstoque->click();
    });
    EXPECT_EQ(numeros, (QStringList{"7700000021", "7700000013", "7700000012"}));
}

// A shipment, consumption or lock recorded without a date still happened after the box was made.
TEST_F(RecallPackTest, AnUndatedOperationStillDecidesWhereTheBoxIs) {
    scratch_->exec(
        "update quila_ven.item_pedido_lote set data_movimentacao = null where id_item_pedido_lote = 7001; "
        "update quila_pec.pesagem_desossa set data_movimento = null where id_lote_entrada = 7000000003");
    openPack([&](recall::TF_Rastreabilidade& w) {
        const QStringList caixas = rowsOf(w.pacote().Q_MesmaOrigem(), {"NUMERO_CAIXA", "SITUACAO"});
        EXPECT_TRUE(caixas.contains("7700000002|Expedida")) << caixas.join('\n').toStdString();
        EXPECT_TRUE(caixas.contains("7700000003|Consumida")) << caixas.join('\n').toStdString();
    });
}

TEST_F(RecallPackTest, NothingToTraceWarnsWithoutOpening) {
    recall::TF_Rastreabilidade window(db_);
    messages.expectWarning("Nenhuma etiqueta selecionada.");
    window.exibirCaixas({}, QStringLiteral("Etiquetas selecionadas (0)"));
    // A document whose labels were all released holds no box.
    scratch_->exec(
        "update quila_pcp.hist_bloqueio_lote_entrada set bloqueado = 0 where id_bloqueio_lote_entrada = " +
        std::to_string(documento_));
    messages.expectWarning("Documento não possui etiquetas bloqueadas.");
    window.exibirDocumento(documento_);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RecallPackTest, WorkbookHoldsTheSummaryAndASheetPerPartWithNativeCells) {
    QTemporaryDir dir;
    const QString file = dir.filePath("recall");
    messages.expectSaveFile("Exportar pacote de rastreabilidade", file);
    messages.expectInformation("Exportação do pacote concluída.");
    openPack([&](recall::TF_Rastreabilidade& w) { w.B_ExportarPacote->click(); });

    const ReadWorkbook book = readBack(file + ".xlsx");
    QStringList names;
    for (const ReadSheet& sheet : book.sheets)
        names << sheet.name;
    ASSERT_EQ(names, (QStringList{"Resumo", "Caixas", "Origens", "Mesma Origem", "Distribuição",
                                  "Balanço de Massa"}));

    const ReadSheet& resumo = book.sheets[0];
    ASSERT_TRUE(resumo.at(11, 1));
    EXPECT_EQ(resumo.at(11, 0)->value.toString(), "Diferença em aberto (kg)");
    EXPECT_EQ(resumo.at(11, 1)->kind, "number");
    EXPECT_DOUBLE_EQ(resumo.at(11, 1)->value.toDouble(), 47.0);

    // Balance: header, the two origins, the footer of sums.
    const ReadSheet& balanco = book.sheets[5];
    ASSERT_TRUE(balanco.at(2, 10));
    EXPECT_EQ(balanco.at(0, 10)->value.toString(), "Diferença (kg)");
    EXPECT_EQ(balanco.at(2, 0)->value.toString(), "Abate 10/01/2030 - Lote 1");
    EXPECT_EQ(balanco.at(2, 2)->kind, "number");
    EXPECT_DOUBLE_EQ(balanco.at(2, 2)->value.toDouble(), 250.0);
    EXPECT_DOUBLE_EQ(balanco.at(2, 10)->value.toDouble(), 45.0);
    ASSERT_TRUE(balanco.at(3, 10));
    EXPECT_DOUBLE_EQ(balanco.at(3, 10)->value.toDouble(), 47.0);

    // Same-origin boxes: the shipped quarter with its customer as text and its date as a date.
    const ReadSheet& mesma = book.sheets[3];
    ASSERT_TRUE(mesma.at(2, 18));
    EXPECT_EQ(mesma.at(2, 0)->value.toString(), "7700000002");
    EXPECT_EQ(mesma.at(2, 2)->kind, "number");
    EXPECT_EQ(mesma.at(2, 15)->value.toString(), "2 - Atacadão Central de Carnes S.A.");
    EXPECT_EQ(mesma.at(2, 18)->kind, "date");
}

// The rows of a sheet below its header, cells joined as rowsOf does (dates as the reader gives them).
QStringList sheetRows(const ReadSheet& sheet, const QList<int>& columns) {
    QStringList rows;
    for (int row = 1; sheet.at(row, 0); ++row) {
        QStringList cells;
        for (int c : columns)
            cells << (sheet.at(row, c) ? sheet.at(row, c)->value.toVariant().toString() : QString());
        rows << cells.join(u'|');
    }
    return rows;
}

// R2 (received, first generation) and B3 (made in the deboning order) were reversed: listed among the
// boxes of their origins with the reversal's date, user and reason, counted apart in the balance and
// the summary, and read back the same from the workbook.
TEST_F(RecallPackTest, ReversedBoxesAreListedWithTheirReversalAndCountedApart) {
    QTemporaryDir dir;
    const QString file = dir.filePath("recall.xlsx");
    openPack([&](recall::TF_Rastreabilidade& w) {
        const recall::RecallPack& p = w.pacote();
        QStringList estornadas;
        for (const QString& row :
             rowsOf(p.Q_MesmaOrigem(), {"NUMERO_CAIXA", "SITUACAO", "DATA_SITUACAO", "USUARIO_ESTORNO",
                                        "MOTIVO_ESTORNO", "LIGACAO"})) {
            if (row.contains("Estornada"))
                estornadas << row;
        }
        EXPECT_EQ(estornadas,
                  (QStringList{
                      "7700000007|Estornada|09/01/2030 09:30:00|LUCIANA.PRADO|7001 - Peso incorreto|Direta",
                      "7700000016|Estornada|11/01/2030 15:00:00|LUCIANA.PRADO|7001 - Peso incorreto|"
                      "Via O.P."}));
        const recall::RecallPack::Resumo r = p.resumo();
        EXPECT_EQ(r.caixasEstornadas, 2);
        EXPECT_DOUBLE_EQ(r.pesoEstornado, 20.5);
        w.exportarPara(file);
    });

    const ReadWorkbook book = readBack(file);
    ASSERT_EQ(book.sheets.size(), 6);
    const ReadSheet& resumo = book.sheets[0];
    ASSERT_TRUE(resumo.at(8, 1));
    EXPECT_EQ(resumo.at(7, 0)->value.toString(), "Caixas estornadas");
    EXPECT_DOUBLE_EQ(resumo.at(7, 1)->value.toDouble(), 2.0);
    EXPECT_EQ(resumo.at(8, 0)->value.toString(), "Peso estornado (kg)");
    EXPECT_DOUBLE_EQ(resumo.at(8, 1)->value.toDouble(), 20.5);

    // Box, weight, status, its date, user, reason.
    QStringList estornadas;
    for (const QString& row : sheetRows(book.sheets[3], {0, 2, 3, 4, 5, 6})) {
        if (row.contains("Estornada"))
            estornadas << row;
    }
    EXPECT_EQ(
        estornadas,
        (QStringList{"7700000007|2.5|Estornada|2030-01-09T09:30:00.000|LUCIANA.PRADO|7001 - Peso incorreto",
                     "7700000016|18|Estornada|2030-01-11T15:00:00.000|LUCIANA.PRADO|7001 - Peso incorreto"}));

    // Origin, boxes and kilos in boxes, difference, reversed boxes and kilos; the footer sums them.
    EXPECT_EQ(sheetRows(book.sheets[5], {0, 3, 4, 10, 11, 12}),
              (QStringList{"Recepção 7001|1|30|2|1|2.5", "Abate 10/01/2030 - Lote 1|4|205|45|0|0",
                           "2|5|235|47|1|2.5"}));
}

// Reversed boxes are found by the same rules as live ones, whichever way they lead to the origins: offal
// of the lot's day and a boneless box without a chain of its own (like N), besides R2 and B3.
TEST_F(RecallPackTest, ReversedBoxesAreFoundByEveryRuleOfTheOrigins) {
    const struct {
        const char* valores;
        QString linha;
    } casos[] = {
        {"7000000022, '7700000022', 9, 7003, '2030-01-10', '2030-01-10'",
         "7700000022|Estornada|Direta|Abate 10/01/2030 - Lote 1"},
        {"7000000017, '7700000017', 4, 7004, '2030-01-11', '2030-01-12'",
         "7700000017|Estornada|Via O.P.|Abate 10/01/2030 - Lote 1"},
    };
    for (const auto& caso : casos) {
        scratch_->exec(
            std::string("insert into quila_pcp.lote_entrada_estorno (id_lote_entrada, numero_caixa, "
                        "sequencial_produto, id_tabela_pcp, data_abate, data_producao, "
                        "codigo_almoxarifado, peso, data_estorno, usuario_estorno) values (") +
            caso.valores + ", 102, 5, '2030-01-13 10:00', 'LUCIANA.PRADO')");
    }
    openPack([&](recall::TF_Rastreabilidade& w) {
        const QStringList caixas =
            rowsOf(w.pacote().Q_MesmaOrigem(), {"NUMERO_CAIXA", "SITUACAO", "LIGACAO", "ORIGENS"});
        for (const auto& caso : casos)
            EXPECT_TRUE(caixas.contains(caso.linha)) << caso.linha.toStdString();
    });
}

// The reason names what took the box back: a production reversal its reason, a deletion on a
// physical return its bulletin, a deletion with the reception that reception (the box found by it even
// without its reception item).
TEST_F(RecallPackTest, AReversalsReasonNamesWhatTookTheBoxBack) {
    const std::string bo =
        scratch_->scalar("select min(id_boletim_ocorrencia_dev) from quila_ven.boletim_ocorrencia_dev");
    const struct {
        std::string estorno;
        QString motivo;
    } casos[] = {
        {"id_motivo_estorno = 7001, id_boletim_ocorrencia_dev = null, id_recepcao_produto = null, "
         "id_item_recepcao_produto = 7001",
         "7001 - Peso incorreto"},
        {"id_motivo_estorno = null, id_boletim_ocorrencia_dev = " + bo +
             ", id_recepcao_produto = null, id_item_recepcao_produto = 7001",
         QString::fromStdString("Devolução física - B.O. " + bo)},
        {"id_motivo_estorno = null, id_boletim_ocorrencia_dev = null, id_recepcao_produto = 7001, "
         "id_item_recepcao_produto = null",
         "Exclusão da recepção 7001"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estorno);
        scratch_->exec("update quila_pcp.lote_entrada_estorno set " + caso.estorno +
                       " where id_lote_entrada = 7000000007");
        openPack([&](recall::TF_Rastreabilidade& w) {
            EXPECT_TRUE(rowsOf(w.pacote().Q_MesmaOrigem(),
                               {"NUMERO_CAIXA", "SITUACAO", "LIGACAO", "ORIGENS", "MOTIVO_ESTORNO"})
                            .contains("7700000007|Estornada|Direta|Recepção 7001|" + caso.motivo));
        });
    }
}

// The pack names a document by its number, as "Documentos Bloqueados" lists it, never by its key: in
// the title, the summary (with the time of issue, the server clock), every grid and every sheet.
TEST_F(RecallPackTest, DocumentsAreNamedByTheirNumberNeverByTheirKey) {
    auto agora = [&] {
        return QDateTime::fromString(QString::fromStdString(scratch_->scalar(
                                         "select to_char(quila.sysdate(), 'YYYY-MM-DD\"T\"HH24:MI:SS')")),
                                     Qt::ISODate);
    };
    const QDateTime antes = agora();
    QTemporaryDir dir;
    const QString file = dir.filePath("recall.xlsx");
    QDateTime emissao;
    openPack([&](recall::TF_Rastreabilidade& w) {
        EXPECT_EQ(w.windowTitle(), "Rastreabilidade / Recall - Documento RECALL-1");
        EXPECT_EQ(w.pacote().numeroDocumento(), "RECALL-1");
        emissao = w.pacote().emissao();
        EXPECT_EQ(w.Lbl_ResumoEmissao->text(), ui::formatDateTime(emissao));
        for (ui::DataGrid* grid : {w.Grid_RecallCaixas, w.Grid_RecallOrigens, w.Grid_RecallMesmaOrigem,
                                   w.Grid_RecallDistribuicao, w.Grid_RecallBalanco}) {
            const Query& q = *grid->query();
            for (const ui::GridColumn* column : grid->columns()) {
                const int c = q.fieldIndex(column->fieldName());
                for (int row = 0; column->isVisible() && row < q.recordCount(); ++row) {
                    const QString text = ui::cellText(q, row, c, q.displayFormat(c));
                    EXPECT_FALSE(text.contains(documento()) || text.contains(outro()))
                        << grid->objectName().toStdString() << " " << text.toStdString();
                }
            }
        }
        w.exportarPara(file);
    });
    EXPECT_LE(antes, emissao);
    EXPECT_GE(agora(), emissao);

    const ReadWorkbook book = readBack(file);
    ASSERT_EQ(book.sheets.size(), 6);
    for (const ReadSheet& sheet : book.sheets) {
        for (const ReadCell& cell : sheet.cells) {
            const QString text = cell.value.toVariant().toString();
            EXPECT_FALSE(text.contains(documento()) || text.contains(outro()))
                << sheet.name.toStdString() << " " << text.toStdString();
        }
    }
    const ReadSheet& resumo = book.sheets[0];
    ASSERT_TRUE(resumo.at(2, 1));
    EXPECT_EQ(resumo.at(1, 1)->value.toString(), "Documento RECALL-1");
    EXPECT_EQ(resumo.at(2, 0)->value.toString(), "Emitido em");
    EXPECT_EQ(resumo.at(2, 1)->kind, "date");
    EXPECT_EQ(resumo.at(2, 1)->value.toString(), emissao.toString("yyyy-MM-dd'T'HH:mm:ss.zzz"));
    // The boxes: the document's box, held by it; the same origins: the quarter the other one holds.
    EXPECT_EQ(sheetRows(book.sheets[1], {0, 12}).value(0), "7700000011|RECALL-1");
    EXPECT_TRUE(sheetRows(book.sheets[3], {0, 14}).contains("7700000005|RECALL-2"));
}

// A document saved without a number is named by the time it was locked.
TEST_F(RecallPackTest, ADocumentWithoutANumberIsNamedByItsLockTime) {
    scratch_->exec(
        "update quila_pcp.bloqueio_lote_entrada set numero_documento = null "
        "where id_bloqueio_lote_entrada = " +
        std::to_string(documento_) +
        "; update quila_pcp.bloqueio_lote_entrada set numero_documento = ' ' "
        "where id_bloqueio_lote_entrada = " +
        std::to_string(outro_));
    openPack([&](recall::TF_Rastreabilidade& w) {
        EXPECT_EQ(w.windowTitle(),
                  "Rastreabilidade / Recall - Documento Sem número (bloqueio de 12/01/2030 08:00)");
        EXPECT_TRUE(rowsOf(w.pacote().Q_MesmaOrigem(), {"NUMERO_CAIXA", "DOCUMENTO_BLOQUEIO"})
                        .contains("7700000005|Sem número (bloqueio de 12/01/2030 08:00)"));
    });
}

TEST_F(RecallPackTest, PrintedSummaryGoesToTheConfiguredPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recall.pdf");
    qputenv("CONTROLEQUALIDADE_RELATORIO_PDF", pdf.toUtf8());
    messages.expectChoice("Relatório gravado em " + pdf + ".", "Abrir pasta", false);
    openPack([&](recall::TF_Rastreabilidade& w) { w.B_ImprimirPacote->click(); });
    qunsetenv("CONTROLEQUALIDADE_RELATORIO_PDF");
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"Rastreabilidade / Recall - Documento RECALL-1", "Diferença em aberto: 47,000 kg",
          "Balanço de Massa", "Fazenda Teste - Cuiabá/MT", "Atacadão Central de Carnes"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

// The printed summary of a pack whose values are the longest the schema allows, saved as a PDF where
// there is no printer: every figure of the printed parts whole, the page header on every page.
TEST_F(RecallPackTest, PrintedSummaryHoldsTheLongestValuesWhole) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    std::ifstream file(std::string(qgetenv("QE_SOURCE_DIR").constData()) +
                       "/tests/recall/fixture_longest.sql");
    std::stringstream sql;
    sql << file.rdbuf();
    scratch_->exec(sql.str());
    documento_ = 7101;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("recall.pdf");
    DesktopDouble desktop;
    messages
        .expectConfirm("Não há impressora padrão instalada. Deseja gravar o relatório em um arquivo PDF?",
                       true)
        .expectSaveFile("Gravar relatório em PDF", dir.filePath("recall"))
        .expectChoice("Relatório gravado em " + pdf + ".", "Abrir pasta", true);

    QStringList figures;
    QStringList words;
    openPack([&](recall::TF_Rastreabilidade& w) {
        for (const Query* q :
             {&w.pacote().Q_Origens(), &w.pacote().Q_Distribuicao(), &w.pacote().Q_Balanco()}) {
            for (int row = 0; row < q->recordCount(); ++row) {
                for (int c = 0; c < q->fieldCount(); ++c) {
                    const QString text = ui::cellText(*q, row, c, q->displayFormat(c));
                    if (q->fieldType(c) == FieldType::Text)
                        words << text.split(u' ', Qt::SkipEmptyParts);
                    else
                        figures << text;
                }
            }
        }
        w.B_ImprimirPacote->click();
    });
    // Kept for a look when QE_PAPERS names a folder.
    if (QFile::exists(qEnvironmentVariable("QE_PAPERS"))) {
        QFile::remove(qEnvironmentVariable("QE_PAPERS") + "/recall.pdf");
        QFile::copy(pdf, qEnvironmentVariable("QE_PAPERS") + "/recall.pdf");
    }

    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    // What the fixture makes longest, and the totals under the parts.
    figures << "999999999999999998"
            << "999999999999999997"
            << "999.999.999,999"
            << "1.999.999.999,998"
            << "-999.999.999,999"
            << "2.999.999.999,997"
            << "3.999.999.999,996"
            << "12/03/2031 23:59:59"
            << "9999999999";
    words << "999999999999999999"
          << "999999999999999996";
    for (const QString& figure : figures)
        EXPECT_TRUE(holdsWhole(text, figure)) << figure.toStdString() << "\n" << text.toStdString();
    for (const QString& word : words)
        EXPECT_TRUE(holdsWhole(text, word)) << word.toStdString();

    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    const QString usuario = QString::fromStdString(scratch_->scalar("select quila.usuario()"));
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())));
        // The title names the document by its number.
        EXPECT_TRUE(pages[p].contains("Rastreabilidade / Recall - Documento RECALL-2031"));
        EXPECT_TRUE(pages[p].contains("COMPANHIA BRASILEIRA DE INDUSTRIALIZAÇÃO"));
        EXPECT_TRUE(pages[p].contains("Documento: RECALL-2031/000000000000000001"));
        EXPECT_TRUE(pages[p].contains(
            QRegularExpression("Emissão: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\s+Usuário: " +
                               QRegularExpression::escape(usuario))));
    }
    for (const char* word : {"CENTRO-OESTE", "SA", "007-A"})
        EXPECT_TRUE(holdsWhole(text, word)) << word;
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
}

// The reversed R2 and B3 are not in stock: they are never handed over.
TEST_F(RecallPackTest, BloquearEmEstoqueHandsOverThePacksBoxesInStockAndCloses) {
    QStringList numeros;
    openPack([&](recall::TF_Rastreabilidade& w) {
        QObject::connect(&w, &recall::TF_Rastreabilidade::bloquearEmEstoque,
                         [&](const QStringList& n) { numeros = n; });
        w.B_BloquearEmEstoque->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(numeros, (QStringList{"7700000001", "7700000021", "7700000013", "7700000012"}));
}

}  // namespace
}  // namespace qe::test

namespace qe::test {
namespace {

// Pictures of the window at 1366x768, one per part, when QE_RECALL_SCREENSHOTS names a folder.
TEST_F(RecallPackTest, Screenshots) {
    const QString folder = qEnvironmentVariable("QE_RECALL_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP();
    openPack([&](recall::TF_Rastreabilidade& w) {
        w.resize(1366, 768);
        for (int tab = 0; tab < w.PgC_Rastreabilidade->count(); ++tab) {
            w.PgC_Rastreabilidade->setCurrentIndex(tab);
            QTest::qWait(100);
            EXPECT_TRUE(w.grab().save(QStringLiteral("%1/recall-%2.png").arg(folder).arg(tab)));
        }
    });
}

}  // namespace
}  // namespace qe::test
