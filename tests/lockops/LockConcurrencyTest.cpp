// Several sessions locking and unlocking the same labels at once: per label the history's time
// order, key order and commit order agree, an operation on labels that another session changed
// since they were shown is refused as a whole, and no operation fails on a deadlock.

#include "LockSession.h"
#include "support/ScratchDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace qe::test {
namespace {

// The id of the single label used by the first case; it lies outside the ranges the other cases
// create.
constexpr long long kPool = 7200001;

// Polls pg_stat_activity up to 500 times, 10 ms apart, for about five seconds. It returns true as
// soon as pid is waiting on a heavyweight lock, and false if that never happens.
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
    LockSession holder(db.conninfo());
    LockSession waiter(db.conninfo());
    // Creates exactly one label, with id kPool.
    createLabels(holder.pg(), kPool, 1);
    const std::string label = std::to_string(kPool);

    // Given a session that holds the label while the other one's lock arrives
    holder.writeKeys(1, {kPool});
    // Both sessions hold the same label in their own list 1.
    waiter.writeKeys(1, {kPool});
    // The holder's open transaction with FOR UPDATE on the label row makes the waiter's lock block
    // on that row.
    holder.pg().exec("BEGIN");
    holder.pg().exec("SELECT 1 FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1 FOR UPDATE", {label});
    LockDialogCall lock;
    // The call is sent without waiting for its result, so this thread can confirm the block and go
    // on as the holder.
    waiter.pg().send(LockSession::lockDialogText(lock));
    ASSERT_TRUE(waitsOnLock(holder.pg(), waiter.pid()));

    // When the holder locks and frees the label a second later and commits
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    LockDialogCall relock;
    // An empty number makes this a lock that can be freed label by label.
    relock.numeroDocumento = "";
    holder.lockDialog(relock);
    LockDialogCall unlock;
    unlock.tipoOperacao = "D";
    unlock.motivo = 6;
    unlock.numeroDocumento = "";
    holder.writeLabelKeys({kPool});
    holder.lockDialog(unlock);
    // The commit ends the holder's row lock and lets the waiter's blocked call go on.
    holder.pg().exec("COMMIT");
    waiter.pg().finish();

    // Then the waiter's lock row is the label's latest by time as well as by key
    const auto rows = holder.pg().query(
        R"(
            SELECT bloqueado, CAST(data_operacao AS text) FROM quila_pcp.hist_bloqueio_lote_entrada
            WHERE id_lote_entrada = $1 ORDER BY id_hist_bloqueio_lote_entrada)",
        {label});
    // By key, the rows are the holder's lock, the holder's unlock and then the waiter's lock; the
    // waiter's time must not be earlier than the unlock's time.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[2][0], "1");
    EXPECT_GE(*rows[2][1], *rows[1][1]);
    // The flag and the view the screens read both end locked, matching the waiter's latest row.
    EXPECT_EQ(
        holder.pg().text("SELECT bloqueado FROM quila_pcp.lote_entrada WHERE id_lote_entrada = $1", {label}),
        "1");
    EXPECT_EQ(holder.pg().text(R"(
        SELECT bloqueado FROM quila_pcp.v_hist_bloqueio_lote_entrada WHERE id_lote_entrada = $1)",
                               {label}),
              "1");
}

// Each count names a state that must never exist after any mix of operations.
constexpr const char* kInvariants = R"(
WITH pool AS (SELECT le.* FROM quila_pcp.lote_entrada le WHERE le.id_lote_entrada BETWEEN $1 AND $2),
hist AS (SELECT h.* FROM quila_pcp.hist_bloqueio_lote_entrada h JOIN pool p USING (id_lote_entrada)),
ultima AS (
    SELECT DISTINCT ON (h.id_lote_entrada) h.*
      FROM hist h
     ORDER BY h.id_lote_entrada, h.data_operacao DESC, h.id_hist_bloqueio_lote_entrada DESC),
