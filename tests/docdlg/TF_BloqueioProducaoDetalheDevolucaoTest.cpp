/*
 * Drives the return-lock details dialog end to end. Each case makes a return document with
 * returnLock and opens it through Dialog::showReturn; meanwhile the ModalDriver runs the case's
 * interaction inside the modal loop, and the scripted message boxes answer the confirmation and
 * match each warning text. Once the dialog closes, the case checks the database: the document's
 * stamp, the history entries per label, the labels' lock flags and key list 10. For refusals and
 * failures it instead checks that snapshot() has not changed. Teardown verifies the scripted
 * messages and fails the case on any error that reached the handler.
 */
#include "DetailsDialogTest.h"

#include "data/Query.h"
#include "dialogs/search/TF_PesquisaGlobal5.h"
#include "quality/TF_BloqueioProducaoDetalheDevolucao.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridGroupModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>
#include <sstream>

namespace qe::test {
namespace {

using quality::TF_BloqueioProducaoDetalheDevolucao;
using Dialog = TF_BloqueioProducaoDetalheDevolucao;

// The question asked before anything is written. expectConfirm scripts the answer as yes or no.
const QString kConfirm = QStringLiteral("Confirma o Desbloqueio da(s) Etiqueta(s) selecionada(s)?");
// The warning for pressing release with no label checked. The last refusal step reaches it.
const QString kNoLabel =
    QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!");

class DetalheDevolucaoTest : public DetailsDialogTest {
protected:
    // A return lock of `count` labels; the labels come back in the order the dialog lists them.
    long long returnLock(int count, std::vector<long long>& labels) {
        labels = freeLabels(count);
        const long long document = lock(labels, {.numero = "BO-DEV-1", .devolucao = true});
        // The ids come back sorted by product code, production date and id, which is the listing
        // order, so labels[i] is row i. For example, check(d, 3) marks labels[3].
        std::istringstream in(scalar(
            "select string_agg(le.id_lote_entrada::text, ',' order by p.codigo_produto, le.data_producao, "
            "le.id_lote_entrada) from quila_pcp.lote_entrada le join quila_ven.produto p using "
            "(sequencial_produto) "
            "where le.id_lote_entrada in (" +
            list(labels) + ")"));
        labels.clear();
        for (std::string item; std::getline(in, item, ',');) {
            labels.push_back(std::stoll(item));
        }
        return document;
    }

    // Opens the return as the returns tab does and runs the interaction inside it.
    int open(long long document, const std::function<void(Dialog&)>& interaction) {
        // The interaction is queued for the window with this object name. Making it the active
        // window lets focus checks read QApplication::focusWidget.
        driver_.queue(
            [&](QWidget* w) {
                QApplication::setActiveWindow(w);
                interaction(*static_cast<Dialog*>(w));
            },
            QStringLiteral("F_BloqueioProducaoDetalheDevolucao"));
        // Returns the dialog's result code. The interaction is captured by reference, which holds
        // because showReturn returns before open does.
        const int result = Dialog::showReturn(nullptr, Variant::int64(document));
        // Fails a case whose dialog never appeared, which would otherwise pass without running a
        // single check.
        EXPECT_TRUE(driver_.ran());
        return result;
    }

