/*
 * Drives the lock and unlock dialog against the demo database. Each case writes the selection into
 * the session's IN-clause lists: list 1 holds label ids, list 11 holds their current history
 * entries and list 9 holds lock documents. The case then opens the dialog modally, and a queued
 * driver action fills the entries and presses the command inside the dialog's event loop. exec
 * returns 1 when the command went through and 2 when the dialog was closed after a refusal or
 * failure. SQL on the tables checks the outcome, and footprint() shows that refusals and server
 * failures wrote nothing.
 */
#include "LockDialogFixture.h"

#include "data/QuilaRoutines.h"
#include "quality/TF_BloqueioProducaoDetalhe.h"
#include "support/ui/SearchWait.h"
#include "ui/NumericEdit.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>

namespace qe::quality {
namespace {

// What the user gives the dialog; sector 10 and reasons 1 ('B') and 11 ('D') are active demo rows.
struct Entry {
    // The sector code as typed; an empty value and "0" are both refused before the sector is
    // looked up.
    QString setor;
    QString motivo;
    // Typed only when the field is enabled; the unlock face disables it, so unlock cases leave it
    // empty.
    QString documento;
    // The observation on a lock, the report on an unlock, where it must keep at least ten
    // characters once trimmed.
    QString memo;
};

class LockDialogTest : public test::LockDialogFixture {
protected:
    // Opens the dialog as the screen does and runs the interaction inside it; the modal result.
    int run(const QString& tipo, double empresa, int tipoDocumento,
            const std::function<void(TF_BloqueioProducaoDetalhe&)>& interaction) {
        // The dialog lives in this frame and the queued action captures it by reference, so that
        // action may only run while exec below is running.
        TF_BloqueioProducaoDetalhe dialog;
        dialog.tipoOperacao = tipo;
        dialog.V_CodigoEmpresa = empresa;
        dialog.V_TipoOperacaoDocumento = tipoDocumento;
        // exec blocks in its own event loop, so the interaction is queued first and runs once a
        // window of that class shows; ran() then proves it actually ran.
        driver_.queue([&](QWidget*) { interaction(dialog); }, QStringLiteral("TF_BloqueioProducaoDetalhe"));
        const int result = dialog.exec();
        EXPECT_TRUE(driver_.ran());
        return result;
    }

    // Fills the entries and presses the command; closes the dialog when it stayed open (refusals).
    int confirm(const QString& tipo, const Entry& entry, int tipoDocumento = 0) {
        // Every case works for company 1.
        return run(tipo, 1, tipoDocumento, [&](TF_BloqueioProducaoDetalhe& d) {
            d.edtSetorResponsavel->setText(entry.setor);
            d.edtMotivoBloqueio->setText(entry.motivo);
            if (d.Edt_NumeroDocumento->isEnabled())
                d.Edt_NumeroDocumento->setText(entry.documento);
            d.Memo_Observacao->setPlainText(entry.memo);
            // A command that goes through closes the dialog. A refusal leaves it visible, so Sair
            // is pressed and exec returns 2.
            d.B_Bloquear->click();
            if (d.isVisible())
                d.B_Sair->click();
        });
    }

    // LimparClausulaIn empties list chave before each value is appended, so a second call replaces
    // the list instead of extending it; ids are stored as reals.
    static void keys(int chave, const std::vector<long long>& values) {
        LimparClausulaIn(chave);
        for (long long v : values)
            GravarClausulaIn(chave, Variant::real(static_cast<double>(v)));
    }

    std::vector<long long> ids(const std::string& sql) const {
        std::vector<long long> result;
        // string_agg folds the first column of any query into one comma list; with SkipEmptyParts
        // an empty result yields an empty vector.
        for (const QString& id :
             QString::fromStdString(scalar("SELECT string_agg(x::text, ',') FROM (" + sql + ") t(x)"))
                 .split(QLatin1Char(','), Qt::SkipEmptyParts))
            result.push_back(id.toLongLong());
        return result;
    }

    // Joins ids for an IN list without a leading comma, for example {5, 8} gives "5,8".
    static std::string list(const std::vector<long long>& v) {
        std::string s;
        for (long long id : v)
            s += (s.empty() ? "" : ",") + std::to_string(id);
        return s;
    }

