// The current-lock view against its rule (per label, the history row with the greatest
// data_operacao, equal times going to the greater key), whatever order, statement or concurrent
// session wrote the history.

#include "support/PgConnection.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <memory>
#include <string>

namespace qe::test {
namespace {

// Rows of the view that the rule, computed from the history alone, does not give, and rows of
// the rule that the view misses, over every label.
constexpr const char* kMismatches = R"(
WITH regra AS (
    SELECT h.id_hist_bloqueio_lote_entrada, h.id_lote_entrada, h.id_setor_industria, h.id_motivo_bloqueio,
           h.bloqueado, h.data_operacao, h.usuario, h.id_bloqueio_lote_entrada, h.numero_documento,
           h.observacao_parecer, s.descricao, m.descricao
      FROM (SELECT *, row_number() OVER (PARTITION BY id_lote_entrada
                                         ORDER BY data_operacao DESC, id_hist_bloqueio_lote_entrada DESC) n
              FROM quila_pcp.hist_bloqueio_lote_entrada) h
      LEFT JOIN quila_pcp.setor_industria s ON s.id_setor_industria = h.id_setor_industria
      LEFT JOIN quila_pcp.motivo_bloqueio m ON m.id_motivo_bloqueio = h.id_motivo_bloqueio
     WHERE h.n = 1),
visao AS (SELECT * FROM quila_pcp.v_hist_bloqueio_lote_entrada)
SELECT count(*) FROM ((SELECT * FROM visao EXCEPT ALL SELECT * FROM regra)
                      UNION ALL
                      (SELECT * FROM regra EXCEPT ALL SELECT * FROM visao)) x)";

// `current` returns this marker when the view has no row for the label. It is distinct from
// `"<null>"`, which stands for a row whose key is null.
constexpr const char* kNone = "<nenhuma>";

// Unlike `ServerTest`, each test here builds its own `ScratchDatabase`, so history written by one
// test never reaches another. `a_` and `b_` are two distinct labels that start without history.
class CurrentLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<ScratchDatabase>();
        s_ = connect();
        a_ = label(0);
        b_ = label(1);
    }

    // Each call opens a new session; the concurrency tests need writers that are separate from
    // `s_`.
    std::unique_ptr<PgConnection> connect() const { return std::make_unique<PgConnection>(db_->conninfo()); }

    // The n-th label of the demo that has no lock history yet.
    std::string label(int n) const {
        // `OFFSET n` picks the n-th label without history, so labels 0 and 1 differ.
        return s_->text(
            R"(
                SELECT id_lote_entrada FROM quila_pcp.lote_entrada le WHERE NOT EXISTS (SELECT 1 FROM
                quila_pcp.hist_bloqueio_lote_entrada h WHERE h.id_lote_entrada = le.id_lote_entrada)
                ORDER BY id_lote_entrada OFFSET $1 LIMIT 1)",
            {std::to_string(n)});
    }

    // The key of the label's row in the view, kNone without one.
    std::string current(PgConnection& c, const std::string& label) const {
        const auto rows = c.query(
            R"(
                SELECT id_hist_bloqueio_lote_entrada FROM quila_pcp.v_hist_bloqueio_lote_entrada
                WHERE id_lote_entrada = $1)",
            {label});
        // The view must hold at most one row per label. Extra rows are flagged here, and only the
        // first is returned.
        EXPECT_LE(rows.size(), 1u) << "label " << label;
        return rows.empty() ? kNone : rows[0][0].value_or("<null>");
    }

    // A lock row of the label, under the demo's first lock document: key and time.
    static std::string row(const std::string& id, const std::string& label, const std::string& when) {
        // Builds one `VALUES` tuple: setor, motivo and bloqueado are 1, and the document is the
        // smallest existing `id_bloqueio_lote_entrada`.
        return "(" + id + ", " + label + ", 1, 1, 1, timestamp '" + when +
               "', 'TESTE', (SELECT min(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada))";
    }
    static std::string insert(const std::string& rows) {
        return R"(
            INSERT INTO quila_pcp.hist_bloqueio_lote_entrada (id_hist_bloqueio_lote_entrada, id_lote_entrada,
                   id_setor_industria, id_motivo_bloqueio, bloqueado, data_operacao, usuario,
                   id_bloqueio_lote_entrada) VALUES )" +
               rows;
    }

    // Waits until the session is blocked on a lock; false when it never was.
    bool waitsOnLock(int pid) const {
        // Polls `pg_stat_activity` up to 500 times, 10 ms apart, about 5 seconds. A
        // `wait_event_type` of `"Lock"` means the session is blocked on a lock.
        for (int i = 0; i < 500; ++i) {
            if (s_->text("SELECT coalesce(wait_event_type, '') FROM pg_stat_activity WHERE pid = $1",
                         {std::to_string(pid)}) == "Lock") {
                return true;
            }
            usleep(10000);
        }
        return false;
    }

    std::unique_ptr<ScratchDatabase> db_;
    std::unique_ptr<PgConnection> s_;
    std::string a_;
    std::string b_;
};

