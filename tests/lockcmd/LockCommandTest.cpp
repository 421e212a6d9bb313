/*
 * Drives the production lock screen's lock and unlock commands against the scratch database and
 * checks what they write. The fixture searches warehouse 101 by lock situation, marks rows by
 * setting SELECIONADO in Q_LoteEntrada, and calls a command's handler directly. The confirmation
 * and the TF_BloqueioProducaoDetalhe dialog are answered by queued scripts. Effects are read back
 * as counts of lock documents, history rows and locked labels (lockState), and as the key lists
 * that the screen's own session wrote to quila.clausula_in. Cases cover refused selections, a
 * shipped label met partway, a "No" answer, an emptied company, locking, unlocking by label and by
 * document, and marks hidden by a grid filter.
 */
#include "ScreenFixture.h"

#include "data/Query.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "support/ui/ModalDriver.h"
#include "ui/Guard.h"
#include "ui/NumericEdit.h"
#include "ui/grid/ColumnFilter.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qe::test {
namespace {

using quality::TF_BloqueioProducaoDetalhe;

// Refusal and confirmation texts that several tests expect word for word.
const QString kSemSelecao =
    QStringLiteral("ATENÇÃO! É necessário selecionar as Etiquetas para realizar esta operação!");
const QString kConfirmaBloqueio = QStringLiteral("Confirma o Bloqueio dos Produtos selecionados?");

// The values are the ids of the RdG_Situacao buttons, passed directly to button().
enum Situacao { Desbloqueados = 0, Bloqueados = 1, Todos = 2 };

class LockCommandTest : public ScreenFixture {
public:
    // Warehouse 101 of company 1, with the given lock situation.
    void search(Situacao situacao) {
        // Only the first search opens the screen and chooses the warehouse. Later calls just
        // switch the situation, so a test can search several times.
        if (!screen_) {
            openScreen();
            chooseWarehouse101();
        }
        control<QButtonGroup>("RdG_Situacao")->button(situacao)->click();
        waitForSearch();
        // Every search must return rows, because the tests then pick their labels from the result.
        ASSERT_TRUE(control<Query>("Q_LoteEntrada")->active());
        ASSERT_FALSE(control<Query>("Q_LoteEntrada")->isEmpty());
    }
    Query& q() { return *control<Query>("Q_LoteEntrada"); }
    QString cell(int row, const char* field) {
        return q().text(row, q().fieldIndex(QString::fromLatin1(field)));
    }
    // The label id, not the row number, identifies a label across searches, since rows move when
    // the grid is searched again.
    qint64 id(int row) { return cell(row, "ID_LOTE_ENTRADA").toLongLong(); }
    // Rows of the result that pass `test`, at most `count` of them.
    std::vector<int> rows(const std::function<bool(int)>& test, std::size_t count = 1000000) {
        std::vector<int> found;
        // The scan stops once count rows are found; the large default takes every match.
        for (int r = 0; r < q().recordCount() && found.size() < count; ++r) {
            if (test(r)) {
                found.push_back(r);
            }
        }
        return found;
    }
    std::vector<int> withStatus(const QString& status, std::size_t count) {
        return rows([&](int r) { return cell(r, "STATUS") == status; }, count);
    }
    // The mark is set in the query itself, not through the grid, so rows hidden by a grid filter
    // can be marked too. The returned ids are compared with what the server wrote.
    std::set<qint64> mark(const std::vector<int>& marked) {
        std::set<qint64> ids;
        for (int r : marked) {
            q().setValue(r, q().fieldIndex(QStringLiteral("SELECIONADO")), Variant::int32(1));
            ids.insert(id(r));
        }
        return ids;
    }
    // Runs a command's handler as its button does (the buttons follow the current row's state).
    void press(const std::function<void()>& handler) { ui::guard(handler); }