    // Rows written by a lock or unlock, to show that a refusal or a failure wrote nothing.
    std::string footprint() const {
        // Four counts joined by '/': documents, unlocked documents, history rows and locked
        // labels; comparing the string before and after shows whether anything was written.
        return scalar(
            R"(
                SELECT (SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada) || '/' ||
                (SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada WHERE data_desbloqueio IS NOT NULL) ||
                '/' || (SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada) || '/' ||
                (SELECT count(*) FROM quila_pcp.lote_entrada WHERE bloqueado = 1))");
    }
};

TEST_F(LockDialogTest, LockWritesOneDocumentAHistoryRowPerLabelAndTheFlags) {
    const auto labels =
        ids("SELECT id_lote_entrada FROM quila_pcp.lote_entrada WHERE bloqueado = 0 ORDER BY 1 LIMIT 2");
    ASSERT_EQ(labels.size(), 2u);
    // List 1 gets the two free labels to lock.
    keys(1, labels);
    // coalesce gives 0 on an empty table, so the newer-document check below still works.
    const long long lastDocument =
        number("SELECT coalesce(max(id_bloqueio_lote_entrada), 0) FROM quila_pcp.bloqueio_lote_entrada");

    EXPECT_EQ(
        confirm(QStringLiteral("B"), {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral(" DOC-77 "),
                                      QStringLiteral("Temperatura da câmara 2")}),
        1);

    // A subquery text, spliced into the SQL below, that names the newest document.
    const std::string document =
        "(SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada)";
    EXPECT_GT(number(document), lastDocument);
    // The server's user and clock, not the workstation's.
    EXPECT_EQ(scalar(
                  R"(
            SELECT concat_ws('|', codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento,
            observacao, usuario_bloqueio = upper(session_user),
            abs(extract(epoch FROM data_bloqueio - localtimestamp)) < 120, data_desbloqueio IS NULL)
            FROM quila_pcp.bloqueio_lote_entrada WHERE id_bloqueio_lote_entrada = )" +
                  document),
              "1|1|1| DOC-77 |Temperatura da câmara 2|t|t|t");
    // One history row per label, ordered by label id; each row is flagged locked and carries the
    // document's sector, reason and number.
    EXPECT_EQ(
        scalar(R"(
            SELECT string_agg(concat_ws('|', id_lote_entrada, bloqueado, id_setor_industria,
            id_motivo_bloqueio,
            numero_documento, usuario = upper(session_user)), ',' ORDER BY id_lote_entrada)
            FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_bloqueio_lote_entrada = )" +
               document),
        std::to_string(labels[0]) + "|1|1|1| DOC-77 |t," + std::to_string(labels[1]) + "|1|1|1| DOC-77 |t");
    // Both labels now carry the lock flag.
    EXPECT_EQ(
        number("SELECT count(*) FROM quila_pcp.lote_entrada WHERE bloqueado = 1 AND id_lote_entrada IN (" +
               list(labels) + ")"),
        2);
}

