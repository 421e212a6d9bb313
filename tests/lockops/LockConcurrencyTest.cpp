// Several sessions locking and unlocking the same labels at once: per label the history's time
// order, key order and commit order agree, so every label's flag says what its latest history row
// says, and no operation fails on a deadlock.

#include "LockSession.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace qe::test {
namespace {

constexpr long long kPool = 7200001;
constexpr int kPoolSize = 12;

bool waitsOnLock(PgConnection& monitor, int pid) {
    for (int i = 0; i < 500; ++i) {
        if (monitor.text("SELECT coalesce(wait_event_type, '') FROM pg_stat_activity WHERE pid = $1",
                         {std::to_string(pid)}) == "Lock") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(LockConcurrencyTest, ASessionThatWaitedStampsNoOlderTimeThanTheOneItWaitedFor) {
    ScratchDatabase db;
    LockSession holder(db.connect());
    LockSession waiter(db.connect());
    createLabels(holder.pg(), kPool, 1);
    const std::string label = std::to_string(kPool);

    // Given a session that holds the label while the other one's lock arrives
    holder.writeKeys(1, {kPool});
    waiter.writeKeys(1, {kPool});
    holder.pg().exec("BEGIN");
    holder.pg().exec("SELECT 1 FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1 FOR UPDATE", {label});
    LockDialogCall lock;
    waiter.pg().send(LockSession::lockDialogText(lock));
    ASSERT_TRUE(waitsOnLock(holder.pg(), waiter.pid()));

    // When the holder writes a row of the label a second later and commits
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    LockDialogCall unlock;
    unlock.tipoOperacao = "D";
    unlock.motivo = 6;
    holder.lockDialog(unlock);
    holder.pg().exec("COMMIT");
    waiter.pg().finish();

    // Then the waiter's lock row is the label's latest by time as well as by key
    const auto rows = holder.pg().query(
        "SELECT bloqueado, CAST(data_operacao AS text) FROM quila_pcp.hist_bloqueio_lote_entrada "
        "WHERE id_lote_entrada = $1 ORDER BY id_hist_bloqueio_lote_entrada",
        {label});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "0");
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_GE(*rows[1][1], *rows[0][1]);
    EXPECT_EQ(
        holder.pg().text("SELECT bloqueado FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1", {label}),
        "1");
    EXPECT_EQ(holder.pg().text("SELECT bloqueado FROM quila_pcp.v_hist_bloqueio_lote_entrada "
                               "WHERE id_lote_entrada = $1",
                               {label}),
              "1");
}

// Each count names a state that must never exist after any mix of operations.
constexpr const char* kInvariants = R"(
WITH pool AS (SELECT le.* FROM quila_pcp.lote_entrada le WHERE le.id_lote_entrada BETWEEN $1 AND $2),
ultima AS (
    SELECT DISTINCT ON (h.id_lote_entrada) h.*
      FROM quila_pcp.hist_bloqueio_lote_entrada h JOIN pool p USING (id_lote_entrada)
     ORDER BY h.id_lote_entrada, h.data_operacao DESC, h.id_hist_bloqueio_lote_entrada DESC),
docs AS (SELECT b.* FROM quila_pcp.bloqueio_lote_entrada b WHERE b.numero_documento LIKE 'CC-%')
SELECT
  -- a label whose flag differs from its latest history row (time, then key)
  (SELECT count(*) FROM pool p LEFT JOIN ultima u USING (id_lote_entrada)
    WHERE p.bloqueado <> coalesce(u.bloqueado, 0)),
  -- the same through the view the screens read
  (SELECT count(*) FROM pool p LEFT JOIN quila_pcp.v_hist_bloqueio_lote_entrada v USING (id_lote_entrada)
    WHERE p.bloqueado <> coalesce(v.bloqueado, 0)),
  -- a lock entry without its lock document
  (SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada h JOIN pool p USING (id_lote_entrada)
    WHERE h.bloqueado = 1 AND NOT EXISTS (SELECT 1 FROM quila_pcp.bloqueio_lote_entrada b
                                           WHERE b.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada)),
  -- a later key with an earlier time on one label
  (SELECT count(*) FROM quila_pcp.hist_bloqueio_lote_entrada h1
     JOIN quila_pcp.hist_bloqueio_lote_entrada h2 ON h2.id_lote_entrada = h1.id_lote_entrada
      AND h2.id_hist_bloqueio_lote_entrada > h1.id_hist_bloqueio_lote_entrada AND h2.data_operacao < h1.data_operacao
     JOIN pool p ON p.id_lote_entrada = h1.id_lote_entrada),
  -- a document holding a label twice, or holding none
  (SELECT count(*) FROM (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h JOIN docs d USING (id_bloqueio_lote_entrada)
                          WHERE h.bloqueado = 1 GROUP BY h.id_bloqueio_lote_entrada, h.id_lote_entrada
                         HAVING count(*) > 1) x),
  (SELECT count(*) FROM docs d WHERE NOT EXISTS (SELECT 1 FROM quila_pcp.hist_bloqueio_lote_entrada h
                                                 WHERE h.id_bloqueio_lote_entrada = d.id_bloqueio_lote_entrada
                                                   AND h.bloqueado = 1)),
  -- a label still held by a document that was unlocked
  (SELECT count(*) FROM ultima u JOIN docs d USING (id_bloqueio_lote_entrada)
    WHERE u.bloqueado = 1 AND d.data_desbloqueio IS NOT NULL),
  -- an unlocked document without its unlock data
  (SELECT count(*) FROM docs d WHERE d.data_desbloqueio IS NOT NULL
                                 AND (d.usuario_desbloqueio IS NULL OR d.data_desbloqueio < d.data_bloqueio)))";

TEST(LockConcurrencyTest, OverlappingLocksAndUnlocksKeepEveryLabelConsistent) {
    ScratchDatabase db;
    {
        PgConnection setup(db.connect());
        createLabels(setup, kPool, kPoolSize);
    }

    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::atomic<int> operations{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);

    auto worker = [&](int seed) {
        LockSession s(db.connect());
        std::mt19937 random(seed);
        auto someLabels = [&] {
            Keys keys;
            const int n = 2 + int(random() % 5);
            for (int i = 0; i < n; ++i) {
                keys.push_back(kPool + static_cast<long long>(random() % kPoolSize));
            }
            return keys;
        };
        for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
            const int kind = int(random() % 100);
            try {
                if (kind < 70) {
                    // The lock dialog: key list first, then its block inside a transaction
                    LockDialogCall call;
                    if (kind < 35) {
                        s.writeKeys(1, someLabels());
                        call.numeroDocumento = "CC-" + std::to_string(seed) + "-" + std::to_string(i);
                    } else if (kind < 55) {
                        s.writeKeys(1, someLabels());
                        call.tipoOperacao = "D";
                        call.motivo = 6;
                        call.numeroDocumento = "";
                    } else {
                        Keys documents;
                        for (const auto& row : s.pg().query(
                                 "SELECT id_bloqueio_lote_entrada FROM quila_pcp.bloqueio_lote_entrada "
                                 "WHERE numero_documento LIKE 'CC-%' ORDER BY random() LIMIT 3")) {
                            documents.push_back(std::stoll(*row[0]));
                        }
                        s.writeKeys(9, documents);
                        call.tipoOperacao = "D";
                        call.motivo = 6;
                        call.tipoOperacaoDocumento = 1;
                    }
                    s.pg().exec("BEGIN");
                    s.lockDialog(call);
                    s.pg().exec("COMMIT");
                } else {
                    // The document details' unlock, as one statement
                    const auto row = s.pg().query(
                        "SELECT id_bloqueio_lote_entrada, numero_documento FROM "
                        "quila_pcp.bloqueio_lote_entrada "
                        "WHERE numero_documento LIKE 'CC-%' ORDER BY random() LIMIT 1");
                    if (row.empty()) {
                        continue;
                    }
                    DocumentCall call;
                    call.documento = std::stoll(*row[0][0]);
                    call.numeroDocumento = *row[0][1];
                    s.documentDetails(call);
                }
                ++operations;
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failuresMutex);
                failures.push_back(e.what());
                try {
                    s.pg().exec("ROLLBACK");
                } catch (...) {
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 6; ++t) {
        threads.emplace_back(worker, t);
    }
    for (auto& t : threads) {
        t.join();
    }

    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
    EXPECT_GT(operations.load(), 40);
    PgConnection check(db.connect());
    const Row counts =
        check.query(kInvariants, {std::to_string(kPool), std::to_string(kPool + kPoolSize - 1)}).front();
    const Row none(counts.size(), "0");
    EXPECT_EQ(counts, none)
        << "flag/latest, flag/view, lock without document, time against key, "
           "label twice in a document, empty document, label held by an unlocked document, "
           "unlock data";
    // The run did reach every kind of state
    EXPECT_NE(
        check.text("SELECT count(*) FROM quila_pcp.bloqueio_lote_entrada WHERE numero_documento LIKE 'CC-%' "
                   "AND data_desbloqueio IS NOT NULL"),
        "0");
}

}  // namespace
}  // namespace qe::test
