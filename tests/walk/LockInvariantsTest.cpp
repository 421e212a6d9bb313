/*
 * Tests LockRules on a scratch database. The fixture locks two free labels of warehouse 101 under
 * one new document through quila_pcp.bloqueio_executa_bloqueio_desbloqueio. One test expects no
 * rule broken. The other applies nine hand-made changes, one per rule, and expects the statement's
 * answer to name the rule each change breaks.
 */
#include "walk/LockInvariants.h"

#include <gtest/gtest.h>

namespace qe::walk {
namespace {

// Two free labels of the demo locked under one new document, as the lock dialog does.
class LockRulesTest : public ::testing::Test {
protected:
    // The two smallest free label keys are written to quila.clausula_in under key 1 in the same
    // exec as the server call. The document is taken as the highest document key after that call.
    void SetUp() override {
        const std::string free =
            "SELECT min(id_lote_entrada) FROM quila_pcp.lote_entrada WHERE bloqueado = 0 AND "
            "codigo_almoxarifado = 101";
        label = db.scalar(free);
        other = db.scalar(free + " AND id_lote_entrada > " + label);
        db.exec(
            "INSERT INTO quila.clausula_in (chave, numero) VALUES (1, " + label + "), (1, " + other +
            "); SELECT quila_pcp.bloqueio_executa_bloqueio_desbloqueio('B', 1, 1, 'DOC-1', 'Teste', 1, 0)");
        document = db.scalar("SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada");
    }

    test::ScratchDatabase db;
    // rules is declared after db, so it is built from a live database. Members are built before
    // SetUp runs, so the marks come before the lock and the lock counts as a change.
    LockRules rules{db};
    std::string label;
    std::string other;
    std::string document;
};

TEST_F(LockRulesTest, ALockThroughTheServerFunctionKeepsEveryRule) {
    // An empty answer means the lock done through the server function broke none of the nine
    // rules.
    EXPECT_EQ(rules.broken(), "");
}

// Each change leaves a state that no operation may leave; the statement names it.
TEST_F(LockRulesTest, EachBrokenRuleIsNamed) {
    const struct {
        std::string change;
        const char* named;
    } cases[] = {
        {"ALTER TABLE quila_pcp.hist_bloqueio_lote_entrada DISABLE TRIGGER USER; "
         "INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
         "usuario) "
         "SELECT id_lote_entrada, 0, data_operacao, usuario FROM quila_pcp.hist_bloqueio_lote_entrada "
         "WHERE id_lote_entrada = $L",
         "labels whose lock flag disagrees with their latest history entry"},
        {"UPDATE quila_pcp.lote_entrada SET id_hist_bloqueio_atual = NULL WHERE id_lote_entrada = $L",
         "labels whose current history entry is not their latest"},
        {"INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
         "usuario, "
         "id_bloqueio_lote_entrada) SELECT id_lote_entrada, 1, data_operacao - interval '1 minute', usuario, "
         "$D "
         "FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = $L",
         "new history entries timed before an entry of a lower key"},
        {"INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
         "usuario, "
         "id_bloqueio_lote_entrada) SELECT id_lote_entrada, 1, data_operacao, usuario, $D "
         "FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = $L",
         "new history entries repeating the flag of the entry before"},
        {"INSERT INTO quila_pcp.bloqueio_lote_entrada (codigo_empresa, id_setor_industria, "
         "id_motivo_bloqueio, "
         "usuario_bloqueio, data_bloqueio) VALUES (1, 1, 1, 'x', quila.sysdate())",
         "lock documents without a lock entry"},
        {"INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_lote_entrada, bloqueado, data_operacao, "
         "usuario) "
         "SELECT id_lote_entrada, 0, data_operacao, usuario FROM quila_pcp.hist_bloqueio_lote_entrada "
         "WHERE id_bloqueio_lote_entrada = $D",
         "open lock documents that hold no label"},
        {"UPDATE quila_pcp.bloqueio_lote_entrada SET data_desbloqueio = data_bloqueio, usuario_desbloqueio = "
         "'x' "
         "WHERE id_bloqueio_lote_entrada = $D",
         "labels still held by a production lock document that was released"},
        {"UPDATE quila_pcp.bloqueio_lote_entrada SET data_desbloqueio = data_bloqueio WHERE "
         "id_bloqueio_lote_entrada = $D",
         "released lock documents without their release data"},
        {"UPDATE quila_pcp.bloqueio_lote_entrada SET data_bloqueio = data_bloqueio - interval '1 hour' WHERE "
         "id_bloqueio_lote_entrada = $D",
         "new lock entries whose document was written at another time"},
    };
    for (const auto& c : cases) {
        std::string change = c.change;
        for (auto [name, value] : {std::pair{"$L", label}, std::pair{"$D", document}}) {
            // The search restarts from the start after each replacement of the two-character
            // placeholder. This ends because the inserted key contains no "$".
            for (auto at = change.find(name); at != std::string::npos; at = change.find(name)) {
                change.replace(at, 2, value);
            }
        }
        // One connection, whose transaction ends with it: the next case starts from the lock again.
        const std::string broken = db.scalar("BEGIN; " + change + "; " + rules.statement());
        // A substring match, so a rule named without its parenthetical text still matches the full
        // name in the answer.
        EXPECT_NE(broken.find(c.named), std::string::npos) << change << "\n" << broken;
    }
}

}  // namespace
}  // namespace qe::walk