TEST_F(CurrentLockTest, DemoLabelsShowTheirLatestRow) {
    // The demo data already obeys the rule. The view must also have rows, or a mismatch count of 0
    // would prove nothing.
    EXPECT_EQ(s_->text(kMismatches), "0");
    EXPECT_NE(s_->text("SELECT count(*) FROM quila_pcp.v_hist_bloqueio_lote_entrada"), "0");
}

TEST_F(CurrentLockTest, EveryKindOfWriteLeavesTheLatestRowCurrent) {
    struct Step {
        const char* what;
        std::string sql;
        std::string expectedA;
        std::string expectedB;
    };
    const std::string a = a_;
    const std::string b = b_;
    // Trace for a: 9101 first; the older 9100 and the tie-losing 9099 leave 9101; the tie with
    // greater key 9102 wins. 9105 is the latest, and b gets 9104. Moving 9105 back leaves 9103.
    // Moving 9103 to b makes it b's latest and drops a back to the tie, 9102. Deleting 9102 leaves
    // 9101. Rekeying 9101 to 9098 hands the tie to 9099.
    const std::vector<Step> steps = {
        {"first row", insert(row("9101", a, "2026-12-10 08:00:00")), "9101", kNone},
        {"an older row inserted later", insert(row("9100", a, "2026-12-09 08:00:00")), "9101", kNone},
        {"the same time with a smaller key", insert(row("9099", a, "2026-12-10 08:00:00")), "9101", kNone},
        {"the same time with a greater key", insert(row("9102", a, "2026-12-10 08:00:00")), "9102", kNone},
        {"one statement for two labels, out of order",
         insert(row("9103", a, "2026-12-11 00:00:00") + ", " + row("9104", b, "2026-12-05 00:00:00") + ", " +
                row("9105", a, "2026-12-11 07:00:00")),
         "9105", "9104"},
        {"the current row moved back in time",
         R"(
             UPDATE quila_pcp.hist_bloqueio_lote_entrada SET data_operacao = timestamp '2026-12-01 00:00:00'
             WHERE id_hist_bloqueio_lote_entrada = 9105)",
         "9103", "9104"},
        {"a row moved to another label",
         "UPDATE quila_pcp.hist_bloqueio_lote_entrada SET id_lote_entrada = " + b +
             " WHERE id_hist_bloqueio_lote_entrada = 9103",
         "9102", "9103"},
        {"the current row deleted",
         "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_hist_bloqueio_lote_entrada = 9102",
         "9101", "9103"},
        {"a tied row's key changed below its twin",
         R"(
             UPDATE quila_pcp.hist_bloqueio_lote_entrada SET id_hist_bloqueio_lote_entrada = 9098
             WHERE id_hist_bloqueio_lote_entrada = 9101)",
         "9099", "9103"},
        {"every row of a label deleted",
         "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = " + a, kNone, "9103"},
    };
    // Each step commits on its own, then is checked against both the expected keys and the full
    // rule.
    for (const auto& step : steps) {
        s_->exec(step.sql);
        EXPECT_EQ(current(*s_, a), step.expectedA) << step.what;
        EXPECT_EQ(current(*s_, b), step.expectedB) << step.what;
        EXPECT_EQ(s_->text(kMismatches), "0") << step.what;
    }
}