docs AS (SELECT b.* FROM quila_pcp.bloqueio_lote_entrada b WHERE b.id_bloqueio_lote_entrada > $3)
SELECT
  -- a label whose kept lock state (flag, latest row, its document, sector, reason, time, user, number
  -- and report) differs from what its history says
  (SELECT count(*) FROM quila_pcp.bloqueio_atual_divergencias() d JOIN pool p USING (id_lote_entrada)),
  -- a label whose flag differs from its latest history row (time, then key)
  (SELECT count(*) FROM pool p LEFT JOIN ultima u USING (id_lote_entrada)
    WHERE p.bloqueado <> coalesce(u.bloqueado, 0)),
  -- the same through the view the screens read
  (SELECT count(*) FROM pool p LEFT JOIN quila_pcp.v_hist_bloqueio_lote_entrada v USING (id_lote_entrada)
    WHERE p.bloqueado <> coalesce(v.bloqueado, 0)),
  -- a later key with an earlier time on one label
  (SELECT count(*) FROM (SELECT data_operacao, max(data_operacao) OVER (PARTITION BY id_lote_entrada
                                 ORDER BY id_hist_bloqueio_lote_entrada ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) antes
                           FROM hist) x
    WHERE x.data_operacao < x.antes),
  -- a label whose latest entry is a lock while an earlier open document still holds it: that
  -- document's lock entry was never followed by an unlock (a label freed from the label tab stays in
  -- its document's history without being held by it)
  (SELECT count(*) FROM ultima u JOIN hist h USING (id_lote_entrada)
     JOIN docs d ON d.id_bloqueio_lote_entrada = h.id_bloqueio_lote_entrada AND d.data_desbloqueio IS NULL
    WHERE u.bloqueado = 1 AND h.bloqueado = 1 AND u.id_bloqueio_lote_entrada <> h.id_bloqueio_lote_entrada
      AND NOT EXISTS (SELECT 1 FROM hist x
                       WHERE x.id_lote_entrada = h.id_lote_entrada AND x.bloqueado = 0
                         AND (x.data_operacao, x.id_hist_bloqueio_lote_entrada)
                             > (h.data_operacao, h.id_hist_bloqueio_lote_entrada)
                         AND (x.data_operacao, x.id_hist_bloqueio_lote_entrada)
                             < (u.data_operacao, u.id_hist_bloqueio_lote_entrada))),
  -- an open document left without a label whose latest entry is its lock
  (SELECT count(*) FROM docs d WHERE d.data_desbloqueio IS NULL
      AND NOT EXISTS (SELECT 1 FROM ultima u WHERE u.id_bloqueio_lote_entrada = d.id_bloqueio_lote_entrada
                                              AND u.bloqueado = 1)),
  -- an unlock entry right after an unlock entry of the same label, or a lock right after a lock
  (SELECT count(*) FROM (SELECT bloqueado, lag(bloqueado) OVER (PARTITION BY id_lote_entrada
                                                                ORDER BY data_operacao, id_hist_bloqueio_lote_entrada) antes
                           FROM hist) x
    WHERE x.bloqueado = x.antes),
  -- a label still held by a document that was unlocked
  (SELECT count(*) FROM ultima u JOIN docs d USING (id_bloqueio_lote_entrada)
    WHERE u.bloqueado = 1 AND d.data_desbloqueio IS NOT NULL),
  -- an unlocked document without its unlock data
  (SELECT count(*) FROM docs d WHERE d.data_desbloqueio IS NOT NULL
                                 AND (d.usuario_desbloqueio IS NULL OR d.data_desbloqueio < d.data_bloqueio)))";

// How long the workstations work on the same labels.
constexpr auto kRunTime = std::chrono::seconds(60);
// The number of threads, each with its own session; the screens case reuses it as its number of
// processes.
constexpr int kWorkstations = 6;
// The shared labels 7300001 to 7300040, which every workstation searches and changes.
constexpr long long kShared = 7300001;
constexpr int kSharedSize = 40;

// What a workstation's search showed of one label.
struct Shown {
    long long label;
    bool locked;
    long long entry;  // current history entry, 0 without one
    bool numbered;    // the entry carries a document number
};