    // The key list `chave` of the screen's own session.
    std::set<qint64> sessionKeys(int chave) {
        // Read on the screen's own connection, because the key lists in quila.clausula_in belong
        // to that session. string_agg gives "" when there are no rows, and SkipEmptyParts turns
        // that into an empty set.
        const std::string sql =
            R"(
            select coalesce(string_agg(CAST(numero AS text), ','), '') from quila.clausula_in where chave = )" +
            std::to_string(chave);
        std::set<qint64> ids;
        for (const QString& item : QString::fromStdString(conn_->text(sql)).split(u',', Qt::SkipEmptyParts)) {
            ids.insert(item.toLongLong());
        }
        return ids;
    }
    // Documents, history rows and locked labels: what a lock or unlock changes.
    std::string lockState() {
        // Gives "documents/history rows/locked labels", for example "3/7/2". An equal string
        // before and after a command shows it wrote none of them.
        return scratch().scalar(
            R"(
                select concat_ws('/', (select count(*) from quila_pcp.bloqueio_lote_entrada),
                (select count(*) from quila_pcp.hist_bloqueio_lote_entrada),
                (select count(*) from quila_pcp.lote_entrada where bloqueado = 1)))");
    }
    // Answers the lock dialog as a user: sector, reason, document number (when enabled), memo, command.
    void answerDialog(const QString& motivo, const QString& documento, const QString& memo) {
        // The document field is filled only while it is enabled. shownDocument_ records what the
        // dialog shows, so a document unlock can check the number it was opened with.
        driver_.queue(
            [this, motivo, documento, memo](QWidget* window) {
                auto* d = qobject_cast<TF_BloqueioProducaoDetalhe*>(window);
                ASSERT_NE(d, nullptr);
                d->edtSetorResponsavel->setText(QStringLiteral("10"));
                d->edtMotivoBloqueio->setText(motivo);
                if (d->Edt_NumeroDocumento->isEnabled()) {
                    d->Edt_NumeroDocumento->setText(documento);
                }
                d->Memo_Observacao->setPlainText(memo);
                shownDocument_ = d->Edt_NumeroDocumento->text();
                d->B_Bloquear->click();
                // If the dialog is still open after Bloquear, Sair closes it so the modal run
                // ends.
                if (d->isVisible()) {
                    d->B_Sair->click();
                }
            },
            QStringLiteral("TF_BloqueioProducaoDetalhe"));
    }
    // Locks the marked labels through the toolbar and the dialog under document `documento`.
    void lockMarked(const QString& documento) {
        messages_->expectConfirm(kConfirmaBloqueio, true);
        answerDialog(QStringLiteral("1"), documento, QStringLiteral("Observação do teste"));
        // The button is enabled by hand because its enabled state follows the current row. The
        // real click then takes the full path through the confirmation and the dialog.
        control<QToolButton>("B_Bloquear")->setEnabled(true);
        control<QToolButton>("B_Bloquear")->click();
        // A lock ends by searching again, so the test waits before reading the grid.
        waitForSearch();
        EXPECT_TRUE(driver_.ran());
    }

    ModalDriver driver_;
    QString shownDocument_;
};

TEST_F(LockCommandTest, RefusedSelectionsWriteNothing) {
    struct Case {
        const char* name;
        Situacao situacao;
        bool lock;
        std::function<std::vector<int>(LockCommandTest&)> marked;
        QString refusal;
    };
    const auto locked = [](LockCommandTest& t) {
        return t.rows([&](int r) { return t.cell(r, "SITUACAO_BLOQUEIO") == "1"; }, 1);
    };
    const auto unlocked = [](LockCommandTest& t) {
        return t.rows([&](int r) { return t.cell(r, "SITUACAO_BLOQUEIO") != "1"; }, 1);
    };
    const Case cases[] = {
        {"no mark", Todos, true, [](LockCommandTest&) { return std::vector<int>{}; }, kSemSelecao},
        {"no mark, unlock", Todos, false, [](LockCommandTest&) { return std::vector<int>{}; }, kSemSelecao},
        {"locked and unlocked", Todos, true,
         [=](LockCommandTest& t) {
             // locked(t) returns at most one row. Adding the first unlocked row gives a selection
             // of both kinds.
             std::vector<int> both = locked(t);
             both.push_back(unlocked(t).at(0));
             return both;
         },
         QStringLiteral(
             "Não é permitido selecionar etiquetas Bloqueadas e Desbloqueadas ao mesmo tempo! Por favor, "
             "refaça a seleção!")},
        {"lock a locked label", Bloqueados, true, locked,
         QStringLiteral(
             "Para utilizar o botão \"Bloquear\" é necessário selecionar registros desbloqueados! Por "
             "favor, refaça a seleção!")},
        {"unlock an unlocked label", Desbloqueados, false, unlocked,
         QStringLiteral(
             "Para utilizar o botão \"Desbloquear\" é necessário selecionar registros bloqueados! Por "
             "favor, refaça a seleção!")},
        {"unlock a label with a document", Bloqueados, false,
         [](LockCommandTest& t) {
             return t.rows([&](int r) { return !t.cell(r, "NUMERO_DOCUMENTO").isEmpty(); }, 1);
         },
         QStringLiteral(
             "Para desbloquear etiquetas que possuem Número de Documento, utilize a aba Documentos "
             "Bloqueados! Por favor, refaça a seleção!")},
    };
    // Taken once, so that every case together must leave the lock tables unchanged.
    const std::string before = lockState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search(c.situacao);
        const std::vector<int> marked = c.marked(*this);
        // Only the two "no mark" cases may have no rows. Any other case finding none would test
        // the wrong refusal.
        ASSERT_EQ(marked.empty(), c.refusal == kSemSelecao);
        mark(marked);
        messages_->expectWarning(c.refusal);
        press([&] { c.lock ? screen_->B_BloquearClick() : screen_->B_DesbloquearClick(); });
        // Nothing still pending means the expected warning was shown, and only it.
        EXPECT_EQ(messages_->pending(), 0);
        // Each refusal comes before any key is written to list 1.
        EXPECT_TRUE(sessionKeys(1).empty());
    }
    EXPECT_EQ(lockState(), before);
}

