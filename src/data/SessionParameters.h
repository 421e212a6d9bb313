#pragma once

#include <QStringList>

namespace qe {

// Reads the session rows the host wrote for the library (quila.quila_session, names beginning
// with "*BDE*", in the order of N_VALUE) and deletes them, so each set is consumed once. Returns
// one "name=value" line per row, "*BDE*" removed from the name; a value may itself hold "=".
QStringList LerParametrosSessao();

}  // namespace qe
