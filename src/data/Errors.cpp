/*
 * Turns a ConnectionLost outcome into what its DatabaseError base carries: a Portuguese message
 * for the user and an SQLSTATE. libpq's own text is passed through unchanged as the technical
 * detail.
 */
#include "data/Errors.h"

namespace qe {

namespace {

// Three outcomes open with the same sentence about the broken connection and close with the
// promise to retry on the next action. Unreachable breaks out of the switch to a message of its
// own, because no connection existed to lose.
QString lostText(ConnectionLost::Outcome outcome) {
    const QString lost = QStringLiteral("A conexão com o servidor do banco de dados foi perdida");
    const QString next = QStringLiteral(" O sistema tentará reconectar-se na sua próxima ação.");
    switch (outcome) {
        case ConnectionLost::Outcome::NothingWritten:
            return lost + QStringLiteral(". A operação não foi concluída e nada foi gravado.") + next;
        case ConnectionLost::Outcome::Unknown:
            return lost +
                   QStringLiteral(
                       " antes de o servidor confirmar a gravação: não é possível saber se a operação foi "
                       "gravada. Pesquise novamente para conferir antes de repeti-la.") +
                   next;
        case ConnectionLost::Outcome::ReadInterrupted:
            return lost + QStringLiteral(". A consulta não foi concluída.") + next;
        case ConnectionLost::Outcome::Unreachable:
            break;
    }
    return QStringLiteral(
        "Não foi possível reconectar ao servidor do banco de dados: ele continua fora de alcance. Nada foi "
        "gravado. Verifique a rede ou aguarde o servidor voltar; o sistema tentará de novo na sua próxima "
        "ação.");
}

// connection_failure, transaction_resolution_unknown, sqlclient_unable_to_establish_sqlconnection
QString lostState(ConnectionLost::Outcome outcome) {
    // NothingWritten and ReadInterrupted fall to the default and share the plain
    // connection-failure state. Unknown and Unreachable each get their own state.
    switch (outcome) {
        case ConnectionLost::Outcome::Unknown:
            return QStringLiteral("08007");
        case ConnectionLost::Outcome::Unreachable:
            return QStringLiteral("08001");
        default:
            return QStringLiteral("08006");
    }
}

}  // namespace

ConnectionLost::ConnectionLost(Outcome outcome, const QString& technical)
    : DatabaseError(lostText(outcome), lostState(outcome)), outcome_(outcome), technical_(technical) {}

}  // namespace qe
