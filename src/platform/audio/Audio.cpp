/*
 * Owns the current device and the clips by name, putting the null device in place of a missing one
 * so that device_ can be used without a check.
 */
#include "platform/audio/Audio.h"

namespace engine {

Audio::Audio(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : makeNullAudioDevice()) {}

void Audio::attach(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    device_ = std::move(device);
    ++generation_;
    // A new device starts unpaused, so a pause already in force is passed on.
    if (paused_) device_->setPaused(true);
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    device_->setPaused(paused);
}

ClipPtr Audio::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void Audio::addClip(ClipPtr clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

} // namespace engine