// Six workstations search the same labels, each then locks, unlocks labels, unlocks documents or
// unlocks one document from its details, as its last search showed them, while the others change
// them. An operation either goes through or is refused with the message, and the lock rules hold.
TEST(LockConcurrencyTest, WorkstationsOnTheSameLabelsKeepTheLockRules) {
    ScratchDatabase db;
    std::string firstDocument;
    {
        PgConnection setup(db.conninfo());
        createLabels(setup, kShared, kSharedSize);
        // Documents above this id belong to this run; the searches and the invariants ignore older
        // ones.
        firstDocument =
            setup.text("SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada");
    }
    // Guards failures, done and refusals, which every workstation thread writes.
    std::mutex mutex;
    std::vector<std::string> failures;
    std::map<std::string, int> done;
    std::map<std::string, int> refusals;
    const auto end = std::chrono::steady_clock::now() + kRunTime;

    // Each thread has its own session and a generator seeded with its number, so the threads draw
    // different operations.
    auto workstation = [&](int seed) {
        LockSession s(db.conninfo());
        std::mt19937 random(seed);
        const std::string pool =
            "BETWEEN " + std::to_string(kShared) + " AND " + std::to_string(kShared + kSharedSize - 1);
        while (std::chrono::steady_clock::now() < end) {
            // The search
            std::vector<Shown> labels;
            // The LEFT JOIN keeps labels without any history and gives them entry 0.
            for (const auto& row : s.pg().query(
                     R"(
                SELECT le.id_lote_entrada, le.bloqueado, coalesce(h.id_hist_bloqueio_lote_entrada, 0),
                CASE WHEN coalesce(h.numero_documento, '') = '' THEN 0 ELSE 1 END
                FROM quila_pcp.lote_entrada le LEFT JOIN quila_pcp.v_hist_bloqueio_lote_entrada h
                USING (id_lote_entrada) WHERE le.id_lote_entrada )" +
                     pool)) {
                labels.push_back({std::stoll(*row[0]), *row[1] == "1", std::stoll(*row[2]), *row[3] == "1"});
            }
            Keys documents;
            // Up to three of the run's open documents in random order; details uses only the
            // first.
            for (const auto& row : s.pg().query(R"(
                SELECT id_bloqueio_lote_entrada FROM quila_pcp.bloqueio_lote_entrada
                WHERE id_bloqueio_lote_entrada > $1 AND data_desbloqueio IS NULL ORDER BY random() LIMIT 3)",
                                                {firstDocument})) {
                documents.push_back(std::stoll(*row[0]));
            }
            std::shuffle(labels.begin(), labels.end(), random);
            // The limit 2 + random() % 5 is drawn again for each matching label. When two labels
            // match, both are always taken, and never more than six are taken in all.
            auto mark = [&](auto wanted) {
                Keys keys;
                Keys entries;
                for (const Shown& l : labels) {
                    if (wanted(l) && keys.size() < 2 + random() % 5) {
                        keys.push_back(l.label);
                        entries.push_back(l.entry);
                    }
                }
                return std::pair{keys, entries};
            };
            // The user's time between the search and the command
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));

            // Values 0 to 39 lock, 40 to 64 unlock labels, 65 to 84 unlock documents and 85 to 99
            // show document details: 40, 25, 20 and 15 percent.
            const int kind = int(random() % 100);
            std::string what;
            try {
                // The call is prepared for both unlock kinds; a lock replaces it with a default
                // call.
                LockDialogCall call;
                call.tipoOperacao = "D";
                call.motivo = 6;
                call.numeroDocumento = "";
                if (kind < 40) {
                    what = "lock";
                    const auto [keys, entries] = mark([](const Shown& l) { return !l.locked; });
                    if (keys.empty()) {
                        // A pass with nothing to select is skipped without being counted.
                        continue;
                    }
                    s.writeKeys(1, keys);
                    call = LockDialogCall();
                    // Some locks without a number, which the label tab may free label by label
                    call.numeroDocumento = random() % 3 ? "CC-" + std::to_string(seed) : "";
                } else if (kind < 65) {
                    what = "label unlock";
                    // Only locked labels whose entry has no number are taken; list 11 carries the
                    // entries as they were shown, so the command can compare them against the
                    // current state.
                    const auto [keys, entries] = mark([](const Shown& l) { return l.locked && !l.numbered; });
                    if (keys.empty()) {
                        continue;
                    }
                    s.writeKeys(1, keys);
                    s.writeKeys(11, entries);
                } else if (kind < 85) {
                    what = "document unlock";
                    if (documents.empty()) {
                        continue;
                    }
                    s.writeKeys(9, documents);
                    // Document type 1 selects the document unlock, with list 9 naming the
                    // documents.
                    call.tipoOperacaoDocumento = 1;
                } else {
                    what = "document details";
                    if (documents.empty()) {
                        continue;
                    }
                    DocumentCall details;
                    details.documento = documents.front();
                    // Details only read; they run outside a transaction and never count as a
                    // refusal.
                    s.documentDetails(details);
                }
                if (what != "document details") {
                    // The dialog's transaction
                    s.pg().exec("BEGIN");
                    s.lockDialog(call);
                    s.pg().exec("COMMIT");
                }
                std::lock_guard<std::mutex> lock(mutex);
                ++done[what];
            } catch (const std::exception& e) {
                try {
                    // Ends the aborted transaction so the session can search again; an error from
                    // the ROLLBACK itself is ignored.
                    s.pg().exec("ROLLBACK");
                } catch (...) {
                }
                std::lock_guard<std::mutex> lock(mutex);
                // An exception counts as a refusal only when changedLabels reads a positive count
                // from its text; anything else, including any details error, is recorded as a
                // failure.
                const auto changed = changedLabels(e.what());
                if (changed && *changed > 0 && what != "document details") {
                    ++refusals[what];
                } else {
                    failures.push_back(what + ": " + e.what());
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= kWorkstations; ++t) {
        threads.emplace_back(workstation, t);
    }
    for (auto& t : threads) {
        t.join();
    }

    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
    for (const auto& [operation, count] : done) {
        std::printf("%s: %d done, %d refused\n", operation.c_str(), count, refusals[operation]);
    }
    PgConnection check(db.conninfo());
    // The query returns one row of counts, each of which must be 0.
    const Row counts = check
                           .query(kInvariants, {std::to_string(kShared),
                                                std::to_string(kShared + kSharedSize - 1), firstDocument})
                           .front();
    EXPECT_EQ(counts, Row(counts.size(), "0"))
        << "kept state, flag/latest, flag/view, time against key, label counted by an earlier open document, "
           "open document holding nothing, two unlocks or two locks in a row, label held by an unlocked "
           "document, unlock data";
    // The run did reach every operation and every kind of refusal
    for (const char* operation : {"lock", "label unlock", "document unlock", "document details"}) {
        // Each operation must have gone through more than ten times, so the invariants were tested
        // against real traffic.
        EXPECT_GT(done[operation], 10) << operation;
    }
    for (const char* operation : {"lock", "label unlock", "document unlock"}) {
        EXPECT_GT(refusals[operation], 0) << operation;
    }
}

