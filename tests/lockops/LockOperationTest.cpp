// What each lock operation writes: the lock document, one history row per label with sector,
// reason, user, time, document and text, and the labels' flags; and what it leaves alone.

#include "LockSession.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace qe::test {
namespace {

using Opt = std::optional<std::string>;

constexpr long long A = 7100001, B = 7100002, C = 7100003, D = 7100004, E = 7100005;

class LockOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<ScratchDatabase>();
        s_ = std::make_unique<LockSession>(db_->conninfo());
        createLabels(pg(), A, 5);
        user_ = pg().text("SELECT upper(session_user)");
    }

    // Whatever a test wrote, every label keeps the lock state its history gives.
    void TearDown() override {
        if (s_) {
            EXPECT_EQ(pg().text("SELECT count(*) FROM quila_pcp.bloqueio_atual_divergencias()"), "0");
        }
    }

    PgConnection& pg() { return s_->pg(); }

    long long lock(const Keys& labels, const std::string& numero) {
        s_->writeKeys(1, labels);
        LockDialogCall call;
        call.numeroDocumento = numero;
        s_->lockDialog(call);
        return std::stoll(
            pg().text("SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada"));
    }

    void labelUnlock(const Keys& labels) {
        s_->writeLabelKeys(labels);
        LockDialogCall call;
        call.tipoOperacao = "D";
        call.setor = 2;
        call.motivo = 6;
        call.numeroDocumento = "";
        call.observacaoParecer = "Parecer da etiqueta";
        s_->lockDialog(call);
    }

    // The document's columns after its key, as text.
    Row document(long long id) {
        return pg()
            .query(
                R"(
                SELECT codigo_empresa, id_setor_industria, id_motivo_bloqueio, numero_documento, observacao,
                usuario_bloqueio, CAST(data_bloqueio AS text), parecer_desbloqueio, usuario_desbloqueio,
                CAST(data_desbloqueio AS text) FROM quila_pcp.bloqueio_lote_entrada
                WHERE id_bloqueio_lote_entrada = $1)",
                {std::to_string(id)})
            .at(0);
    }

    // The label's history, oldest key first: document, flag, sector, reason, user, number, text.
    std::vector<Row> history(long long label) {
        return pg().query(
            R"(
                SELECT id_bloqueio_lote_entrada, bloqueado, id_setor_industria, id_motivo_bloqueio, usuario,
                numero_documento, observacao_parecer FROM quila_pcp.hist_bloqueio_lote_entrada
                WHERE id_lote_entrada = $1 ORDER BY id_hist_bloqueio_lote_entrada)",
            {std::to_string(label)});
    }

    // The flags of the labels, "1 0 ..." in the order given.
    std::string flags(const Keys& labels) {
        return pg().text(
            R"(
            SELECT string_agg(CAST(le.bloqueado AS text), ' ' ORDER BY k.n) FROM unnest(CAST($1 AS bigint[]))
            WITH ORDINALITY AS k(id, n) JOIN quila_pcp.lote_entrada le ON le.id_lote_entrada = k.id)",
            {arrayText(labels)});
    }

    // Labels whose flag disagrees with their latest history row (time, then key).
    std::string flagsAgainstLatestRow() {
        return pg().text(
            R"(
                SELECT count(*) FROM quila_pcp.lote_entrada le WHERE le.id_lote_entrada BETWEEN $1 AND $2
                AND le.bloqueado <> coalesce((SELECT h.bloqueado FROM quila_pcp.hist_bloqueio_lote_entrada h
                WHERE h.id_lote_entrada = le.id_lote_entrada ORDER BY h.data_operacao DESC,
                h.id_hist_bloqueio_lote_entrada DESC LIMIT 1), 0))",
            {std::to_string(A), std::to_string(E)});
    }

    // "documents history-rows": how many rows the two tables hold.
    std::string counts() {
        return pg().text(
            R"(
                SELECT (SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada) || ' ' ||
                (SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada))");
    }
    std::string countsPlus(const std::string& base, int documents, int rows) {
        const auto space = base.find(' ');
        return std::to_string(std::stoll(base.substr(0, space)) + documents) + " " +
               std::to_string(std::stoll(base.substr(space + 1)) + rows);
    }

    bool between(const Opt& when, const std::string& from, const std::string& to) {
        return when && *when >= from && *when <= to;
    }

    std::unique_ptr<ScratchDatabase> db_;
    std::unique_ptr<LockSession> s_;
    std::string user_;
};

