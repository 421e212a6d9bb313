#include "ScreenFixture.h"

#include "data/Query.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "quality/boxlist/BoxListModel.h"
#include "support/ui/ModalDriver.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace qe::test {
namespace {

using quality::BoxListModel;

const std::string kActiveUnlocked101 =
    R"( and le.codigo_almoxarifado = 101 and coalesce(le.bloqueado, 0) = 0 and le.expedido = 0
        and le.cancelado = 0 and not exists (select 1 from quila_pec.pesagem_desossa pd
                                              where pd.id_lote_entrada = le.id_lote_entrada))";

class BoxListScreenTest : public ScreenFixture {
protected:
    void start() {
        openScreen();
        chooseWarehouse101();
    }
    BoxListModel& model() {
        return *qobject_cast<BoxListModel*>(control<QTableView>("grdListaCaixas")->model());
    }
    void click(const char* button) {
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
        waitForSearch();
    }
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        click("btnColarCaixas");
    }
    QString totals() { return control<QLabel>("lblTotaisListaCaixas")->text(); }
    // The list as the user sees it: code read, box number, situation.
    std::vector<std::array<QString, 3>> rows() {
        std::vector<std::array<QString, 3>> shown;
        for (int r = 0; r < model().rowCount(); ++r) {
            shown.push_back({model().index(r, 0).data().toString(), model().index(r, 1).data().toString(),
                             model().index(r, 2).data().toString()});
        }
        return shown;
    }
    // Box numbers of `count` produced, unlocked, active labels of warehouse 101 that no other label shares.
    QStringList boxes(int count, const std::string& extra = {}) {
        const QString list = QString::fromStdString(scratch().scalar(
            "select string_agg(numero_caixa, ',' order by numero_caixa) from (select le.numero_caixa "
            "from quila_pcp.lote_entrada le where le.id_item_recepcao_produto is null "
            "and le.id_item_lote_devolucao is null" +
            kActiveUnlocked101 + extra +
            " and (select count(*) from quila_pcp.lote_entrada o where o.numero_caixa = le.numero_caixa) = 1"
            " order by le.numero_caixa limit " +
            std::to_string(count) + ") b"));
        return list.split(u',');
    }
    static std::string inList(const QStringList& boxes) {
        return "('" + boxes.join(QStringLiteral("','")).toStdString() + "')";
    }
    // A 44-character logistic code: the factory code at 27, the box number at 31.
    static QString logistic(const QString& box) {
        return QStringLiteral("7891234567890123456789012%1%2%3")
            .arg(QStringLiteral("9"), QStringLiteral("0042"), box)
            .append(QStringLiteral("0004"));
    }
    std::set<qint64> labelsOf(const QStringList& boxes, const std::string& condition) {
        return idsOf("select le.id_lote_entrada from quila_pcp.lote_entrada le where le.numero_caixa in " +
                     inList(boxes) + condition);
    }
};

