#include "walk/EnglishText.h"

#include <QRegularExpression>

namespace qe::walk {

namespace {

// What libpq, the server and Qt say in English. None is a Portuguese word, so a whole-word match
// means the user reads English.
const char* const kEnglish[] = {
    "another command is already in progress",
    "violates",
    "violation",
    "constraint",
    "syntax error",
    "relation",
    "column",
    "failed",
    "error",
    "connection",
    "server",
    "invalid input",
    "does not exist",
    "duplicate key",
    "permission denied",
    "null value",
    "out of range",
    "canceling statement",
    "could not",
    "unexpected",
    "timeout",
    "query",
    "statement",
    "transaction",
    "detail",
    "hint",
    "the",
    "not",
    "cancel",
    "yes",
    "save",
    "open",
    "close",
};

const QRegularExpression& pattern() {
    static const QRegularExpression compiled = [] {
        QStringList alternatives;
        for (const char* phrase : kEnglish) {
            alternatives << QRegularExpression::escape(QString::fromLatin1(phrase))
                                .replace(QLatin1String("\\ "), QLatin1String("\\s+"));
        }
        // Letters of any script bound a word, so "relationé" is no "relation".
        return QRegularExpression(
            QStringLiteral("(?<![\\p{L}\\p{N}_])(") + alternatives.join(u'|') +
                QStringLiteral(")(?![\\p{L}\\p{N}_])"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    }();
    return compiled;
}

}  // namespace

QStringList englishWords(const QString& text) {
    QStringList found;
    auto matches = pattern().globalMatch(text);
    while (matches.hasNext()) {
        const QString word = matches.next().captured(1).toLower().simplified();
        if (!found.contains(word)) {
            found << word;
        }
    }
    return found;
}

}  // namespace qe::walk
