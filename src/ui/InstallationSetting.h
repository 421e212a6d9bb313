#pragma once

#include <QString>

namespace qe::ui {

// A setting of the installation, kept outside the module: the environment variable when it is set,
// else the key of the settings file (INI, organisation and application "ControleQualidade": the
// user's file first, then the system's, e.g. /etc/xdg/ControleQualidade/ControleQualidade.ini);
// "" when neither has it.
QString installationSetting(const char* key, const char* environmentVariable);

}  // namespace qe::ui