TEST_F(CurrentLockTest, ConcurrentWritersOfOneLabelQueueAndTheLaterSeesTheEarlier) {
    // The later writer started before the earlier one committed, so its snapshot missed that change.
    struct Case {
        const char* what;
        std::string first;   // run in an open transaction
        std::string second;  // sent meanwhile; must wait for the first to commit
        const char* expected;
    };
    const std::string label = a_;
    // Base: 9200 older, 9201 newer, so 9201 is current before each case.
    const std::string base =
        insert(row("9200", label, "2026-12-10 00:00:00") + ", " + row("9201", label, "2026-12-12 00:00:00"));
    // 1: the newer 9202 commits first and the older 9203 does not displace it. 2 and 3: with 9201
    // deleted, 9203, whose time lies between 9200 and 9201, becomes current, whichever writer goes
    // first.
    const std::vector<Case> cases = {
        {"a later row committed first", insert(row("9202", label, "2026-12-13 00:00:00")),
         insert(row("9203", label, "2026-12-11 00:00:00")), "9202"},
        {"the current row deleted first",
         "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_hist_bloqueio_lote_entrada = 9201",
         insert(row("9203", label, "2026-12-11 00:00:00")), "9203"},
        {"an older row inserted first while the current one goes",
         insert(row("9203", label, "2026-12-11 00:00:00")),
         "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_hist_bloqueio_lote_entrada = 9201",
         "9203"},
    };
    for (const auto& c : cases) {
        // Resets the label so every case starts from the same base rows.
        s_->exec("DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_lote_entrada = " + label);
        s_->exec(base);
        auto first = connect();
        auto second = connect();
        first->exec("BEGIN");
        first->exec(c.first);
        // The second statement is sent without waiting, so its lock wait can be observed while the
        // first transaction is still open.
        second->send(c.second);
        // A wait on a lock shows the writers queued on the same label instead of both running
        // against stale state.
        EXPECT_TRUE(waitsOnLock(second->backendPid())) << c.what;
        first->exec("COMMIT");
        // `finish` collects the second statement's outcome; queued after the commit, it must
        // succeed.
        EXPECT_NO_THROW(second->finish()) << c.what;
        EXPECT_EQ(current(*s_, label), c.expected) << c.what;
        EXPECT_EQ(s_->text(kMismatches), "0") << c.what;
    }
}

TEST_F(CurrentLockTest, RepeatableReadWriterThatMissedAChangeIsRefused) {
    s_->exec(insert(row("9300", a_, "2026-12-10 00:00:00") + ", " + row("9301", a_, "2026-12-12 00:00:00")));
    auto late = connect();
    late->exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
    // This first statement fixes the repeatable-read snapshot, which PostgreSQL takes at the first
    // statement rather than at `BEGIN`.
    late->exec("SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada");
    s_->exec(insert(row("9302", a_, "2026-12-11 00:00:00")));

    // Its snapshot lacks 9302: recomputing after this delete would point back at 9300.
    try {
        late->exec(
            "DELETE FROM quila_pcp.hist_bloqueio_lote_entrada WHERE id_hist_bloqueio_lote_entrada = 9301");
        ADD_FAILURE() << "a stale writer went through";
    } catch (const PgError& e) {
        // 40001 is PostgreSQL's serialization failure: the stale writer is refused instead of
        // recomputing from an old snapshot.
        EXPECT_EQ(e.sqlState(), "40001") << e.what();
    }
    late->exec("ROLLBACK");
    // 9301 is still current: the delete was rolled back, and 9302's time lies between 9300's and
    // 9301's.
    EXPECT_EQ(current(*s_, a_), "9301");
    EXPECT_EQ(s_->text(kMismatches), "0");
}

}  // namespace
}  // namespace qe::test
