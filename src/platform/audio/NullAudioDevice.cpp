/*
 * Keeps time instead of making sound: play() notes the clip's length, and advance() moves the
 * playing voices forward and ends those that reach it. Without calls to advance(), a started clip
 * never finishes by itself.
 */
#include "platform/audio/AudioDevice.h"

#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }

    VoiceId createVoice() override {
        // Counting before use makes the first id 1, leaving 0 to mean no voice.
        voices_[++lastVoice_] = {};
        return lastVoice_;
    }
    void destroyVoice(VoiceId voice) override { voices_.erase(voice); }

    void play(VoiceId voice, const ClipPtr& clip, bool loop, float /*volume*/) override {
        // Replacing the whole state restarts a playing voice from 0; a null clip leaves it
        // stopped.
        if (Voice* v = find(voice))
            *v = {clip ? clip->durationSeconds() : 0, 0, loop, clip != nullptr};
    }
    void stop(VoiceId voice) override {
        if (Voice* v = find(voice)) v->playing = false;
    }
    void setVolume(VoiceId, float) override {}
    void setLoop(VoiceId voice, bool loop) override {
        if (Voice* v = find(voice)) v->loop = loop;
    }
    bool isPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && it->second.playing;
    }

    void setPaused(bool paused) override { paused_ = paused; }

    void advance(float seconds) override {
        if (paused_) return;
        for (auto& [id, v] : voices_) {
            if (!v.playing) continue;
            v.elapsed += seconds;
            if (v.elapsed < v.duration) continue;
            // The remainder keeps the place in the loop even when one step spans several rounds: 5
            // s into a 2 s clip goes on from 1 s. A looping clip of zero length skips both
            // branches and counts as playing until it is stopped or its loop flag is cleared.
            if (v.loop && v.duration > 0)
                v.elapsed = std::fmod(v.elapsed, v.duration);
            else if (!v.loop)
                v.playing = false;
        }
    }

private:
    struct Voice {
        float duration = 0; // seconds
        float elapsed = 0;  // seconds into the clip
        bool loop = false;
        bool playing = false;
    };
    Voice* find(VoiceId voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId lastVoice_ = 0;
    bool paused_ = false;
};

} // namespace

std::unique_ptr<AudioDevice> makeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

} // namespace engine