TEST_F(LockOperationTest, LockWritesOneDocumentOneRowPerLabelAndTheFlags) {
    // Given a key list in no order, naming C twice
    const std::string rowsBefore = counts();
    const std::string before = s_->now();
    const long long doc = lock({C, A, C, B}, "DOC-1");
    const std::string after = s_->now();
    EXPECT_EQ(counts(), countsPlus(rowsBefore, 1, 3));

    const Row d = document(doc);
    EXPECT_EQ(d[0], "1");
    EXPECT_EQ(d[1], "1");
    EXPECT_EQ(d[2], "1");
    EXPECT_EQ(d[3], "DOC-1");
    EXPECT_EQ(d[4], "Observação do bloqueio de teste");
    EXPECT_EQ(d[5], user_);
    EXPECT_TRUE(between(d[6], before, after)) << d[6].value_or("null");
    EXPECT_EQ(d[7], std::nullopt);
    EXPECT_EQ(d[8], std::nullopt);
    EXPECT_EQ(d[9], std::nullopt);

    // Then one lock row per label, keys in label order, stamped like the document
    const auto rows = pg().query(
        R"(
        SELECT id_lote_entrada, id_setor_industria, id_motivo_bloqueio, bloqueado, usuario, numero_documento,
        observacao_parecer, CAST(data_operacao AS text) FROM quila_pcp.hist_bloqueio_lote_entrada
        WHERE id_bloqueio_lote_entrada = $1 ORDER BY id_hist_bloqueio_lote_entrada)",
        {std::to_string(doc)});
    ASSERT_EQ(rows.size(), 3u);
    const Keys expected{A, B, C};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], (Row{std::to_string(expected[i]), "1", "1", "1", user_, "DOC-1",
                                "Observação do bloqueio de teste", d[6]}));
    }
    EXPECT_EQ(flags({A, B, C, D, E}), "1 1 1 0 0");
    EXPECT_EQ(flagsAgainstLatestRow(), "0");
}

TEST_F(LockOperationTest, LabelUnlockWritesUnlockRowsAndClosesTheDocumentItEmpties) {
    // A lock without a number: the label tab may free its labels one by one
    const long long doc = lock({A, B, C}, "");
    const Row documentBefore = document(doc);
    const std::string rowsBefore = counts();

    labelUnlock({C, B});

    EXPECT_EQ(counts(), countsPlus(rowsBefore, 0, 2));
    EXPECT_EQ(flags({A, B, C}), "1 0 0");
    for (long long label : {B, C}) {
        const auto rows = history(label);
        ASSERT_EQ(rows.size(), 2u);
        // An empty number is stored as null, the way the ERP's database stores empty texts
        EXPECT_EQ(rows[1], (Row{std::nullopt, "0", "2", "6", user_, std::nullopt, "Parecer da etiqueta"}));
    }
    EXPECT_EQ(history(A).size(), 1u);
    EXPECT_EQ(document(doc), documentBefore);
    EXPECT_EQ(flagsAgainstLatestRow(), "0");

    // Freeing its last label leaves the document holding nothing: it is closed with that unlock's data
    const std::string before = s_->now();
    labelUnlock({A});
    const Row closed = document(doc);
    EXPECT_EQ(Row(closed.begin(), closed.begin() + 7),
              (Row{documentBefore[0], "2", "6", documentBefore[3], documentBefore[4], documentBefore[5],
                   documentBefore[6]}));
    EXPECT_EQ(closed[7], "Parecer da etiqueta");
    EXPECT_EQ(closed[8], user_);
    ASSERT_TRUE(closed[9].has_value());
    EXPECT_GE(*closed[9], before);
    EXPECT_EQ(flags({A, B, C}), "0 0 0");
}

