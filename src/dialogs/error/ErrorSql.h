#pragma once

#include <QString>

namespace qe::dialogs {

// The query texts of the error dialog and the accounting inconsistency flow, kept as resources.
class ErrorSql {
public:
    // The text of sql/<name>.sql without its final line break; throws std::logic_error when the
    // resource is missing (a build fault).
    static QString text(const QString& name);
};

}  // namespace qe::dialogs
