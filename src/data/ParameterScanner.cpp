/*
 * Rewrites an SQL text in one left-to-right pass. Characters are copied into the server text, and
 * each named parameter is replaced by its positional placeholder while its name is recorded.
 */
#include "data/ParameterScanner.h"

namespace qe {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

ParameterScanner::Result ParameterScanner::scan(const QString& sql) {
    Result result;
    QString& out = result.serverText;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            // The quoted text as written; an unterminated quote runs to the end.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == u'\'') {
                    // A doubled quote is an escaped quote: both characters are skipped and the
                    // scan stays inside the literal, so 'it''s :x' is copied whole with no
                    // parameter.
                    if (j + 1 < n && sql.at(j + 1) == u'\'') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c != u':') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && sql.at(i + 1) == u':') {
            out += u':';
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isNameChar(sql.at(j))) {
            ++j;
        }
        // A colon with no name character after it, as in "a : b" or a colon at the very end, is
        // copied unchanged.
        if (j == i + 1) {
            out += c;
            ++i;
            continue;
        }
        const QString name = sql.mid(i + 1, j - i - 1);
        qsizetype index = 0;
        // Linear, case-insensitive search of the names seen so far. ":Id" followed by ":ID" both
        // become $1, and names keeps the spelling "Id".
        while (index < result.names.size() &&
               result.names.at(index).compare(name, Qt::CaseInsensitive) != 0) {
            ++index;
        }
        if (index == result.names.size()) {
            result.names.append(name);
        }
        out += u'$';
        out += QString::number(index + 1);
        i = j;
    }
    return result;
}

}  // namespace qe
