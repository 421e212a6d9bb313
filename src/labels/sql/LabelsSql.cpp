#include "labels/sql/LabelsSql.h"

#include <QFile>

#include <stdexcept>

// Resources of a static library are registered by hand: nothing else references them.
static void initLabelsSqlResources() {
    Q_INIT_RESOURCE(labels_sql);
}

namespace qe::labels {

QStringList labelsSql(const QString& name) {
    initLabelsSqlResources();
    QFile file(QStringLiteral(":/labels/sql/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::logic_error("missing query text " + name.toStdString());
    }
    QString text = QString::fromUtf8(file.readAll());
    while (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text.split(QLatin1Char('\n'));
}

}  // namespace qe::labels