TEST_F(LockCommandTest, AShippedLabelStopsWithTheKeysBeforeItWritten) {
    search(Desbloqueados);
    // A produced label in the middle of the result leaves on a sales order. Labels of one product
    // and production day may come in any order, so its neighbours are taken from other days.
    const auto key = [&](int r) { return cell(r, "CODIGO_PRODUTO") + u'|' + cell(r, "DATA_PRODUCAO"); };
    const std::vector<int> produced = withStatus(QStringLiteral("Produzida"), 1000000);
    ASSERT_FALSE(produced.empty());
    // Takes a produced label whose key differs from both the first and the last produced rows, so
    // labels of other days exist both before and after it.
    const auto middle = std::find_if(produced.begin(), produced.end(), [&](int r) {
        return key(r) != key(produced.front()) && key(r) != key(produced.back());
    });
    ASSERT_NE(middle, produced.end());
    const qint64 leaving = id(*middle);
    const QString leavingKey = key(*middle);
    // Makes the label shipped and ties it to an existing order item, which changes its status to
    // "Expedida".
    scratch().exec(
        R"(
            update quila_pcp.lote_entrada set expedido = 1, liberado_saida = 0, id_item_pedido_lote =
            (select min(id_item_pedido_lote) from quila_pcp.lote_entrada) where id_lote_entrada = )" +
        std::to_string(leaving));
    // Shipped labels are no longer active ones.
    control<QButtonGroup>("RdG_SituacaoEtiquetas")->button(1)->click();
    waitForSearch();
    search(Desbloqueados);
    const std::vector<int> shipped = rows([&](int r) { return id(r) == leaving; }, 1);
    ASSERT_EQ(shipped.size(), 1u);
    ASSERT_EQ(cell(shipped[0], "STATUS"), QStringLiteral("Expedida"));
    const auto producedOtherDay = [&](int r) {
        return cell(r, "STATUS") == "Produzida" && key(r) != leavingKey;
    };
    // Up to two labels before the shipped one and one after it, all produced on another day.
    const std::vector<int> before = rows([&](int r) { return r < shipped[0] && producedOtherDay(r); }, 2);
    const std::vector<int> after = rows([&](int r) { return r > shipped[0] && producedOtherDay(r); }, 1);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // Only the labels before the shipped one are expected in the key list.
    const std::set<qint64> written = mark(before);
    mark(shipped);
    mark(after);
    const std::string state = lockState();

    messages_->expectWarning(QStringLiteral(
        "ATENÇÃO! É necessário selecionar somente Produto(s) com Status (Produzida | Devolvida | "
        "Recepcionada) para realizar esta operação. Por favor verifique."));
    press([&] { screen_->B_BloquearClick(); });

    // Keys are written in row order and stop at the shipped label. With two labels before it, list
    // 1 holds exactly those two ids, the label after it is never reached, and no lock is written.
    EXPECT_EQ(sessionKeys(1), written);
    EXPECT_EQ(lockState(), state);
}

TEST_F(LockCommandTest, AnsweringNoLeavesOnlyTheKeys) {
    search(Desbloqueados);
    const std::set<qint64> marked = mark(withStatus(QStringLiteral("Produzida"), 3));
    const std::string state = lockState();
    messages_->expectConfirm(kConfirmaBloqueio, false);
    press([&] { screen_->B_BloquearClick(); });
    // Answering "No" leaves the three marked ids in key list 1 and writes no lock.
    EXPECT_EQ(sessionKeys(1), marked);
    EXPECT_EQ(lockState(), state);
}

