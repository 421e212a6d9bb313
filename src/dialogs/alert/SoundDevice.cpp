#include "dialogs/alert/SoundDevice.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

namespace qe::dialogs {

namespace {

class SystemSoundDevice : public SoundDevice {
public:
    void play(QSoundEffect& player, const QString& wavFile) override {
        // The effect loads asynchronously and starts once loaded; nobody waits for the end.
        const QUrl source = QUrl::fromLocalFile(wavFile);
        if (player.source() != source) {
            player.setSource(source);
        }
        player.play();
    }

    void beep() override { QApplication::beep(); }
};

SoundDevice* installed = nullptr;

}  // namespace

SoundDevice& SoundDevice::current() {
    static SystemSoundDevice system;
    return installed ? *installed : system;
}

void SoundDevice::install(SoundDevice* device) {
    installed = device;
}

}  // namespace qe::dialogs