TEST_F(LockDialogTest, LabelUnlockWithATenCharacterReportClearsTheFlagWithoutTouchingDocuments) {
    const auto labels =
        ids("SELECT id_lote_entrada FROM quila_pcp.lote_entrada WHERE bloqueado = 1 ORDER BY 1 LIMIT 1");
    ASSERT_EQ(labels.size(), 1u);
    // As the label tab offers it: its current lock without a document number, that entry as key 11.
    const std::string current =
        "(SELECT id_hist_bloqueio_atual FROM quila_pcp.lote_entrada WHERE id_lote_entrada = " +
        std::to_string(labels[0]) + ")";
    // Clearing the number on the label's current entry makes it an entry the label tab may free.
    scratch_->exec(
        R"(
            UPDATE quila_pcp.hist_bloqueio_lote_entrada SET numero_documento = NULL
            WHERE id_hist_bloqueio_lote_entrada = )" +
        current);
    // List 1 names the label and list 11 names its current entry, which is the pairing the search
    // showed.
    keys(1, labels);
    keys(11, ids("SELECT " + current));
    // Open documents are counted first, so the check at the end can show that the unlock left them
    // all open.
    const std::string documents =
        scalar("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada WHERE data_desbloqueio IS NULL");

    // Ten characters once trimmed: the least a report may have.
    EXPECT_EQ(confirm(QStringLiteral("D"),
                      {QStringLiteral("20"), QStringLiteral("11"), {}, QStringLiteral("  Liberado 1 \n")}),
              1);

    const std::string label = std::to_string(labels[0]);
    EXPECT_EQ(number("SELECT bloqueado FROM quila_pcp.lote_entrada WHERE id_lote_entrada = " + label), 0);
    // The label's latest entry, by time and then by id: unlocked, sector 20 stored as id 2, reason
    // 11 as id 6, no document, no number, and the report as typed.
    EXPECT_EQ(scalar(R"(
        SELECT concat_ws('|', bloqueado, id_setor_industria, id_motivo_bloqueio,
        coalesce(id_bloqueio_lote_entrada, 0), coalesce(numero_documento, '-'), observacao_parecer)
        FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = )" +
                     label + " ORDER BY data_operacao DESC, id_hist_bloqueio_lote_entrada DESC LIMIT 1"),
              "0|2|6|0|-|  Liberado 1 \n");
    EXPECT_EQ(scalar("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada WHERE data_desbloqueio IS NULL"),
              documents);
}

TEST_F(LockDialogTest, LabelsChangedSinceTheSearchAreRefusedWithTheirCountAndTheAdvice) {
    // Two labels the screen showed free, locked meanwhile by another user
    keys(1, ids("SELECT id_lote_entrada FROM quila_pcp.lote_entrada WHERE bloqueado = 1 ORDER BY 1 LIMIT 2"));
    const std::string before = footprint();

    // This refusal is an error box rather than a warning; its count is the two labels in list 1.
    messages_.expectError(QStringLiteral(
        "Falha ao Bloquear os Produtos da Produção!\r\n2 etiquetas foram alteradas por outro "
        "usuário depois da pesquisa. Nada foi gravado: pesquise novamente e refaça a seleção."));
    // The refusal leaves the dialog open, so confirm closes it and exec returns 2.
    EXPECT_EQ(
        confirm(QStringLiteral("B"), {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("D9"), {}}),
        2);
    messages_.verify();
    EXPECT_EQ(footprint(), before);
}

TEST_F(LockDialogTest, DocumentUnlockClosesTheDocumentAndReleasesItsLabels) {
    // Picks an open document that is still the current lock of at least one locked label, so the
    // unlock has labels to release.
    const auto documents = ids(R"(
        SELECT b.id_bloqueio_lote_entrada FROM quila_pcp.bloqueio_lote_entrada b WHERE
        b.data_desbloqueio IS NULL
        AND EXISTS (SELECT 1 FROM quila_pcp.lote_entrada l JOIN quila_pcp.hist_bloqueio_lote_entrada h
        ON h.id_hist_bloqueio_lote_entrada = l.id_hist_bloqueio_atual
        WHERE l.bloqueado = 1 AND h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada) ORDER BY 1 LIMIT 1)");
    ASSERT_EQ(documents.size(), 1u);
    const std::string document = std::to_string(documents[0]);
    // List 9 names the document; tipoDocumento 1 below selects the document unlock.
    keys(9, documents);

    EXPECT_EQ(confirm(QStringLiteral("D"),
                      {QStringLiteral("30"),
                       QStringLiteral("12"),
                       {},
                       QStringLiteral("Liberado pelo serviço de inspeção")},
                      1),
              1);

    // The document is closed with sector 30 stored as id 3 and reason 12 as id 7, with the report
    // and the server user.
    EXPECT_EQ(scalar(R"(
        SELECT concat_ws('|', id_setor_industria, id_motivo_bloqueio, parecer_desbloqueio,
        usuario_desbloqueio = upper(session_user), data_desbloqueio IS NOT NULL)
        FROM quila_pcp.bloqueio_lote_entrada WHERE id_bloqueio_lote_entrada = )" +
                     document),
              "3|7|Liberado pelo serviço de inspeção|t|t");
    // No locked label still has its current entry in this document.
    EXPECT_EQ(number(R"(
        SELECT count(*) FROM quila_pcp.lote_entrada l JOIN quila_pcp.hist_bloqueio_lote_entrada h
        ON h.id_hist_bloqueio_lote_entrada = l.id_hist_bloqueio_atual
        WHERE l.bloqueado = 1 AND h.id_bloqueio_lote_entrada = )" +
                     document),
              0);
}