// The new document belongs to the company in the bar: with the box emptied after the search the user
// is asked for it, and nothing is written (the server would refuse a document without a company).
TEST_F(LockCommandTest, ALockWithTheCompanyEmptiedAsksForItAndWritesNothing) {
    search(Desbloqueados);
    mark(withStatus(QStringLiteral("Produzida"), 2));
    const std::string state = lockState();
    // The company box is emptied after the search, so the search still had a company but the lock
    // has none.
    control<ui::NumericEdit>("edtEmpresa")->clear();
    messages_->expectWarning(QStringLiteral("Atenção! Informe o campo Empresa!"));
    press([&] { screen_->B_BloquearClick(); });
    EXPECT_EQ(messages_->pending(), 0);
    EXPECT_EQ(lockState(), state);
}

TEST_F(LockCommandTest, ALockWritesDocumentHistoryAndFlagsAndSearchesAgain) {
    for (const Situacao situacao : {Desbloqueados, Todos}) {
        SCOPED_TRACE(situacao);
        search(situacao);
        // The situation value (0 or 2) is part of the number, giving DOC-LOCKCMD-0 and
        // DOC-LOCKCMD-2 so the two passes do not share a document.
        const QString documento = QStringLiteral("DOC-LOCKCMD-%1").arg(situacao);
        const std::set<qint64> marked = mark(withStatus(QStringLiteral("Produzida"), 2));
        ASSERT_EQ(marked.size(), 2u);

        lockMarked(documento);

        // One document, one history row per label, both flagged, all with the server's user and time.
        const std::string doc =
            R"((select id_bloqueio_lote_entrada from quila_pcp.bloqueio_lote_entrada
                 where numero_documento = ')" +
            documento.toStdString() + "')";
        // Exactly one document of company 1 with a sector and a user, dated within 60 seconds of
        // the server's time.
        EXPECT_EQ(scratch().scalar(
                      "select count(*) from quila_pcp.bloqueio_lote_entrada where numero_documento = '" +
                      documento.toStdString() +
                      R"(' and codigo_empresa = 1 and id_setor_industria is not null
                   and usuario_bloqueio = quila.usuario() is not null
                   and abs(extract(epoch from (quila.sysdate() - data_bloqueio))) < 60)"),
                  "1");
        // One history row per marked label. Each row is locked and repeats the document's user,
        // time, number and observation.
        EXPECT_EQ(idsOf(R"(
            select h.id_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada h join
            quila_pcp.bloqueio_lote_entrada b using (id_bloqueio_lote_entrada)
            where h.id_bloqueio_lote_entrada = )" +
                        doc + R"(
                   and h.bloqueado = 1 and h.usuario = b.usuario_bloqueio and h.data_operacao = b.data_bloqueio
                   and h.numero_documento = b.numero_documento and h.observacao_parecer = b.observacao)"),
                  marked);
        EXPECT_EQ(idsOf(R"(
            select id_lote_entrada from quila_pcp.lote_entrada where bloqueado = 1 and id_lote_entrada in
            (select id_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada where id_bloqueio_lote_entrada = )" +
                        doc + ")"),
                  marked);
        // The grid was searched again.
        if (situacao == Desbloqueados) {
            // A search for unlocked labels drops the newly locked ones. A search for all labels
            // shows them as "Bloqueada" under the new document.
            for (qint64 label : marked) {
                EXPECT_EQ(shownLabels().count(label), 0u) << label;
            }
        } else {
            for (int r : rows([&](int r) { return marked.count(id(r)) > 0; })) {
                EXPECT_EQ(cell(r, "STATUS"), QStringLiteral("Bloqueada"));
                EXPECT_EQ(cell(r, "NUMERO_DOCUMENTO"), documento);
            }
        }
        // Both labels are listed among the locked ones, whichever situation the lock was made
        // from.
        search(Bloqueados);
        EXPECT_EQ(
            rows([&](int r) { return marked.count(id(r)) > 0 && cell(r, "STATUS") == "Bloqueada"; }).size(),
            2u);
    }
}

