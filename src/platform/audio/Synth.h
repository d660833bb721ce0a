// A small synthesiser for the game's sounds, so no audio files ship: tones with a pitch sweep,
// noise, an attack/decay envelope, mixing, and the standard set of clips made at start-up.
#pragma once

#include "platform/audio/AudioClip.h"

#include <vector>

namespace engine::synth {

enum class Wave : uint8_t { Sine, Square, Triangle, Noise };

struct Note {
    Wave wave = Wave::Sine;
    float startHz = 440, endHz = 440; // pitch glides linearly from start to end
    float seconds = 0.1f;
    float gain = 0.5f;            // peak amplitude, 0..1
    float attackSeconds = 0.005f; // linear rise to the peak
    float decayPerSecond = 0;     // exponential fall after the attack (0 holds the peak)
};

// Samples in -1..1 at the given rate.
std::vector<float> render(const Note& note, int sampleRate);
// Adds `sound` into `mix` starting at `offsetSeconds`, growing `mix` as needed.
void mixInto(std::vector<float>& mix, const std::vector<float>& sound, float offsetSeconds,
             int sampleRate);
AudioClip toClip(std::string name, const std::vector<float>& samples, int sampleRate);

// "whoosh" (soft rolling noise, loops seamlessly), "pickup" (rising blip), "coin" (two-note
// chime), "click" (short tick).
std::vector<ClipPtr> standardClips(int sampleRate = 22050);

} // namespace engine::synth
