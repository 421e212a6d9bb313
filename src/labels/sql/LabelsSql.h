#pragma once

#include <QStringList>

namespace qe::labels {

// The query texts of the label inquiry, kept as resources (sql/<name>.sql). Throws
// std::logic_error when there is no such text (a build fault).
QStringList labelsSql(const QString& name);

}  // namespace qe::labels