TEST_F(LockCommandTest, ALabelWithoutDocumentIsUnlockedFromTheLabelTab) {
    search(Bloqueados);
    const std::vector<int> locked = rows([&](int r) { return !cell(r, "NUMERO_DOCUMENTO").isEmpty(); }, 1);
    ASSERT_EQ(locked.size(), 1u);
    const qint64 label = id(locked[0]);
    // Its latest lock row without a document number.
    scratch().exec(
        R"(
            update quila_pcp.hist_bloqueio_lote_entrada set numero_documento = null where
            id_hist_bloqueio_lote_entrada = )" +
        cell(locked[0], "ID_HIST_BLOQUEIO_LOTE_ENTRADA").toStdString());
    search(Bloqueados);
    const std::vector<int> row = rows([&](int r) { return id(r) == label; }, 1);
    ASSERT_EQ(row.size(), 1u);
    ASSERT_TRUE(cell(row[0], "NUMERO_DOCUMENTO").isEmpty());
    mark(row);

    messages_->expectConfirm(QStringLiteral("Confirma o Desbloqueio do(s) Produto(s) selecionado(s)?"), true);
    // An empty document is passed. The number is typed only if the dialog enables its field.
    answerDialog(QStringLiteral("11"), {}, QStringLiteral("Parecer: produto liberado"));
    control<QToolButton>("B_Desbloquear")->setEnabled(true);
    control<QToolButton>("B_Desbloquear")->click();
    waitForSearch();
    EXPECT_TRUE(driver_.ran());

    // The label is unflagged, and one unlock history row is added that has no document link and
    // carries the parecer text.
    EXPECT_EQ(number("select bloqueado from quila_pcp.lote_entrada where id_lote_entrada = " +
                     std::to_string(label)),
              0);
    EXPECT_EQ(number(R"(
        select count(*) from quila_pcp.hist_bloqueio_lote_entrada where bloqueado = 0 and
        id_bloqueio_lote_entrada is null and observacao_parecer = 'Parecer: produto liberado' and
        id_lote_entrada = )" +
                     std::to_string(label)),
              1);
    // The search after the unlock lists locked labels, so the unlocked label is gone from it.
    EXPECT_EQ(shownLabels().count(label), 0u);
}

TEST_F(LockCommandTest, MarkedRowsHiddenByTheGridFilterAreLockedButNotCounted) {
    search(Desbloqueados);
    const std::vector<int> produced = withStatus(QStringLiteral("Produzida"), 2000);
    // Two labels of different boxes: one shown by the filter, one hidden.
    int hidden = -1;
    for (int r : produced) {
        // The label is taken from a box other than the first produced row's box, so filtering on
        // that box hides it.
        if (cell(r, "NUMERO_CAIXA") != cell(produced[0], "NUMERO_CAIXA")) {
            hidden = r;
            break;
        }
    }
    ASSERT_GE(hidden, 0);
    const int shown = produced[0];
    control<ui::DataGrid>("cxGridLoteEntrada")
        ->setColumnFilter(QStringLiteral("NUMERO_CAIXA"),
                          ui::ColumnFilter::valueList({cell(shown, "NUMERO_CAIXA")}));

    // Only the hidden label marked: nothing displayed is marked.
    mark({hidden});
    // ContarSelecionados counts only displayed rows, so a mark on a hidden row counts 0 and the
    // lock is refused as having no selection.
    EXPECT_EQ(screen_->ContarSelecionados(), 0);
    messages_->expectWarning(kSemSelecao);
    press([&] { screen_->B_BloquearClick(); });

    // Both marked: counting sees one, the lock takes both.
    const std::set<qint64> both = mark({shown, hidden});
    // The count sees only the shown label, but the lock reads every marked row and takes both.
    EXPECT_EQ(screen_->ContarSelecionados(), 1);
    lockMarked(QStringLiteral("DOC-FILTRO"));
    EXPECT_EQ(idsOf(R"(
        select id_lote_entrada from quila_pcp.hist_bloqueio_lote_entrada h join
        quila_pcp.bloqueio_lote_entrada b using (id_bloqueio_lote_entrada)
        where b.numero_documento = 'DOC-FILTRO')"),
              both);
}

