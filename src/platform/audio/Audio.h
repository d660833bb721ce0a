// The audio service: one device (OpenAL, or the null device when there is no sound card or
// the run is headless), the clip library (filled by the game), and the per-frame clock of the
// null device. Sources play through it.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <string>
#include <unordered_map>

namespace engine {

class Audio {
public:
    // A null `device` means the null device: nothing is played, nothing fails.
    explicit Audio(std::unique_ptr<AudioDevice> device = nullptr);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioDevice& device() { return *device_; }
    const char* deviceName() const { return device_->name(); }
    // Sound from now on goes to `device` (the page opens the sound card on the player's first
    // gesture, the one moment a browser lets it start); sources take new voices on it. What
    // played on the old device stops.
    void attach(std::unique_ptr<AudioDevice> device);
    // Bumped by attach(): a voice of an older generation belongs to a device that is gone.
    uint32_t generation() const { return generation_; }
    // Every voice holds where it is while the player looks away (the window loses focus, the
    // page is hidden) and goes on from there on resume, on this device and on any attached
    // later; switches and volumes stay.
    void setPaused(bool paused);

    // Null when no clip has that name.
    ClipPtr clip(const std::string& name) const;
    void addClip(ClipPtr clip); // replaces a clip of the same name

    // Once per frame with the real time passed, seconds.
    void update(float unscaledSeconds) { device_->advance(unscaledSeconds); }

    bool paused() const { return paused_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, ClipPtr> clips_;
    uint32_t generation_ = 0;
    bool paused_ = false;
};

} // namespace engine
