#include "dialogs/error/ErrorSql.h"

#include <QFile>

#include <stdexcept>

// Resources of a static library are registered by hand: nothing else references them.
static void initErrorResources() {
    Q_INIT_RESOURCE(error);
}

namespace qe::dialogs {

QString ErrorSql::text(const QString& name) {
    initErrorResources();
    QFile file(QStringLiteral(":/dialogs/error/sql/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::logic_error("missing query text " + name.toStdString());
    }
    QString text = QString::fromUtf8(file.readAll());
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace qe::dialogs
