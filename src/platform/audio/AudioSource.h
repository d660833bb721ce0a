// A sound on a scene object: a clip, a volume, a loop flag, play / stop / is-playing. It plays
// through the scene's Audio service; without one it stays silent and never plays. Disabling
// or deactivating it stops it.
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    bool playOnAwake = false; // starts playing whenever it becomes enabled

    const ClipPtr& clip() const { return clip_; }
    void setClip(ClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to 0..1
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    // From the start of the clip; needs a clip and an active, enabled source.
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Audio* audio() const;

    ClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    mutable VoiceId voice_ = 0;
    mutable uint32_t generation_ = 0; // of the device the voice was made on
};

} // namespace engine
