#pragma once

#include "data/Variant.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qe {

// The system's small server round trips. Each runs one statement through a query of its own on
// "Data_Base" and caches nothing; failures reach the caller as exceptions.

// Name of a company in upper case; "<Todas>" for a code of 0 or less (no query), "" when the
// company does not exist.
QString NomeEmpresa(double codigoEmpresa);

// First column of the first row of "SELECT coluna FROM tabela WHERE colunaChave = :1 [AND (condicao)]"
// with the key bound as text, or Null when there is no row. Table, columns and condition are
// texts of the calling code; only the key may come from the user.
Variant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                   const QString& condicao, const Variant& valorChave);

// The session's current company (an integer).
Variant EmpresaAtual();

// The server's clock.
QDateTime DataHoraServidor();

// Empties key list `chave` of the session's scratch table.
void LimparClausulaIn(int chave);

// Adds a value to key list `chave`: numbers (16- and 32-bit integers, unsigned 8-bit, single,
// double, currency) to NUMERO, date-times to DATA, text to CARACTER. Any other kind throws
// qe::Error "Tipo de dado inválido!" before anything reaches the server.
void GravarClausulaIn(int chave, const Variant& valor);

// The rows GravarClausulaIn would write for each value, in one statement. Every kind is checked
// first: one refused value ("Tipo de dado inválido!") writes nothing. An empty list sends nothing.
void GravarClausulaInLista(int chave, const QList<Variant>& valores);

// Replaces every occurrence of `antigo` (from the left, without overlap, case-sensitive); the
// replacements are not searched again. An empty `antigo` leaves the text as it is.
QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo);

}  // namespace qe
