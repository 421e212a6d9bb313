#pragma once

#include <QString>
#include <QStringList>

namespace qe::walk {

// The English words and phrases of a text the user would see: a server's or libpq's raw message,
// or a toolkit text left untranslated. A heuristic: whole words, any case; a Portuguese text gives
// an empty list.
QStringList englishWords(const QString& text);

}  // namespace qe::walk
