#pragma once

#include <QString>

namespace qe::host {

// Settings of the installation, kept outside the module: the user's settings file of the
// organisation "ControleQualidade", overridable by the environment.
class InstallationSettings {
public:
    // The password of the database role QUILA_USER: QE_ROLE_PASSWORD when set, else the setting
    // "Database/RolePassword"; "" when neither exists. Never written anywhere by the module.
    static QString rolePassword();
};

}  // namespace qe::host
