// Where sound goes: voices that play one clip each. The null device plays nothing but keeps
// every voice's state (a voice stops when its clip has played, unless it loops) on the time
// the Audio service advances it by; the OpenAL device plays through the sound card.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

using VoiceId = uint32_t; // 0 is never a voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual const char* name() const = 0;
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    // Starts the clip from its beginning (a playing voice restarts).
    virtual void play(VoiceId voice, const ClipPtr& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0; // 0..1
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // A paused voice counts as playing.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Every voice holds still where it is (the game is paused), and any started meanwhile, and
    // goes on when unpaused.
    virtual void setPaused(bool paused) = 0;
    // Real time passed, seconds (the null device's clock; a sound card keeps its own).
    virtual void advance(float seconds) { (void)seconds; }
};

std::unique_ptr<AudioDevice> makeNullAudioDevice();
// The default sound card through OpenAL, or null when there is none.
std::unique_ptr<AudioDevice> openOpenAlDevice();

} // namespace engine
