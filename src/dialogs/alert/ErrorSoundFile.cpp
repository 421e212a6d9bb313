#include "dialogs/alert/ErrorSoundFile.h"

#include "ui/InstallationSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// Resources of a static library are registered by hand: nothing else references them.
static void initAlertResources() {
    Q_INIT_RESOURCE(alert);
}

namespace qe::dialogs {

namespace {

const QString shippedResource = QStringLiteral(":/dialogs/alert/Erro.wav");

// Writes the shipped sound out once, atomically, so that a player reading it never sees half a file.
bool writeShippedSound(const QString& target) {
    initAlertResources();
    QFile source(shippedResource);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    out.write(source.readAll());
    return out.commit();
}

}  // namespace

QString ErrorSoundFile::defaultPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        return {};
    }
    return base + QStringLiteral("/ControleQualidade/Erro.wav");
}

QString ErrorSoundFile::path() {
    const QString configured = ui::installationSetting(settingsKey, environmentVariable);
    if (!configured.isEmpty()) {
        return configured;
    }
    const QString shipped = defaultPath();
    if (shipped.isEmpty()) {
        return {};
    }
    if (!exists(shipped) && !writeShippedSound(shipped)) {
        return {};
    }
    return shipped;
}

bool ErrorSoundFile::exists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

}  // namespace qe::dialogs
