/*
 * Executes named statements read through ErrorSql on the database connection, and opens the
 * inconsistency screen between recording and clearing. showAndClear holds back a failure of the
 * listing until clear has run, so the clean-up follows whether the screen showed, stayed closed or
 * threw.
 */
#include "dialogs/error/AccountingInconsistencyFlow.h"

#include "data/Database.h"
#include "data/Query.h"
#include "dialogs/error/ErrorSql.h"
#include "dialogs/error/TF_ProcessarContabilizacaoInconsistencia.h"

#include <exception>

namespace qe::dialogs {

namespace {

void execute(const QString& sqlName) {
    Query query(dataBase());
    query.setSqlText(ErrorSql::text(sqlName));
    query.execSql();
}

}  // namespace

void AccountingInconsistencyFlow::record() {
    execute(QStringLiteral("grava_inconsistencia"));
}

void AccountingInconsistencyFlow::clear() {
    execute(QStringLiteral("zera_inconsistencia"));
}

void AccountingInconsistencyFlow::showAndClear(QWidget* parent) {
    std::exception_ptr listingFailure;
    try {
        TF_ProcessarContabilizacaoInconsistencia screen(parent);
        screen.Q_Inconsistencia->close();
        screen.Q_Inconsistencia->open();
        // An empty result shows no screen at all, and the clean-up still follows.
        if (!screen.Q_Inconsistencia->isEmpty()) {
            screen.exec();
        }
    } catch (...) {
        listingFailure = std::current_exception();
    }
    clear();
    if (listingFailure) {
        std::rethrow_exception(listingFailure);
    }
}

}  // namespace qe::dialogs
