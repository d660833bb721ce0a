/*
 * Plays one clip through the scene's Audio service on a voice created by the first play() and then
 * reused. Volume and loop are stored here and handed over at each play(), so they can be set
 * before there is a voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

// The service, with this source's voice forgotten when it was made on a device since replaced.
Audio* AudioSource::audio() const {
    Audio* a = scene().service<Audio>();
    // A voice id means something only to the device that made it; on the new device the same
    // number could be another source's voice.
    if (a && a->generation() != generation_) {
        voice_ = 0;
        generation_ = a->generation();
    }
    return a;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Audio* a = audio(); a && voice_) a->device().setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (Audio* a = audio(); a && voice_) a->device().setLoop(voice_, loop_);
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a || !clip_ || !isActiveAndEnabled()) return;
    // If no voice could be made the id stays 0, and the next play() tries again.
    if (!voice_) voice_ = a->device().createVoice();
    a->device().play(voice_, clip_, loop_, volume_);
}

void AudioSource::stop() {
    if (Audio* a = audio(); a && voice_) a->device().stop(voice_);
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && voice_ && a->device().isPlaying(voice_);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (Audio* a = audio(); a && voice_) a->device().destroyVoice(voice_);
    voice_ = 0;
}

} // namespace engine