// The same through the screens themselves: six workstation processes, each the real screen
// headless (lockops_workstation), lock labels of one pallet and unlock the run's lock documents from
// the documents tab for a minute. Every box a workstation showed is one the user expects: the
// dialogs' refusal of labels changed meanwhile, with the count and the advice, and nothing else.
TEST(LockConcurrencyTest, ScreensOnTheSameLabelsKeepTheLockRules) {
    // Pallet 7400000 holds the labels 7400001 to 7400030, all placed in warehouse 101.
    constexpr long long kPallet = 7400000;
    constexpr long long kFirst = 7400001;
    constexpr int kCount = 30;
    ScratchDatabase db;
    std::string firstDocument;
    {
        PgConnection setup(db.conninfo());
        setup.exec(
            R"(
                INSERT INTO quila_pcp.pallet (id_pallet, codigo_almoxarifado, data_abertura)
                VALUES ($1, 101, quila.sysdate()))",
            {std::to_string(kPallet)});
        createLabels(setup, kFirst, kCount);
        setup.exec(
            R"(
                UPDATE quila_pcp.lote_entrada SET id_pallet = $1, codigo_almoxarifado = 101
                WHERE id_lote_entrada BETWEEN $2 AND $3)",
            {std::to_string(kPallet), std::to_string(kFirst), std::to_string(kFirst + kCount - 1)});
        firstDocument =
            setup.text("SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada");
    }

    int argc = 1;
    char name[] = "test_lockops";
    char* argv[] = {name, nullptr};
    // QProcess needs a running QCoreApplication; argc is passed by reference, so it must outlive
    // app.
    QCoreApplication app(argc, argv);
    QTemporaryDir outputs;
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int s = 1; s <= kWorkstations; ++s) {
        auto station = std::make_unique<QProcess>();
        // Each station's standard output goes to a file named by its number; its standard error is
        // discarded.
        station->setStandardOutputFile(outputs.filePath(QString::number(s)));
        station->setStandardErrorFile(QProcess::nullDevice());
        // The arguments are the database, the station's number, the run time in seconds and the
        // pallet.
        station->start(QStringLiteral(QE_WORKSTATION),
                       {QString::fromStdString(db.conninfo()), QString::number(s),
                        QString::number(kRunTime.count()), QString::number(kPallet)});
        stations.push_back(std::move(station));
    }
    const QRegularExpression refusal(
        QStringLiteral("^Falha ao (Bloquear|Desbloquear) os Produtos da Produção!\\\\n(.*)$"));
    std::map<QString, int> tried;
    std::map<QString, int> refused;
    QStringList unexpected;
    for (int s = 1; s <= kWorkstations; ++s) {
        QProcess& station = *stations[s - 1];
        // Allows the run time plus 180 seconds for start-up and the last operation.
        ASSERT_TRUE(station.waitForFinished(int(kRunTime.count() + 180) * 1000)) << "workstation " << s;
        EXPECT_EQ(station.exitCode(), 0) << "workstation " << s;
        QFile output(outputs.filePath(QString::number(s)));
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        QString operation;
        // Each line is a kind, a tab and some text; a lock or document unlock line starts an
        // operation, and later error lines are charged to it.
        for (const QString& line : QString::fromUtf8(output.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString kind = line.section(u'\t', 0, 0);
            const QString text = line.section(u'\t', 1);
            if (kind == QLatin1String("lock") || kind == QLatin1String("document unlock")) {
                operation = kind;
                ++tried[operation];
            } else if (kind == QLatin1String("error")) {
                const auto match = refusal.match(text);
                // value_or(0) turns a message without a readable count into an unexpected line.
                if (match.hasMatch() && changedLabels(match.captured(2).toStdString()).value_or(0) > 0) {
                    ++refused[operation];
                } else {
                    unexpected << QString::number(s) + QLatin1String(": ") + line;
                }
            } else if (kind != QLatin1String("confirm") && kind != QLatin1String("dialog")) {
                unexpected << QString::number(s) + QLatin1String(": ") + line;
            }
        }
    }
    for (const auto& [operation, count] : tried) {
        std::printf("screens, %s: %d tried, %d refused\n", qPrintable(operation), count, refused[operation]);
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.size() << " unexpected, the first:\n"
                                      << unexpected.mid(0, 5).join(QLatin1Char('\n')).toStdString();

    PgConnection check(db.conninfo());
    const Row counts =
        check.query(kInvariants, {std::to_string(kFirst), std::to_string(kFirst + kCount - 1), firstDocument})
            .front();
    EXPECT_EQ(counts, Row(counts.size(), "0"))
        << "kept state, flag/latest, flag/view, time against key, label counted by an earlier open document, "
           "open document holding nothing, two unlocks or two locks in a row, label held by an unlocked "
           "document, unlock data";
    for (const char* operation : {"lock", "document unlock"}) {
        EXPECT_GT(tried[QString::fromLatin1(operation)], 10) << operation;
    }
    // Only locks must have met a refusal here; document unlocks may or may not meet one.
    EXPECT_GT(refused[QStringLiteral("lock")], 0);
}

}  // namespace
}  // namespace qe::test