TEST_F(LockOperationTest, DocumentUnlockFreesOnlyTheLabelsItStillHolds) {
    // Given a document of A, B and C where, as earlier programs left them, C was locked again under
    // another document in the same second and B was freed on its own
    const long long doc1 = lock({A, B, C}, "DOC-1");
    const long long doc2 = lock({D}, "DOC-2");
    pg().exec(
        R"(
        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, id_setor_industria,
        id_motivo_bloqueio, bloqueado, data_operacao, usuario, id_bloqueio_lote_entrada, numero_documento)
        SELECT x.label, 1, 1, x.flag, b.data_bloqueio, 'OUTRO', x.doc, x.numero
        FROM quila_pcp.bloqueio_lote_entrada b, (VALUES (CAST($2 AS bigint), 1, CAST($4 AS bigint), 'DOC-2'),
        ($3, 0, NULL, NULL)) x(label, flag, doc, numero) WHERE b.id_bloqueio_lote_entrada = $1)",
        {std::to_string(doc1), std::to_string(C), std::to_string(B), std::to_string(doc2)});
    const Row other = document(doc2);

    // When the first document is unlocked
    s_->writeKeys(9, {doc1});
    LockDialogCall call;
    call.tipoOperacao = "D";
    call.setor = 3;
    call.motivo = 7;
    call.numeroDocumento = "";
    call.observacaoParecer = "Parecer do documento";
    call.tipoOperacaoDocumento = 1;
    const std::string rowsBefore = counts();
    const std::string before = s_->now();
    s_->lockDialog(call);
    const std::string after = s_->now();
    EXPECT_EQ(counts(), countsPlus(rowsBefore, 0, 1));

    // Then it carries the unlock and keeps its number; only A gets an unlock row
    const Row d = document(doc1);
    EXPECT_EQ(d[1], "3");
    EXPECT_EQ(d[2], "7");
    EXPECT_EQ(d[3], "DOC-1");
    EXPECT_EQ(d[7], "Parecer do documento");
    EXPECT_EQ(d[8], user_);
    EXPECT_TRUE(between(d[9], before, after)) << d[9].value_or("null");
    const auto rowsA = history(A);
    ASSERT_EQ(rowsA.size(), 2u);
    EXPECT_EQ(rowsA[1], (Row{std::to_string(doc1), "0", "3", "7", user_, "DOC-1", "Parecer do documento"}));
    EXPECT_EQ(history(B).size(), 2u);
    EXPECT_EQ(history(C).size(), 2u);
    EXPECT_EQ(flags({A, B, C}), "0 0 1");
    EXPECT_EQ(document(doc2), other);

    // And unlocking it again from a screen that still listed it is refused: A changed meanwhile
    const auto state = lockState(pg());
    try {
        s_->lockDialog(call);
        ADD_FAILURE() << "accepted";
    } catch (const PgError& e) {
        EXPECT_EQ(changedLabels(e.what()), 1) << e.what();
    }
    EXPECT_EQ(lockState(pg()), state);
    EXPECT_EQ(flagsAgainstLatestRow(), "0");
}

TEST_F(LockOperationTest, DocumentDetailsUnlockOnceWithTheBoundNumber) {
    const long long doc = lock({A, B}, "DOC-1");
    DocumentCall call;
    call.documento = doc;
    call.numeroDocumento = "DOC-1A";
    call.observacao = "não gravada";

    // An operation other than unlock is refused before anything is written
    const auto untouched = lockState(pg());
    DocumentCall lockCall = call;
    lockCall.tipoOperacao = "B";
    EXPECT_THROW(s_->documentDetails(lockCall), PgError);
    EXPECT_EQ(lockState(pg()), untouched);

    s_->documentDetails(call);

    const Row d = document(doc);
    EXPECT_EQ(d[1], "2");
    EXPECT_EQ(d[2], "6");
    EXPECT_EQ(d[3], "DOC-1A");
    EXPECT_EQ(d[4], "Observação do bloqueio de teste");
    EXPECT_EQ(d[7], "Produto liberado após análise");
    EXPECT_EQ(d[8], user_);
    for (long long label : {A, B}) {
        EXPECT_EQ(history(label).back(), (Row{std::to_string(doc), "0", "2", "6", user_, "DOC-1A",
                                              "Produto liberado após análise"}));
    }
    EXPECT_EQ(flags({A, B}), "0 0");

    // A document already unlocked is left as it is
    const auto state = lockState(pg());
    call.parecer = "Segunda tentativa de liberação";
    s_->documentDetails(call);
    EXPECT_EQ(lockState(pg()), state);
}

