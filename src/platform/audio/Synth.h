// A small synthesiser, so a game can make its sounds at start-up and ship no audio files: tones
// with a pitch sweep, noise, an attack/decay envelope, a seamless soft-noise loop, and mixing.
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
// Low-passed noise times `gain`, its loudness swelling `swells` times over `seconds`; the
// tail is cross-faded into the head, so it loops without a click at the seam.
std::vector<float> softNoiseLoop(float seconds, int swells, float gain, int sampleRate);
AudioClip toClip(std::string name, const std::vector<float>& samples, int sampleRate);

} // namespace engine::synth