    // A click in the check column of the listed row.
    static void check(Dialog& d, int row) {
        ui::GridGroupModel* model = d.Grid_LoteEntrada->groupModel();
        // Setting the check state through the group model updates the selection counters the same
        // way a click does, as the counter checks after it show.
        ASSERT_TRUE(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    }
    static void fill(Dialog& d, const QString& parecer) {
        // Sector 20 and reason 12 are the values typed in. The stamp and unlockEntries expect the
        // stored ids 2 and 7.
        d.Edt_SetorResponsavel->setValue(20);
        d.Edt_MotivoBloqueio->setValue(12);
        d.DBMemo2->setPlainText(parecer);
    }
    static std::vector<long long> listedLabels(Dialog& d) {
        std::vector<long long> ids;
        // Reads the dialog's own query row by row, independent of how the grid groups it.
        Query& q = *d.Qr_Lote_Entrada;
        for (int r = 0; r < q.recordCount(); ++r) {
            ids.push_back(q.value(r, q.fieldIndex(QStringLiteral("ID_LOTE_ENTRADA"))).toInt64());
        }
        return ids;
    }
    // Rows of key list 10 on the dialog's own connection (the list is private to it).
    long long keyListRows() {
        // Every case expects this list to be empty once the dialog has acted, whether it released
        // labels, refused or failed.
        Query q(db());
        q.setSqlText(QStringLiteral("select count(*) n from quila.clausula_in where chave = 10"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }
    // This document's unlock entries of the given labels written by the session's user, with the
    // pass's sector (code 20), reason (code 12), number and report.
    long long unlockEntries(long long document, const std::vector<long long>& labels,
                            const std::string& parecer) {
        // Every column must match, so a wrong sector, reason, user or report, or a time more than
        // 120 seconds from now, makes the count fall short.
        return number(
            "select count(*) from quila_pcp.hist_bloqueio_lote_entrada where bloqueado = 0 "
            "and id_bloqueio_lote_entrada = " +
            std::to_string(document) +
            " and id_setor_industria = 2 and id_motivo_bloqueio = 7 and numero_documento = 'BO-DEV-1' "
            "and usuario = quila.usuario() and abs(extract(epoch from data_operacao - localtimestamp)) < 120 "
            "and observacao_parecer = '" +
            parecer + "' and id_lote_entrada in (" + list(labels) + ")");
    }
    long long stillLocked(const std::vector<long long>& labels) {
        // Counts the given labels whose bloqueado flag is still 1.
        return number(
            "select count(*) from quila_pcp.lote_entrada where bloqueado = 1 and id_lote_entrada in (" +
            list(labels) + ")");
    }
};

TEST_F(DetalheDevolucaoTest, TwoPassesReleaseTheReturnPartlyThenWhole) {
    std::vector<long long> labels;
    const long long document = returnLock(5, labels);
    // Rows 0 and 3 are released in the first pass and the remaining three in the second.
    const std::vector<long long> first{labels[0], labels[3]};
    const std::vector<long long> rest{labels[1], labels[2], labels[4]};
    const std::string doc =
        "from quila_pcp.bloqueio_lote_entrada where id_bloqueio_lote_entrada = " + std::to_string(document);

    messages_.expectConfirm(kConfirm, true);
    EXPECT_EQ(
        open(document,
             [&](Dialog& d) {
                 // Checks the grid model's consistency while it is in scope and reports any breach
                 // as a warning instead of aborting.
                 QAbstractItemModelTester tester(d.Grid_LoteEntrada->groupModel(),
                                                 QAbstractItemModelTester::FailureReportingMode::Warning);
                 EXPECT_EQ(d.GroupBox_Situacao->title(), QStringLiteral("  Situação  "));
                 EXPECT_EQ(d.GroupBox_Devolucao->title(), QStringLiteral(" Devolução  "));
                 EXPECT_EQ(d.DBEdit_situacao_descricao->text(), QStringLiteral("PENDENTE DE ANÁLISE"));
                 EXPECT_EQ(d.DBEdit_resultado->text(), QStringLiteral("Não liberado"));
                 EXPECT_EQ(d.DBEdit_id_boletim_ocorrencia_dev->text().toStdString(),
                           scalar("select id_boletim_ocorrencia_dev " + doc));
                 EXPECT_EQ(d.DBEdit_sequencial_pedido->text().toStdString(),
                           scalar("select bo.sequencial_pedido from quila_ven.boletim_ocorrencia_dev bo "
                                  "where bo.id_boletim_ocorrencia_dev = (select id_boletim_ocorrencia_dev " +
                                  doc + ")"));
                 EXPECT_EQ(listedLabels(d), labels);
                 // The counters use comma decimals: two places for quantity, three for weight.
                 EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("0,00"));
                 EXPECT_EQ(d.Lbl_PesoDevolucaoSelecionado->text(), QStringLiteral("0,000"));
                 check(d, 0);
                 check(d, 3);
                 EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("2,00"));
                 fill(d, QStringLiteral("Primeira análise: duas caixas conformes."));
                 d.B_Desbloqueio->click();
             }),
        QDialog::Accepted);

    // The document is stamped with the pass's data by the server, two unlock entries, two labels freed.
    EXPECT_EQ(scalar("select concat_ws('|', id_setor_industria, id_motivo_bloqueio, numero_documento, "
                     "parecer_desbloqueio, usuario_desbloqueio = quila.usuario(), "
                     "abs(extract(epoch from data_desbloqueio - localtimestamp)) < 120) " +
                     doc),
              "2|7|BO-DEV-1|Primeira análise: duas caixas conformes.|t|t");
    EXPECT_EQ(unlockEntries(document, first, "Primeira análise: duas caixas conformes."), 2);
    EXPECT_EQ(stillLocked(first), 0);
    EXPECT_EQ(stillLocked(rest), 3);
    // The key list is empty again after a successful pass.
    EXPECT_EQ(keyListRows(), 0);

    messages_.expectConfirm(kConfirm, true);
    EXPECT_EQ(open(document,
                   [&](Dialog& d) {
                       // With two of five labels freed, the situation reads ANALISADO and the
                       // result "Liberado parcial". The memo shows the stored report.
                       EXPECT_EQ(d.DBEdit_situacao_descricao->text(), QStringLiteral("ANALISADO"));
                       EXPECT_EQ(d.DBEdit_resultado->text(), QStringLiteral("Liberado parcial"));
                       EXPECT_EQ(d.DBMemo2->toPlainText(),
                                 QStringLiteral("Primeira análise: duas caixas conformes."));
                       // Only the three labels still locked are listed, in the same order as
                       // before.
                       EXPECT_EQ(listedLabels(d), rest);
                       // SpeedButton7 checks every listed row, so the counter shows 3,00.
                       d.SpeedButton7->click();
                       EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("3,00"));
                       fill(d, QStringLiteral("Segunda análise: restante conforme."));
                       d.B_Desbloqueio->click();
                   }),
              QDialog::Accepted);
    EXPECT_EQ(unlockEntries(document, rest, "Segunda análise: restante conforme."), 3);
    EXPECT_EQ(stillLocked(labels), 0);
    // Each pass overwrites the document's report; each label keeps its own entry.
    EXPECT_EQ(scalar("select parecer_desbloqueio " + doc), "Segunda análise: restante conforme.");
    // The first pass's entries are still there, with their own report.
    EXPECT_EQ(unlockEntries(document, first, "Primeira análise: duas caixas conformes."), 2);