TEST_F(LockCommandTest, AHiddenMarkedLabelWithADocumentBlocksTheLabelUnlock) {
    search(Bloqueados);
    const std::vector<int> withDocument =
        rows([&](int r) { return !cell(r, "NUMERO_DOCUMENTO").isEmpty(); }, 1);
    ASSERT_EQ(withDocument.size(), 1u);
    const int hidden = withDocument[0];
    // A second locked label, without a document number, is the one the filter shows.
    const std::vector<int> other =
        rows([&](int r) { return cell(r, "NUMERO_CAIXA") != cell(hidden, "NUMERO_CAIXA"); }, 1);
    ASSERT_EQ(other.size(), 1u);
    // Removing its document number makes the shown label unlockable from the label tab.
    scratch().exec(
        R"(
            update quila_pcp.hist_bloqueio_lote_entrada set numero_documento = null where
            id_hist_bloqueio_lote_entrada = )" +
        cell(other[0], "ID_HIST_BLOQUEIO_LOTE_ENTRADA").toStdString());
    const qint64 shownLabel = id(other[0]);
    const qint64 hiddenLabel = id(hidden);
    search(Bloqueados);
    const std::vector<int> shown = rows([&](int r) { return id(r) == shownLabel; }, 1);
    const std::vector<int> hiddenRow = rows([&](int r) { return id(r) == hiddenLabel; }, 1);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(hiddenRow.size(), 1u);
    control<ui::DataGrid>("cxGridLoteEntrada")
        ->setColumnFilter(QStringLiteral("NUMERO_CAIXA"),
                          ui::ColumnFilter::valueList({cell(shown[0], "NUMERO_CAIXA")}));
    mark({shown[0], hiddenRow[0]});
    // Only the shown label is counted, although both are marked.
    ASSERT_EQ(screen_->ContarSelecionados(), 1);

    // The unlock would write the hidden label too: it is refused as if it were shown.
    const std::string before = lockState();
    messages_->expectWarning(
        QStringLiteral("Para desbloquear etiquetas que possuem Número de Documento, utilize a aba Documentos "
                       "Bloqueados! Por favor, refaça a seleção!"));
    // The hidden marked label carries a document, so the unlock is refused just as if it were
    // shown.
    press([&] { screen_->B_DesbloquearClick(); });
    EXPECT_EQ(messages_->pending(), 0);
    EXPECT_EQ(lockState(), before);
}

TEST_F(LockCommandTest, ADocumentIsUnlockedFromItsTabUnderKeyNine) {
    search(Desbloqueados);
    // Switching to the documents tab runs that tab's search, which the test waits for.
    control<QTabWidget>("PgC_ControleQualidade")
        ->setCurrentWidget(control<QWidget>("TbS_DocumentosBloqueados"));
    waitForSearch();
    Query& docs = *control<Query>("Qr_Bloqueio_Lote_Entrada");
    ASSERT_TRUE(docs.active());
    ASSERT_FALSE(docs.isEmpty());
    // Takes the first row the grid displays and makes it current before marking it.
    const std::vector<int> displayed = control<ui::DataGrid>("Grid_DocumentosBloqueados")->displayedRows();
    const int row = displayed.at(0);
    docs.moveTo(row);
    const QString key = docs.text(row, docs.fieldIndex(QStringLiteral("ID_BLOQUEIO_LOTE_ENTRADA")));
    const QString numero = docs.text(row, docs.fieldIndex(QStringLiteral("NUMERO_DOCUMENTO")));
    docs.setValue(row, docs.fieldIndex(QStringLiteral("SELECIONADO")), Variant::int32(1));
    EXPECT_EQ(screen_->ContarSelecionados(), 1);

    messages_->expectConfirm(QStringLiteral("Confirma o Desbloqueio do(s) Documento(s) selecionado(s)?"),
                             true);
    answerDialog(QStringLiteral("11"), {}, QStringLiteral("Parecer do documento"));
    press([&] { screen_->B_DesbloquearClick(); });
    EXPECT_TRUE(driver_.ran());

    // The document field is not filled with the empty value passed in, so the dialog's number is
    // the chosen document's own.
    EXPECT_EQ(shownDocument_, numero);
    // A document unlock writes its key to list 9, and the list holds only the one marked document.
    EXPECT_EQ(sessionKeys(9), std::set<qint64>{key.toLongLong()});
    // The document gets an unlock date and the parecer typed in the dialog.
    EXPECT_EQ(scratch().scalar(
                  R"(
                      select count(*) from quila_pcp.bloqueio_lote_entrada where data_desbloqueio is not
                      null and parecer_desbloqueio = 'Parecer do documento' and id_bloqueio_lote_entrada = )" +
                  key.toStdString()),
              "1");
}

}  // namespace
}  // namespace qe::test
