// Whole or nothing: a lock of 10,000 labels, a label unlock and a document unlock broken half way
// (a server error, a cancelled statement, the session ended from another one) leave no document,
// history row or label flag behind.

#include "DatabaseCopy.h"
#include "LockSession.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace qe::test {
namespace {

constexpr int kCount = 10000;
constexpr long long kFree = 8000000;    // kCount labels, unlocked
constexpr long long kLocked = 8100000;  // kCount labels, locked under one document
constexpr long long kMiddle = kCount / 2;
constexpr const char* kAdvisoryKey = "4242";

enum class Operation { Lock, LabelUnlock, DocumentUnlock };
enum class Point { HistoryRow, LabelFlag };
enum class Fault { Error, Cancel, Terminate };

struct FaultCase {
    const char* name;
    Operation operation;
    Point point;
    Fault fault;
};

// Raises, or waits on an advisory lock the test holds, when the row of the chosen label comes.
constexpr const char* kFaultFunction = R"(
CREATE FUNCTION public.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.id_lote_entrada = CAST(TG_ARGV[0] AS bigint) THEN
        IF TG_ARGV[1] = 'erro' THEN
            RAISE EXCEPTION 'falha injetada';
        END IF;
        PERFORM pg_advisory_xact_lock(4242);
    END IF;
    RETURN NEW;
END
$$)";

class LockFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // One prepared database for every case: each case works on a copy of it.
    static void SetUpTestSuite() {
        base_ = new ScratchDatabase;
        LockSession s(base_->conninfo());
        createLabels(s.pg(), kFree, kCount);
        createLabels(s.pg(), kLocked, kCount);
        s.pg().exec("ANALYZE quila_pcp.lote_entrada");
        s.writeKeys(1, keyRange(kLocked, kCount));
        LockDialogCall call;
        // Without a number, so that the label tab may free them one by one too
        call.numeroDocumento = "";
        s.lockDialog(call);
        s.pg().exec("ANALYZE quila_pcp.hist_bloqueio_lote_entrada");
        document_ = std::stoll(
            s.pg().text("SELECT max(id_bloqueio_lote_entrada) FROM quila_pcp.bloqueio_lote_entrada"));
    }
    static void TearDownTestSuite() {
        delete base_;
        base_ = nullptr;
    }

    static ScratchDatabase* base_;
    static long long document_;
};

ScratchDatabase* LockFaultTest::base_ = nullptr;
long long LockFaultTest::document_ = 0;

bool waitsOnAdvisoryLock(PgConnection& monitor, int pid) {
    for (int i = 0; i < 1500; ++i) {
        if (monitor.text("SELECT coalesce(wait_event, '') FROM pg_stat_activity WHERE pid = $1",
                         {std::to_string(pid)}) == "advisory") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_P(LockFaultTest, LeavesNothingWritten) {
    const FaultCase& c = GetParam();
    DatabaseCopy copy(base_->name());
    LockSession op(copy.conninfo());
    PgConnection monitor(copy.conninfo());

    // Given the operation's key list and a fault on the row of the label in the middle
    LockDialogCall call;
    long long middle = kLocked + kMiddle;
    switch (c.operation) {
        case Operation::Lock:
            op.writeKeys(1, keyRange(kFree, kCount));
            middle = kFree + kMiddle;
            break;
        case Operation::LabelUnlock:
            op.writeLabelKeys(keyRange(kLocked, kCount));
            call.tipoOperacao = "D";
            call.motivo = 6;
            break;
        case Operation::DocumentUnlock:
            op.writeKeys(9, {document_});
            call.tipoOperacao = "D";
            call.motivo = 6;
            call.tipoOperacaoDocumento = 1;
            break;
    }
    monitor.exec(kFaultFunction);
    const bool history = c.point == Point::HistoryRow;
    monitor.exec(
        std::string("CREATE TRIGGER tg_falha_teste BEFORE ") + (history ? "INSERT" : "UPDATE") + " ON " +
        (history
             ? "quila_pcp.hist_bloqueio_lote_entrada FOR EACH ROW"
             : "quila_pcp.lote_entrada FOR EACH ROW WHEN (NEW.bloqueado IS DISTINCT FROM OLD.bloqueado)") +
        " EXECUTE FUNCTION public.falha_teste('" + std::to_string(middle) + "', '" +
        (c.fault == Fault::Error ? "erro" : "espera") + "')");
    const auto before = lockState(monitor);

    // When the operation breaks half way
    const std::string text = LockSession::lockDialogText(call);
    if (c.fault == Fault::Error) {
        try {
            op.pg().exec(text);
            ADD_FAILURE() << "the operation succeeded";
        } catch (const PgError& e) {
            EXPECT_NE(std::string(e.what()).find("falha injetada"), std::string::npos) << e.what();
        }
    } else {
        monitor.exec("SELECT pg_advisory_lock($1)", {kAdvisoryKey});
        op.pg().send(text);
        ASSERT_TRUE(waitsOnAdvisoryLock(monitor, op.pid())) << "the operation never reached the fault";
        const char* stop = c.fault == Fault::Cancel ? "pg_cancel_backend" : "pg_terminate_backend";
        EXPECT_EQ(monitor.text(std::string("SELECT ") + stop + "($1)", {std::to_string(op.pid())}), "t");
        EXPECT_THROW(op.pg().finish(), PgError);
        monitor.exec("SELECT pg_advisory_unlock($1)", {kAdvisoryKey});
    }

    // Then nothing of it is there
    EXPECT_EQ(lockState(monitor), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFaultTest,
    ::testing::Values(
        FaultCase{"LockErrorOnAHistoryRow", Operation::Lock, Point::HistoryRow, Fault::Error},
        FaultCase{"LockErrorOnALabelFlag", Operation::Lock, Point::LabelFlag, Fault::Error},
        FaultCase{"LockCancelled", Operation::Lock, Point::HistoryRow, Fault::Cancel},
        FaultCase{"LockSessionEnded", Operation::Lock, Point::LabelFlag, Fault::Terminate},
        FaultCase{"LabelUnlockErrorOnAHistoryRow", Operation::LabelUnlock, Point::HistoryRow, Fault::Error},
        FaultCase{"LabelUnlockSessionEnded", Operation::LabelUnlock, Point::HistoryRow, Fault::Terminate},
        FaultCase{"DocumentUnlockErrorOnALabelFlag", Operation::DocumentUnlock, Point::LabelFlag,
                  Fault::Error},
        FaultCase{"DocumentUnlockCancelled", Operation::DocumentUnlock, Point::LabelFlag, Fault::Cancel},
        FaultCase{"DocumentUnlockSessionEnded", Operation::DocumentUnlock, Point::HistoryRow,
                  Fault::Terminate}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qe::test
