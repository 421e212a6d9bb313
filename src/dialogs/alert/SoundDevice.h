#pragma once

#include <QString>

class QSoundEffect;

namespace qe::dialogs {

// The workstation's sound: a WAV player that never waits for the end of the playback, and the
// system beep. Tests install a double to count what would have sounded.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts wavFile on the caller's player, which lives as long as the window that sounds.
    virtual void play(QSoundEffect& player, const QString& wavFile) = 0;
    virtual void beep() = 0;

    // The device in use: the system's unless a test installed another.
    static SoundDevice& current();
    // Installs a device (nullptr restores the system's); the caller keeps ownership.
    static void install(SoundDevice* device);
};

}  // namespace qe::dialogs
