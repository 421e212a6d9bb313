/*
 * Looks up the role password by its settings key and variable name.
 */
#include "host/InstallationSettings.h"

#include "ui/InstallationSetting.h"

namespace qe::host {

QString InstallationSettings::rolePassword() {
    return ui::installationSetting(rolePasswordKey, rolePasswordVariable);
}

}  // namespace qe::host
