/*
 * Keeps the two stored switches and plays the collected sources by name. The sound switch works
 * through volume alone, so a muted source still starts, loops and counts as playing.
 */
#include "audio/AudioManager.h"

#include "core/NameCode.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Log.h"

// Read from the store on first use, then served from the field.
int AudioManager::soundSwitch() {
    if (_soundSwitch == -1) _soundSwitch = readStored(Stored::Sound, 1);
    return _soundSwitch;
}

void AudioManager::setSoundSwitch(int value) {
    _soundSwitch = value;
    PlayerPrefs::SetInt(NameCode::PreSound, value);
    Reflash();
}

int AudioManager::vibratorSwitch() {
    if (_vibratorSwitch == -1) _vibratorSwitch = readStored(Stored::Vibrator, 1);
    return _vibratorSwitch;
}

void AudioManager::setVibratorSwitch(int value) {
    _vibratorSwitch = value;
    PlayerPrefs::SetInt(NameCode::PreVibrator, value);
}

void AudioManager::Reflash() {
    float volume = static_cast<float>(soundSwitch());
    for (auto& source : audioSources)
        if (source) source->setVolume(volume);
}

// Only the first source whose object has this name is considered: if it is already playing and
// `overLap` is false it plays on untouched, loop setting included. An unknown name does nothing.
void AudioManager::PlaySound(const std::string& name, bool overLap, bool isLoop) {
    for (auto& source : audioSources) {
        if (!source || source->object().name() != name) continue;
        if (source->isPlaying() && !overLap) return;
        engine::Log::info("{}", name);
        source->setLoop(isLoop);
        source->play();
        return;
    }
}

void AudioManager::onCreate() {
    for (auto* source : object().getAllInChildren<engine::AudioSource>(false))
        audioSources.emplace_back(source);
    Reflash();
}

void SoundManagerExtensions::PlayBySwitch(engine::AudioSource& source, bool isLoop) {
    source.setLoop(isLoop);
    source.play();
}
