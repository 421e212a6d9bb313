/*
 * Reads one installation setting, with the environment variable taking precedence over the
 * settings file.
 */
#include "ui/InstallationSetting.h"

#include <QSettings>

namespace qe::ui {

QString installationSetting(const char* key, const char* environmentVariable) {
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    // An empty variable counts as unset and falls through to the file.
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ControleQualidade"),
                             QStringLiteral("ControleQualidade"));
    return settings.value(QLatin1String(key)).toString();
}

}  // namespace qe::ui