TEST_F(BoxListScreenTest, AMixedPasteIsShownCodeByCodeAndSearchesOnlyItsBoxes) {
    start();
    const QStringList b = boxes(3);
    ASSERT_EQ(b.size(), 3);
    ASSERT_EQ(logistic(b[1]).size(), 44);
    // A box of another warehouse is found, but the warehouse filter still applies to it.
    const QString other = QString::fromStdString(scratch().scalar(
        "select min(numero_caixa) from quila_pcp.lote_entrada where codigo_almoxarifado <> 101"));
    const QString withFactory = b[2] + QStringLiteral("0042");  // the 14-character layout

    // Given a column pasted from a spreadsheet, with every separator and blank lines
    paste(b[0] + QStringLiteral("\r\n\r\n") + logistic(b[1]) + QStringLiteral("\t") + withFactory +
          QStringLiteral(";9999999999,12345\n  \n") + logistic(b[0]) + QStringLiteral("\n\"") + other +
          QStringLiteral("\"\n"));

    // Then each code is listed as read, with the box it became and what became of it
    const std::vector<std::array<QString, 3>> expected{
        {b[0], b[0], QStringLiteral("Localizada")},
        {logistic(b[1]), b[1], QStringLiteral("Localizada")},
        {withFactory, b[2], QStringLiteral("Localizada")},
        {QStringLiteral("9999999999"), QStringLiteral("9999999999"), QStringLiteral("Não localizada")},
        {QStringLiteral("12345"), QString(), QStringLiteral("Código inválido")},
        {logistic(b[0]), b[0], QStringLiteral("Repetida")},
        {other, other, QStringLiteral("Localizada")},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(totals(),
              QStringLiteral("Lidos: 7   Localizadas: 4   Não localizadas: 1   Inválidos: 1   Repetidos: 1"));

    // When searching, only the listed boxes come, under the other filters
    click("B_Localizar");
    QStringList listed = b;
    listed << other;
    EXPECT_EQ(shownLabels(), labelsOf(listed, kActiveUnlocked101));
    EXPECT_EQ(shownLabels().size(), 3u);

    // The list survives the search; removing a row and searching again drops its box
    EXPECT_EQ(model().rowCount(), 7);
    control<QTableView>("grdListaCaixas")->selectRow(1);
    click("btnRemoverCaixas");
    click("B_Localizar");
    EXPECT_EQ(shownLabels(), labelsOf({b[0], b[2]}, kActiveUnlocked101));

    // Removing the first of a repeated box makes the repeat the one that counts
    control<QTableView>("grdListaCaixas")->selectRow(0);
    click("btnRemoverCaixas");
    EXPECT_EQ(model().index(3, 2).data().toString(), QStringLiteral("Localizada"));
    EXPECT_EQ(model().caixas(), (QStringList{b[2], QStringLiteral("9999999999"), b[0], other}));

    // "Limpar Filtros" empties the list, and the search is no longer restricted
    click("B_LimparFiltro");
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(totals(),
              QStringLiteral("Lidos: 0   Localizadas: 0   Não localizadas: 0   Inválidos: 0   Repetidos: 0"));
}

TEST_F(BoxListScreenTest, ScannedCodesAddOneByOneAndAListOfOnlyBadCodesIsRefused) {
    start();
    const QStringList b = boxes(1);
    auto* scan = control<QLineEdit>("edtLeituraCaixa");
    for (const QString& code : {QStringLiteral("123"), logistic(b[0])}) {
        QTest::keyClicks(scan, code);
        QTest::keyClick(scan, Qt::Key_Return);
        EXPECT_TRUE(scan->text().isEmpty());
    }
    EXPECT_EQ(model().caixas(), QStringList{b[0]});
    control<QTableView>("grdListaCaixas")->selectRow(1);
    click("btnRemoverCaixas");

    // Only an invalid code is left: searching would find nothing, so the user is told why.
    messages_->expectWarning(
        QStringLiteral("ATENÇÃO! A Lista de Caixas não tem nenhuma caixa válida. Corrija ou limpe a lista. "
                       "Por favor verifique."));
    click("B_Localizar");
    EXPECT_FALSE(control<Query>("Q_LoteEntrada")->active());
}

// A hand scanner types each code into the focused reading field and ends it with Enter (or the
// keypad's): every code is added and the field keeps the focus for the next one.
TEST_F(BoxListScreenTest, AScannerAddsCodeAfterCodeInTheFocusedField) {
    start();
    const QStringList b = boxes(3);
    auto* scan = control<QLineEdit>("edtLeituraCaixa");
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    scan->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), scan);

    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, keypad}, {Qt::Key_Return, Qt::NoModifier}};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(QApplication::focusWidget(), b[i]);
        QTest::keyClick(QApplication::focusWidget(), enters[i].first, enters[i].second);
        EXPECT_EQ(QApplication::focusWidget(), scan) << i;
        EXPECT_TRUE(scan->text().isEmpty()) << i;
    }
    EXPECT_EQ(model().caixas(), b.mid(0, 3));

    // Elsewhere Enter still moves on to the next control
    auto* produto = control<ui::NumericEdit>("edtProduto");
    produto->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), produto);
}

