#pragma once

#include <QString>

namespace qe::dialogs {

// Where the alert's error sound lives. Read at each use, first match wins:
//   1. the environment variable CONTROLEQUALIDADE_SOM_ERRO (a path to a WAV file);
//   2. the key "Som/ArquivoErro" of the installation's settings (QSettings, INI format,
//      organisation and application "ControleQualidade": ~/.config/ControleQualidade/
//      ControleQualidade.ini, then the system-wide file under /etc/xdg);
//   3. the sound shipped with the product, written once from the library's resources to
//      <generic data location>/ControleQualidade/Erro.wav (~/.local/share on Linux).
// A location that names no existing file means "no sound file": the alert beeps instead.
class ErrorSoundFile {
public:
    static constexpr const char* environmentVariable = "CONTROLEQUALIDADE_SOM_ERRO";
    static constexpr const char* settingsKey = "Som/ArquivoErro";

    // The configured location, or the shipped sound's (written out when it is not there yet);
    // "" when nothing is configured and the shipped sound cannot be written.
    static QString path();
    // The configured location exists as a file.
    static bool exists(const QString& path);
    // Location of the shipped sound once written out.
    static QString defaultPath();
};

}  // namespace qe::dialogs