TEST_F(LockOperationTest, ReturnReleasePassesFreeTheCheckedLabelsAndStampEveryPass) {
    // Given a return lock of five labels
    const long long doc = lock({A, B, C, D, E}, "DEV-1");
    pg().exec(
        R"(
            UPDATE quila_pcp.bloqueio_lote_entrada SET id_boletim_ocorrencia_dev =
            (SELECT min(id_boletim_ocorrencia_dev) FROM quila_ven.boletim_ocorrencia_dev)
            WHERE id_bloqueio_lote_entrada = $1)",
        {std::to_string(doc)});
    DocumentCall call;
    call.documento = doc;
    call.numeroDocumento = "DEV-1";
    call.parecer = "Primeira análise da devolução";

    // First pass: two of five
    s_->writeKeys(10, {B, A});
    s_->returnRelease(call);
    EXPECT_EQ(flags({A, B, C, D, E}), "0 0 1 1 1");
    Row d = document(doc);
    EXPECT_EQ(d[7], "Primeira análise da devolução");
    EXPECT_NE(d[9], std::nullopt);
    EXPECT_EQ(history(A).back(), (Row{std::to_string(doc), "0", "2", "6", user_, "DEV-1", call.parecer}));

    // E is freed meanwhile by another program
    pg().exec(
        R"(
        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, usuario)
        VALUES ($1, 0, quila.sysdate(), 'OUTRO'))",
        {std::to_string(E)});

    // Second pass: the rest, with A (already free) and E (freed meanwhile) checked as well
    call.motivo = 7;
    call.parecer = "Segunda análise da devolução";
    s_->writeKeys(10, {C, D, E, A});
    s_->returnRelease(call);
    EXPECT_EQ(flags({A, B, C, D, E}), "0 0 0 0 0");
    d = document(doc);
    EXPECT_EQ(d[2], "7");
    EXPECT_EQ(d[7], "Segunda análise da devolução");
    EXPECT_EQ(history(A).size(), 2u);
    EXPECT_EQ(history(E).size(), 2u);
    EXPECT_EQ(history(E).back()[0], std::nullopt);
    EXPECT_EQ(history(D).back(), (Row{std::to_string(doc), "0", "2", "7", user_, "DEV-1", call.parecer}));

    // A pass whose labels are all free still stamps the document
    call.parecer = "Terceira análise sem etiquetas";
    s_->returnRelease(call);
    EXPECT_EQ(document(doc)[7], "Terceira análise sem etiquetas");
    EXPECT_EQ(flagsAgainstLatestRow(), "0");
}