// A box read again after it left the list is looked up again: the label may have been printed since.
TEST_F(BoxListScreenTest, ABoxReadAgainAfterLeavingTheListShowsWhatTheTableHoldsNow) {
    start();
    const QString box = QStringLiteral("7799999991");
    for (const char* empty : {"btnLimparCaixas", "btnRemoverCaixas"}) {
        SCOPED_TRACE(empty);
        scratch().exec("delete from quila_pcp.lote_entrada where numero_caixa = '7799999991'");
        paste(box);
        ASSERT_EQ(model().index(0, 2).data().toString(), QStringLiteral("Não localizada"));

        // Given the box's label printed meanwhile and the box taken off the list
        scratch().exec(
            "insert into quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
            "codigo_almoxarifado, peso) values (7799999991, '7799999991', 1, 101, 10)");
        control<QTableView>("grdListaCaixas")->selectRow(0);
        click(empty);
        ASSERT_EQ(model().rowCount(), 0);

        // When it is read again, it is found
        paste(box);
        EXPECT_EQ(model().index(0, 2).data().toString(), QStringLiteral("Localizada"));
        click("btnLimparCaixas");
    }
}

TEST_F(BoxListScreenTest, SelectAllAndLockLocksExactlyTheFoundBoxes) {
    start();
    const QStringList b = boxes(4);
    paste(b.join(u'\n') + QStringLiteral("\n9999999999\n"));
    click("B_Localizar");
    const std::set<qint64> found = labelsOf(b, kActiveUnlocked101);
    ASSERT_EQ(shownLabels(), found);
    const qint64 lockedBefore = number("select count(*) from quila_pcp.lote_entrada where bloqueado = 1");

    click("b_SelecionarTodos");
    ModalDriver driver;
    QString documento = QStringLiteral("LISTA-CAIXAS-1");
    driver.queue(
        [&documento](QWidget* window) {
            auto* d = qobject_cast<quality::TF_BloqueioProducaoDetalhe*>(window);
            ASSERT_NE(d, nullptr);
            d->edtSetorResponsavel->setText(QStringLiteral("10"));
            d->edtMotivoBloqueio->setText(QStringLiteral("1"));
            if (d->Edt_NumeroDocumento->isEnabled()) {
                d->Edt_NumeroDocumento->setText(documento);
            }
            documento = d->Edt_NumeroDocumento->text();
            d->Memo_Observacao->setPlainText(QStringLiteral("Caixas da lista do cliente"));
            d->B_Bloquear->click();
        },
        QStringLiteral("TF_BloqueioProducaoDetalhe"));
    messages_->expectConfirm(QStringLiteral("Confirma o Bloqueio dos Produtos selecionados?"), true);
    click("B_Bloquear");
    EXPECT_TRUE(driver.ran());

    // One document, one lock row per found label, those labels flagged, nothing else
    const std::string document =
        "(select id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada where numero_documento = '" +
        documento.toStdString() + "')";
    EXPECT_EQ(number("select count(*) from " + document + " d"), 1);
    EXPECT_EQ(idsOf("select id_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada where bloqueado = 1 "
                    "and id_bloqueio_lote_entrada = " +
                    document),
              found);
    EXPECT_EQ(idsOf("select le.id_lote_entrada from quila_pcp.lote_entrada le where le.bloqueado = 1 "
                    "and le.numero_caixa in " +
                    inList(b)),
              found);
    EXPECT_EQ(number("select count(*) from quila_pcp.lote_entrada where bloqueado = 1"),
              lockedBefore + qint64(found.size()));
    // The list is still there for the next step
    EXPECT_EQ(model().rowCount(), 5);
}

