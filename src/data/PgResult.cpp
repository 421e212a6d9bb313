/*
 * Converts a failed libpq statement into a DatabaseError that carries the most specific message at
 * hand.
 */
#include "data/PgResult.h"

#include "data/Errors.h"

namespace qe {

void throwServerError(PGconn* conn, const PGresult* result) {
    QString message;
    QString sqlState;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        sqlState = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        // Message fallbacks in order: the server's primary field, the result's full error text,
        // the connection's message, then a fixed text. The thrown message is therefore never
        // empty; sqlState stays empty without a result.
        if (message.isEmpty()) {
            message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        }
    }
    if (message.isEmpty() && conn) {
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    }
    if (message.isEmpty()) {
        message = QStringLiteral("Falha na comunicação com o banco de dados.");
    }
    throw DatabaseError(message, sqlState);
}

}  // namespace qe