TEST_F(LockOperationTest, AReturnReleaseOfAProductionDocumentIsRefused) {
    // Given a production document holding two labels
    const long long doc = lock({A, B}, "DOC-1");
    pg().exec("SET ROLE quila_user");
    const auto before = lockState(pg());

    // When the role calls the return release on it for one of them
    s_->writeKeys(10, {A});
    DocumentCall call;
    call.documento = doc;
    call.numeroDocumento = "DOC-1";

    // Then it is refused: stamped, the document would be closed while B stays held under it, out of
    // reach of every unlock (closed documents are not listed, its number keeps it off the label tab)
    try {
        s_->returnRelease(call);
        ADD_FAILURE() << "accepted";
    } catch (const PgError& e) {
        EXPECT_NE(std::string(e.what()).find("não é um bloqueio de devolução"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(lockState(pg()), before);
}

TEST_F(LockOperationTest, UnlockingAPartlyReleasedReturnFreesWhatItStillHolds) {
    // Given a return lock of three labels, analysed once with one label released
    const long long doc = lock({A, B, C}, "DEV-2");
    pg().exec(
        R"(
            UPDATE quila_pcp.bloqueio_lote_entrada SET id_boletim_ocorrencia_dev =
            (SELECT min(id_boletim_ocorrencia_dev) FROM quila_ven.boletim_ocorrencia_dev)
            WHERE id_bloqueio_lote_entrada = $1)",
        {std::to_string(doc)});
    DocumentCall release;
    release.documento = doc;
    release.numeroDocumento = "DEV-2";
    release.parecer = "Análise parcial da devolução";
    s_->writeKeys(10, {A});
    s_->returnRelease(release);
    const Row analysed = document(doc);

    // When the returns tab unlocks it as a whole
    s_->writeKeys(9, {doc});
    LockDialogCall call;
    call.tipoOperacao = "D";
    call.setor = 3;
    call.motivo = 7;
    call.numeroDocumento = "";
    call.observacaoParecer = "Liberação do restante";
    call.tipoOperacaoDocumento = 1;
    s_->lockDialog(call);

    // Then the two labels it still held are freed under it, and its analysis stays as recorded
    EXPECT_EQ(flags({A, B, C}), "0 0 0");
    for (long long label : {B, C}) {
        EXPECT_EQ(history(label).back(),
                  (Row{std::to_string(doc), "0", "3", "7", user_, "DEV-2", "Liberação do restante"}));
    }
    EXPECT_EQ(history(A).size(), 2u);
    EXPECT_EQ(document(doc), analysed);
    EXPECT_EQ(flagsAgainstLatestRow(), "0");
}

TEST_F(LockOperationTest, RefusesLabelsChangedSinceTheScreenShowedThem) {
    // Given C and D locked without a number and E under a numbered document
    lock({C, D}, "");
    const long long docE = lock({E}, "DOC-E");
    LockSession other(db_->conninfo());
    LockDialogCall lockCall;
    LockDialogCall unlockCall;
    unlockCall.tipoOperacao = "D";
    unlockCall.motivo = 6;
    unlockCall.numeroDocumento = "";
    LockDialogCall documentCall = unlockCall;
    documentCall.tipoOperacaoDocumento = 1;
    auto refused = [&](const LockDialogCall& call, long long changed) {
        const auto before = lockState(pg());
        try {
            s_->lockDialog(call);
            ADD_FAILURE() << "accepted";
        } catch (const PgError& e) {
            EXPECT_EQ(changedLabels(e.what()), changed) << e.what();
        }
        EXPECT_EQ(lockState(pg()), before);
    };

    // A lock of labels of which two are locked
    s_->writeKeys(1, {A, C, B, E});
    refused(lockCall, 2);

    // A label unlock after another session freed D and locked it again
    s_->writeLabelKeys({C, D});
    other.writeLabelKeys({D});
    other.lockDialog(unlockCall);
    other.writeKeys(1, {D});
    lockCall.numeroDocumento = "";
    other.lockDialog(lockCall);
    refused(unlockCall, 1);

    // A label unlock of a label whose lock carries a document number
    s_->writeLabelKeys({C, E});
    refused(unlockCall, 1);

    // A document unlock after another session unlocked the document
    s_->writeKeys(9, {docE});
    other.writeKeys(9, {docE});
    other.lockDialog(documentCall);
    refused(documentCall, 1);

    // What did not change goes through
    s_->writeLabelKeys({C});
    s_->lockDialog(unlockCall);
    EXPECT_EQ(flags({A, B, C, D, E}), "0 0 0 1 0");
}

TEST_F(LockOperationTest, TheCheckNamesLabelsWhoseKeptStateDriftedAndTheFillingMendsThem) {
    lock({A, B}, "DOC-1");
    const auto keptReport = [&] {
        return pg().value(
            "SELECT bloqueio_atual_parecer FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1",
            {std::to_string(B)});
    };
    const Opt report = keptReport();
    // Given state written past the history (a load with the trigger off, an edit by hand)
    pg().exec("UPDATE quila_pcp.lote_entrada SET bloqueio_atual_parecer = 'outro' WHERE id_lote_entrada = $1",
              {std::to_string(B)});
    pg().exec("UPDATE quila_pcp.lote_entrada SET bloqueio_atual_setor = NULL WHERE id_lote_entrada = $1",
              {std::to_string(A)});
    pg().exec("UPDATE quila_pcp.lote_entrada SET bloqueio_atual_usuario = 'X' WHERE id_lote_entrada = $1",
              {std::to_string(C)});
    const auto drifted = [&] {
        return pg().value(
            "SELECT string_agg(CAST(id_lote_entrada AS text), ' ' ORDER BY id_lote_entrada)"
            "  FROM quila_pcp.bloqueio_atual_divergencias()");
    };
    EXPECT_EQ(drifted(), Opt(std::to_string(A) + " " + std::to_string(B) + " " + std::to_string(C)));
    // The one-off filling writes what the history says, and only there
    EXPECT_EQ(pg().text("SELECT quila_pcp.bloqueio_atual_preencher()"), "3");
    EXPECT_EQ(drifted(), std::nullopt);
    EXPECT_EQ(keptReport(), report);
    EXPECT_EQ(
        pg().value("SELECT bloqueio_atual_usuario FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1",
                   {std::to_string(C)}),
        std::nullopt);
}

TEST_F(LockOperationTest, TheRoleWritesTheLockTablesOnlyThroughTheOperations) {
    const long long doc = lock({A}, "DOC-1");
    const std::string label = std::to_string(A);
    pg().exec("SET ROLE quila_user");

    // Direct writes of the lock tables are refused
    const auto before = lockState(pg());
    const std::vector<std::string> statements{
        "UPDATE quila_pcp.lote_entrada SET bloqueado = 1 - bloqueado WHERE id_lote_entrada = " + label,
        "UPDATE quila_pcp.lote_entrada SET id_hist_bloqueio_atual = NULL WHERE id_lote_entrada = " + label,
        "UPDATE quila_pcp.lote_entrada SET bloqueio_atual_parecer = 'X' WHERE id_lote_entrada = " + label,
        "SELECT quila_pcp.bloqueio_atual_gravar('{" + label + "}')",
        R"(
            INSERT INTO quila_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,
            codigo_almoxarifado, peso, bloqueado) SELECT id_lote_entrada + 100, 'X', sequencial_produto,
            codigo_almoxarifado, 1, 1 FROM quila_pcp.lote_entrada WHERE id_lote_entrada = )" +
            label,
        R"(
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao,
            usuario, id_bloqueio_lote_entrada) VALUES ()" +
            label + ", 0, quila.sysdate(), 'X', " + std::to_string(doc) + ")",
        "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = " + label,
        "UPDATE quila_pcp.bloqueio_lote_entrada SET data_desbloqueio = quila.sysdate()",
        "DELETE FROM quila_pcp.bloqueio_lote_entrada WHERE id_bloqueio_lote_entrada = " + std::to_string(doc),
        "SELECT quila_pcp.bloqueio_grava_historico(CAST(0 AS smallint), '{" + label +
            "}', '{}', '{}', 1, 1, '', quila.sysdate())",
    };
    for (const std::string& sql : statements) {
        try {
            pg().exec(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const PgError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << sql << ": " << e.what();
        }
    }
    EXPECT_EQ(lockState(pg()), before);
    // The label's other columns stay the ERP's to write
    pg().exec("UPDATE quila_pcp.lote_entrada SET peso = peso + 1 WHERE id_lote_entrada = " + label);

    // The operations still write, for the login and from the caller's own key lists
    lock({B}, "");
    labelUnlock({B});
    const auto rows = history(B);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][4], user_);
    EXPECT_EQ(rows[1][4], user_);
    EXPECT_EQ(flags({A, B}), "1 0");

    // Whoever writes, a lock entry names its document, and the flag follows the history
    pg().exec("RESET ROLE");
    try {
        pg().exec(
            R"(
                INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao,
                usuario) VALUES ($1, 1, quila.sysdate(), 'X'))",
            {std::to_string(C)});
        ADD_FAILURE() << "a lock entry without its document was accepted";
    } catch (const PgError& e) {
        EXPECT_EQ(e.sqlState(), "23514") << e.what();
    }
    pg().exec(
        R"(
        INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, usuario)
        VALUES ($1, 0, quila.sysdate(), 'X'))",
        {label});
    EXPECT_EQ(flags({A, B, C}), "0 0 0");
    EXPECT_EQ(flagsAgainstLatestRow(), "0");
}