TEST_F(BoxListScreenTest, FilesOfEachKindAndTheExportReadBack) {
    start();
    const QStringList b = boxes(3);
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString txt = write(QStringLiteral("lista.txt"), (b[0] + u'\n' + b[1] + u'\n').toUtf8());
    // A Windows CSV, not UTF-8, whose box column is the second one and is named with an accent.
    const QString csv =
        write(QStringLiteral("lista.csv"),
              QStringLiteral("Produto;Nº Caixa;Peso\r\n\"Picanha; resfriada\";%1;12,5\r\n;%2;\r\n")
                  .arg(b[1], b[2])
                  .toLatin1());
    // A workbook: the box numbers typed as numbers under a header, a second sheet that is not read.
    const QString xlsx = dir.filePath(QStringLiteral("lista.xlsx"));
    QProcess python;
    // The system interpreter, where the Debian packages are installed.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Caixas'
ws.append(['Cliente', 'Etiqueta'])
ws.append(['Mercado A', int(sys.argv[2])])
ws.append([None, None])
ws.append(['Mercado B', sys.argv[3]])
wb.create_sheet('Outra').append(['Etiqueta', '0000000001'])
wb.save(sys.argv[1])
)"),
                                                      xlsx, b[0], b[2]});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    struct Case {
        QString file;
        QStringList codes;
    };
    // A number cell reads as the number: its leading zeros are gone, and the list shows it invalid.
    const QString asNumber = QString::number(b[0].toLongLong());
    const Case cases[] = {
        {txt, {b[0], b[1]}},
        {csv, {b[1], b[2]}},
        {xlsx, {asNumber, b[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        click("btnLimparCaixas");
        messages_->expectOpenFile(QStringLiteral("Abrir Lista de Caixas"), c.file);
        click("btnArquivoCaixas");
        QStringList read;
        for (const auto& row : rows()) {
            read.append(row[0]);
        }
        EXPECT_EQ(read, c.codes);
    }

    // The exported list reads back through its "Caixa" column
    click("btnLimparCaixas");
    paste(b.join(u'\n') + QStringLiteral("\nxyz\n") + b[0]);
    const QString exported = dir.filePath(QStringLiteral("exportada.xlsx"));
    messages_->expectSaveFile(QStringLiteral("Exportar Lista de Caixas"), exported);
    click("btnExportarCaixas");
    const std::vector<std::array<QString, 3>> before = rows();
    click("btnLimparCaixas");
    messages_->expectOpenFile(QStringLiteral("Abrir Lista de Caixas"), exported);
    click("btnArquivoCaixas");
    EXPECT_EQ(model().caixas(), b);
    EXPECT_EQ(model().rowCount(), 4);  // the malformed code had no box; the repeat comes back as one
    EXPECT_EQ(before.size(), 5u);

    // Files that cannot be read are refused with what is wrong, and the list stays as it was
    const QString broken = write(QStringLiteral("quebrada.xlsx"), "not a zip");
    const QString pdf = write(QStringLiteral("lista.pdf"), "%PDF");
    messages_->expectOpenFile(QStringLiteral("Abrir Lista de Caixas"), broken);
    messages_->expectWarning(
        QStringLiteral("Não foi possível ler a planilha \"%1\". Verifique se é um arquivo .xlsx válido.")
            .arg(broken));
    click("btnArquivoCaixas");
    messages_->expectOpenFile(QStringLiteral("Abrir Lista de Caixas"), pdf);
    messages_->expectWarning(
        QStringLiteral("Tipo de arquivo não suportado: \"lista.pdf\". Use um arquivo .txt, .csv ou .xlsx."));
    click("btnArquivoCaixas");
    EXPECT_EQ(model().rowCount(), 4);
}

TEST_F(BoxListScreenTest, TenThousandCodes) {
    // Return-lock exclusion off, so that every label of the warehouse is listed.
    scratch().exec("update quila_ven.parametros set ativa_bloqueio_devolucao = 0");
    start();
    // Every 10-digit box number of the database, then unknown numbers up to 10,000 codes.
    const QStringList known =
        QString::fromStdString(
            scratch().scalar("select string_agg(distinct numero_caixa, ',') "
                             "from quila_pcp.lote_entrada where length(numero_caixa) = 10"))
            .split(u',');
    QStringList codes = known;
    for (int i = 0; codes.size() < 10000; ++i) {
        codes.append(QStringLiteral("8%1").arg(i, 9, 10, QLatin1Char('0')));
    }
    paste(codes.join(u'\n'));
    EXPECT_EQ(totals().toStdString(),
              QStringLiteral("Lidos: 10000   Localizadas: %1   Não localizadas: %2   Inválidos: 0   "
                             "Repetidos: 0")
                  .arg(known.size())
                  .arg(10000 - known.size())
                  .toStdString());

    control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(1)->click();
    waitForSearch();
    control<QButtonGroup>("RdG_Situacao")->button(2)->click();
    waitForSearch();
    click("B_Localizar");
    const std::set<qint64> all101 =
        idsOf("select id_lote_entrada from quila_pcp.lote_entrada where codigo_almoxarifado = 101");
    const std::set<qint64> shown = shownLabels();
    std::vector<qint64> missing;
    std::set_difference(all101.begin(), all101.end(), shown.begin(), shown.end(),
                        std::back_inserter(missing));
    EXPECT_EQ(shown, all101) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace qe::test
