#include "data/Transaction.h"

#include "data/Database.h"

namespace qe {

Transaction::Transaction(Database& database) : database_(database) {
    database_.startTransaction();
}

Transaction::~Transaction() {
    if (!open_ || !database_.inTransaction()) {
        return;
    }
    try {
        database_.rollback();
    } catch (...) {
        // Already unwinding: the failure that got here is the one to report.
    }
}

void Transaction::commit() {
    // Whatever the outcome, the transaction is over: the destructor has nothing left to undo.
    open_ = false;
    database_.commit();
}

}  // namespace qe