    // Nothing is left locked, so the result reads "Liberado Integral" and the list is empty.
    // reject closes without writing, and the result code is not checked.
    open(document, [&](Dialog& d) {
        EXPECT_EQ(d.DBEdit_resultado->text(), QStringLiteral("Liberado Integral"));
        EXPECT_TRUE(listedLabels(d).empty());
        d.reject();
    });
}

TEST_F(DetalheDevolucaoTest, RefusalsComeInOrderAndWriteNothing) {
    std::vector<long long> labels;
    const long long document = returnLock(2, labels);
    // The snapshot covers the document row, the history count and the locked flags, so any write
    // would change it.
    const std::string before = snapshot(document);
    struct Step {
        qint64 setor, motivo;
        const char* parecer;
        QString warning;
        const char* focus;
    };
    // Each step corrects the previous field and breaks the next check. "  123456789  " is 13
    // characters raw and 9 trimmed, and is refused. "  1234567890  " trims to 10 and passes.
    const std::vector<Step> steps = {
        {0, 12, "Parecer suficiente.",
         QStringLiteral("ATENÇÃO! É necessário informar o campo \"Setor Responsável\"."),
         "Edt_SetorResponsavel"},
        {20, 0, "Parecer suficiente.",
         QStringLiteral("ATENÇÃO! É necessário informar o campo \"Motivo Desbloqueio\"."),
         "Edt_MotivoBloqueio"},
        {20, 12, " \n ",
         QStringLiteral("ATENÇÃO! É necessário informar o campo Parecer para o Desbloqueio!."), "DBMemo2"},
        {20, 12, "  123456789  ",
         QStringLiteral(
             "ATENÇÃO! Para realizar o Desbloqueio, é necessário informar o Parecer com valor maior que "
             "10 caracteres!."),
         "DBMemo2"},
        // Ten characters pass the report check; no label checked is refused next.
        {20, 12, "  1234567890  ", kNoLabel, nullptr},
    };
    const int result = open(document, [&](Dialog& d) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.warning.toStdString());
            d.Edt_SetorResponsavel->setValue(s.setor);
            d.Edt_MotivoBloqueio->setValue(s.motivo);
            d.DBMemo2->setPlainText(QString::fromUtf8(s.parecer));
            messages_.expectWarning(s.warning);
            d.B_Desbloqueio->click();
            // The click must consume exactly its own warning, and the dialog stays open
            // afterwards.
            EXPECT_EQ(messages_.pending(), 0);
            EXPECT_TRUE(d.isVisible());
            // Focus moves to the field that failed. The label refusal names no field, so its focus
            // is not checked.
            if (s.focus) {
                EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(s.focus));
            }
        }
        EXPECT_EQ(keyListRows(), 0);
        d.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(snapshot(document), before);
}