TEST_F(LockDialogTest, RefusalsComeInOrderAndWriteNothing) {
    struct Case {
        const char* tipo;
        Entry entry;
        const char* warning;
    };
    const QString ok = QStringLiteral("Parecer completo");
    // Each case passes every check before the one it targets, so the warning it gets shows the
    // order of checks. That order is sector, sector lookup, reason, reason lookup for this
    // operation, a blank number on a lock, then a blank or short report on an unlock. For example,
    // "  123456789  " trims to nine characters and is refused.
    const Case cases[] = {
        {"B",
         {{}, QStringLiteral("1"), QStringLiteral("D1"), {}},
         "OPERAÇÃO NÃO PERMITIDA! É necessário informar um Setor Responsável Válido. Por favor verifique."},
        {"B",
         {QStringLiteral("0"), {}, {}, {}},
         "OPERAÇÃO NÃO PERMITIDA! É necessário informar um Setor Responsável Válido. Por favor verifique."},
        // Sector 60 exists but is inactive.
        {"B",
         {QStringLiteral("60"), QStringLiteral("1"), QStringLiteral("D1"), {}},
         "ATENÇÃO! SetorResponsavel não localizada.Por favor verifique."},
        {"B",
         {QStringLiteral("10"), {}, {}, {}},
         "OPERAÇÃO NÃO PERMITIDA! É necessário informar um Motivo Válido. Por favor verifique."},
        // Reason 11 serves unlocks, reason 5 is inactive, reason 1 serves locks.
        {"B",
         {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("D1"), {}},
         "ATENÇÃO! MotivoBloqueio não localizada.Por favor verifique."},
        {"B",
         {QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("D1"), {}},
         "ATENÇÃO! MotivoBloqueio não localizada.Por favor verifique."},
        {"D",
         {QStringLiteral("10"), QStringLiteral("1"), {}, ok},
         "ATENÇÃO! MotivoBloqueio não localizada.Por favor verifique."},
        {"B",
         {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("   "), {}},
         "OPERAÇÃO NÃO PERMITIDA! É necessário informar o campo \"Número Documento\"."},
        {"D",
         {QStringLiteral("10"), QStringLiteral("11"), {}, QStringLiteral(" \n\t ")},
         "OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o Parecer!."},
        {"D",
         {QStringLiteral("10"), QStringLiteral("11"), {}, QStringLiteral("  123456789  ")},
         "OPERAÇÃO NÃO PERMITIDA! Para realizar o Desbloqueio, é necessário informar o Parecer com valor "
         "maior "
         "que 10 caracteres!."},
    };
    // One free label is enough, since every case is refused before anything is written.
    keys(1, ids("SELECT id_lote_entrada FROM quila_pcp.lote_entrada WHERE bloqueado = 0 ORDER BY 1 LIMIT 1"));
    const std::string before = footprint();
    for (const Case& c : cases) {
        // Each case expects exactly its own warning, and verify checks that the warning was shown
        // before the next case starts.
        messages_.expectWarning(QString::fromUtf8(c.warning));
        EXPECT_EQ(confirm(QString::fromLatin1(c.tipo), c.entry), 2) << c.warning;
        messages_.verify();
    }
    // Ten refusals together changed none of the four counts.
    EXPECT_EQ(footprint(), before);
}

