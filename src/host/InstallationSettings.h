#pragma once

#include <QString>

namespace qe::host {

// Settings of the installation that the data module reads (see ui/InstallationSetting.h).
class InstallationSettings {
public:
    static constexpr const char* rolePasswordKey = "Banco/SenhaPapel";
    static constexpr const char* rolePasswordVariable = "CONTROLEQUALIDADE_SENHA_PAPEL";

    // The password of the database role QUILA_USER; "" when the installation has none. Never
    // written anywhere by the module.
    static QString rolePassword();
};

}  // namespace qe::host