TEST_F(DetalheDevolucaoTest, NoAtTheConfirmationKeepsTheDialogAndItsChecks) {
    std::vector<long long> labels;
    const long long document = returnLock(3, labels);
    const std::string before = snapshot(document);
    // The confirmation is answered No.
    messages_.expectConfirm(kConfirm, false);
    const int result = open(document, [&](Dialog& d) {
        check(d, 1);
        fill(d, QStringLiteral("Parecer suficiente."));
        d.B_Desbloqueio->click();
        EXPECT_EQ(messages_.pending(), 0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(keyListRows(), 0);
        // Row 1 is still checked after the No, and the counter still reads 1,00.
        EXPECT_EQ(d.Qr_Lote_Entrada->value(1, d.Qr_Lote_Entrada->fieldIndex(QStringLiteral("SELECIONADO")))
                      .toInt64(),
                  1);
        EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("1,00"));
        d.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(snapshot(document), before);
}

TEST_F(DetalheDevolucaoTest, InvertChecksTheOthersAndCountsThem) {
    std::vector<long long> labels;
    const long long document = returnLock(5, labels);
    // The weight of rows 1 and 3, the ones left checked after the inversion.
    const double weight =
        std::stod(scalar("select sum(peso) from quila_pcp.lote_entrada where id_lote_entrada in (" +
                         list({labels[1], labels[3]}) + ")"));
    open(document, [&](Dialog& d) {
        check(d, 0);
        check(d, 2);
        check(d, 4);
        // SpeedButton9 flips every row, so checks on rows 0, 2 and 4 become checks on rows 1 and
        // 3.
        d.SpeedButton9->click();
        Query& q = *d.Qr_Lote_Entrada;
        std::vector<qint64> marks;
        for (int r = 0; r < q.recordCount(); ++r) {
            marks.push_back(q.value(r, q.fieldIndex(QStringLiteral("SELECIONADO"))).toInt64());
        }
        EXPECT_EQ(marks, (std::vector<qint64>{0, 1, 0, 1, 0}));
        EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("2,00"));
        // Formatted with the Brazilian Portuguese locale to three places, so the expected text is
        // rounded the same way as the label.
        EXPECT_EQ(d.Lbl_PesoDevolucaoSelecionado->text(),
                  QLocale(QLocale::Portuguese, QLocale::Brazil).toString(weight, 'f', 3));
        // SpeedButton8 clears every check.
        d.SpeedButton8->click();
        EXPECT_EQ(d.Lbl_QtdeDevolucaoSelecionado->text(), QStringLiteral("0,00"));
        d.reject();
    });
}

TEST_F(DetalheDevolucaoTest, LabelFreedByAnotherSessionIsSkippedAndTheDocumentStillStamped) {
    std::vector<long long> labels;
    const long long document = returnLock(3, labels);
    messages_.expectConfirm(kConfirm, true);
    const int result = open(document, [&](Dialog& d) {
        check(d, 0);
        check(d, 1);
        fill(d, QStringLiteral("Liberação após análise."));
        // Another session frees the first checked label meanwhile.
        exec(
            "insert into quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria, "
            "id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada) values (" +
            std::to_string(labels[0]) + ", 1, 7, 0, localtimestamp(0) - interval '1 second', 'OUTRO', " +
            std::to_string(document) + ")");
        // When the release runs, label 0 already has the other session's unlock entry.
        d.B_Desbloqueio->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The dialog writes an entry only for label 1, skips label 0, and still returns Accepted.
    EXPECT_EQ(unlockEntries(document, {labels[1]}, "Liberação após análise."), 1);
    EXPECT_EQ(unlockEntries(document, {labels[0]}, "Liberação após análise."), 0);
    // The label keeps the other session's entry as its current one.
    EXPECT_EQ(
        scalar("select h.usuario from quila_pcp.lote_entrada le join quila_pcp.hist_bloqueio_lote_entrada h "
               "on h.id_hist_bloqueio_lote_entrada = le.id_hist_bloqueio_atual where le.id_lote_entrada = " +
               std::to_string(labels[0])),
        "OUTRO");
    // Label 0 was freed by the other session and label 1 by the dialog, so only the unchecked
    // third label stays locked.
    EXPECT_EQ(stillLocked(labels), 1);
    EXPECT_EQ(scalar("select parecer_desbloqueio from quila_pcp.bloqueio_lote_entrada where "
                     "id_bloqueio_lote_entrada = " +
                     std::to_string(document)),
              "Liberação após análise.");
}

TEST_F(DetalheDevolucaoTest, FailureHalfwayLeavesNothingWritten) {
    std::vector<long long> labels;
    const long long document = returnLock(3, labels);
    // The labels' flags follow the history rows, after the document's stamp: failing there proves
    // the stamp and the entries are undone too.
    exec(
        "create function pg_temp_falha() returns trigger language plpgsql as $$ begin "
        "raise exception 'falha simulada'; end $$");
    // A statement-level trigger, so any update of bloqueado raises, however many labels it
    // touches.
    exec(
        "create trigger tg_falha before update of bloqueado on quila_pcp.lote_entrada "
        "for each statement execute function pg_temp_falha()");
    // Taken after the trigger is created, because creating it changes nothing the snapshot covers.
    const std::string before = snapshot(document);

    messages_.expectConfirm(kConfirm, true);
    // The error box shows a fixed text, a line break, then the server's exception message.
    messages_.expectError(QStringLiteral("Falha ao gravar dados do Bloqueio!\nfalha simulada"));
    const int result = open(document, [&](Dialog& d) {
        // Checks all three labels so the release reaches the flag update.
        d.SpeedButton7->click();
        fill(d, QStringLiteral("Parecer de teste suficiente."));
        d.B_Desbloqueio->click();
    });
    // After the failure the dialog ends Rejected. The unchanged snapshot shows the stamp and
    // entries were undone with the flags.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(snapshot(document), before);
    EXPECT_EQ(keyListRows(), 0);
}

}  // namespace
}  // namespace qe::test