TEST_F(LockDialogTest, AServerFailureRollsEverythingBackAndReturnsCancel) {
    // The trigger raises on every history insert, so the lock fails partway through its writes.
    scratch_->exec(R"sql(
        CREATE FUNCTION public.falha_teste() RETURNS trigger LANGUAGE plpgsql AS
          $$ BEGIN RAISE EXCEPTION 'Histórico indisponível'; END $$;
        CREATE TRIGGER falha_teste BEFORE INSERT ON quila_pcp.hist_bloqueio_lote_entrada
          FOR EACH ROW EXECUTE FUNCTION public.falha_teste();
    )sql");
    keys(1, ids("SELECT id_lote_entrada FROM quila_pcp.lote_entrada WHERE bloqueado = 0 ORDER BY 1 LIMIT 2"));
    const std::string before = footprint();

    // The server's exception text follows the dialog's heading after a CRLF.
    messages_.expectError(
        QStringLiteral("Falha ao Bloquear os Produtos da Produção!\r\nHistórico indisponível"));
    EXPECT_EQ(
        confirm(QStringLiteral("B"), {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("D9"), {}}),
        2);
    messages_.verify();

    EXPECT_EQ(footprint(), before);  // not even the lock document, written before the failing rows
    // The dialog leaves no transaction open after the failure.
    EXPECT_FALSE(database_->inTransaction());
    // The session is usable again: its key list is still there for another try.
    EXPECT_EQ(number("SELECT 1"), 1);
}

TEST_F(LockDialogTest, UnlockFaceOffersOnlyUnlockReasonsThroughF3) {
    // Opens the unlock face for a document unlock: operation D, company 1, document type 1.
    const int result = run(QStringLiteral("D"), 1, 1, [&](TF_BloqueioProducaoDetalhe& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Desbloquear Produção"));
        EXPECT_EQ(d.B_Bloquear->text(), QStringLiteral("Des&bloquear"));
        EXPECT_EQ(d.B_Bloquear->toolTip(), QStringLiteral("Desbloquear Produção"));
        EXPECT_EQ(d.lblMotivoBloqueio->text(), QStringLiteral("Motivo Desbloqueio"));
        EXPECT_EQ(d.Lbl_ObservacaoParecer->text(), QStringLiteral("Parecer"));
        EXPECT_FALSE(d.Edt_NumeroDocumento->isEnabled());

        std::set<int> offered;
        // F3 opens the global search modally, so its action is queued before the key press and
        // runs inside the search.
        driver_.queue(
            [&](QWidget*) {
                // Waits until the grid's rows have loaded before reading them.
                test::waitForSearches(search_.get());
                const QAbstractItemModel* model = search_->DBGrid1->model();
                for (int row = 0; row < model->rowCount(); ++row)
                    offered.insert(model->index(row, 0).data(Qt::EditRole).toInt());
                // Selects the second grid row, which the expectations below show to be reason code
                // 12.
                search_->DBGrid1->setCurrentIndex(model->index(1, 0));
                search_->B_OKClick();
            },
            QStringLiteral("TF_PesquisaGlobal5"));
        d.edtMotivoBloqueio->setFocus();
        QTest::keyClick(d.edtMotivoBloqueio, Qt::Key_F3);

        // Only codes 11, 12 and 13 were offered, and no lock reason was among them.
        EXPECT_EQ(offered, (std::set<int>{11, 12, 13}));
        EXPECT_EQ(d.edtMotivoBloqueio->text(), QStringLiteral("12"));
        EXPECT_EQ(d.txtMotivoBloqueio->text(), QStringLiteral("Liberado pelo SIF"));
        EXPECT_TRUE(d.validou);
        // Code 12 is stored under id 7.
        EXPECT_EQ(d.chaveMotivoBloqueio(), 7);
        d.B_Sair->click();
    });
    // Leaving through Sair gives 2 even though the reason was validated.
    EXPECT_EQ(result, 2);
}

TEST_F(LockDialogTest, LockFaceOnShow) {
    // Opens the lock face for company 1 with document type 0.
    run(QStringLiteral("B"), 1, 0, [](TF_BloqueioProducaoDetalhe& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bloquear Produção"));
        EXPECT_EQ(d.B_Bloquear->text(), QStringLiteral("&Bloquear"));
        EXPECT_EQ(d.lblMotivoBloqueio->text(), QStringLiteral("Motivo Bloqueio"));
        EXPECT_EQ(d.Lbl_ObservacaoParecer->text(), QStringLiteral("Observação"));
        EXPECT_TRUE(d.Edt_NumeroDocumento->isEnabled());
        EXPECT_EQ(d.Edt_NumeroDocumento->maxLength(), 100);
        d.B_Sair->click();
    });
}

}  // namespace
}  // namespace qe::quality
