#pragma once

#include <QString>
#include <QStringList>

namespace qe {

// The parameters of an SQL text and the text the server receives.
//
// ":name" (letters, digits, underscore; "1" is a name too) is a parameter and every occurrence of
// a name, compared without regard to case, becomes the same "$n". "::" is a literal colon and
// reaches the server as ":". Comments are scanned like the rest, so a switched-off block hides its
// parameters by doubling their colons; text inside single quotes ('' escapes a quote) is left as
// written, so masks such as 'HH24:MI:SS' keep their colons. Any other colon is left alone.
class ParameterScanner {
public:
    struct Result {
        QString serverText;
        // Distinct names in order of first occurrence, spelled as first written; "$n" is names[n-1].
        QStringList names;
    };

    static Result scan(const QString& sql);
};

}  // namespace qe