struct Refusal {
    const char* name;
    Keys keys;
    std::string tipoOperacao;
    long long tipoOperacaoDocumento;
    const char* message;
};

class LockRefusalTest : public LockOperationTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LockRefusalTest, WritesNothing) {
    lock({D}, "DOC-0");
    const Refusal& r = GetParam();
    s_->writeKeys(1, r.keys);
    const auto before = lockState(pg());
    LockDialogCall call;
    call.tipoOperacao = r.tipoOperacao;
    call.tipoOperacaoDocumento = r.tipoOperacaoDocumento;
    try {
        s_->lockDialog(call);
        ADD_FAILURE() << "accepted";
    } catch (const PgError& e) {
        EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(lockState(pg()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockRefusalTest,
    // An empty operation is a lock
    ::testing::Values(
        Refusal{"LockOfNoLabel", {}, "", 0, "Nenhuma etiqueta informada para o bloqueio."},
        Refusal{"LockOfAnUnknownLabel", {A, 99999999, B}, "B", 0, "Etiqueta 99999999 não encontrada."},
        Refusal{"UnlockOfAnUnknownLabel", {D, 99999998}, "D", 0, "Etiqueta 99999998 não encontrada."},
        // Empty lists reach the server only when the session that held them is gone (a mended
        // connection): nothing can be unlocked, and saying so is the only honest answer.
        Refusal{"LabelUnlockOfNoLabel", {}, "D", 0, "Nenhuma etiqueta informada para o desbloqueio."},
        Refusal{"DocumentUnlockOfNoDocument", {}, "D", 1, "Nenhum documento informado para o desbloqueio."},
        Refusal{"UnknownDocumentMode", {D}, "D", 2, "Tipo de operação de documento 2 inválido."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qe::test
