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

    // Null when no clip has that name.
    ClipPtr clip(const std::string& name) const;
    void addClip(ClipPtr clip); // replaces a clip of the same name

    // Once per frame with the real time passed, seconds.
    void update(float unscaledSeconds) { device_->advance(unscaledSeconds); }

    // Everything that sounds holds where it is while the player looks away (the window loses
    // focus, the page is hidden) and goes on from there on resume; switches and volumes stay.
    void setPaused(bool paused) {
        paused_ = paused;
        device_->setPaused(paused);
    }
    bool paused() const { return paused_; }

private:
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, ClipPtr> clips_;
    bool paused_ = false;
};

} // namespace engine
