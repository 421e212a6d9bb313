#include "host/InstallationSettings.h"

#include <QSettings>

namespace qe::host {

QString InstallationSettings::rolePassword() {
    const QByteArray fromEnvironment = qgetenv("QE_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty()) {
        return QString::fromUtf8(fromEnvironment);
    }
    const QSettings settings(QStringLiteral("ControleQualidade"));
    return settings.value(QStringLiteral("Database/RolePassword")).toString();
}

}  // namespace qe::host
