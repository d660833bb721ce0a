// The sound switch (mute by volume) and the settings' vibration switch, both stored, over the
// audio sources that sit active under this manager when it is created.
#pragma once

#include "core/BaseFuncManager.h"
#include "platform/audio/AudioSource.h"

#include <string>
#include <vector>

class AudioManager : public BaseFuncManager {
public:
    int soundSwitch();
    void setSoundSwitch(int value);
    int vibratorSwitch();
    void setVibratorSwitch(int value);

    // Applies the sound switch as the volume (0 or 1) of every collected source.
    void Reflash();
    void PlaySound(const std::string& name, bool overLap, bool isLoop);
    const std::vector<engine::Ref<engine::AudioSource>>& sources() const { return audioSources; }

protected:
    void onCreate() override;

private:
    int _soundSwitch = -1; // -1: not loaded yet
    int _vibratorSwitch = -1;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
};

struct SoundManagerExtensions {
    // Starts the source looping or not; it does not consult the sound switch.
    static void PlayBySwitch(engine::AudioSource& source, bool isLoop);
};
