/*
 * Builds sounds as float samples, then turns them into a playable clip. Notes and noise loops come
 * out as separate vectors that can be layered by plain addition. Nothing is limited on the way, so
 * a sum may pass 1 until the conversion to 16 bits clamps it. Each call seeds its own noise, so
 * equal arguments give equal samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A fixed-seed generator: the clips come out the same on every run and platform.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give 0 to 2^24 - 1; dividing by 2^23 and taking away 1 maps them onto -1
        // up to just below 1.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

float waveAt(Wave wave, float phase, Noise& noise) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Triangle:
        // Phase 0 gives 1, phase 0.25 gives 0 and phase 0.5 gives -1, so the wave starts at its
        // peak.
        return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Noise:
        return noise.next();
    }
    return 0;
}

} // namespace

std::vector<float> render(const Note& note, int sampleRate) {
    // Zero or negative seconds give no samples, so the division by note.seconds below is never
    // reached with zero.
    size_t count = size_t(std::max(0.0f, note.seconds) * float(sampleRate));
    std::vector<float> out(count);
    Noise noise;
    float phase = 0;
    // The decay is a step-by-step factor once the attack is over: an exp a sample made up most
    // of the sound set's synthesis at start-up.
    double decay = 0, perSample = std::exp(-double(note.decayPerSecond) / sampleRate);
    bool decaying = false;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / float(sampleRate);
        float hz = note.startHz + (note.endHz - note.startHz) * (t / note.seconds);
        float level;
        if (t < note.attackSeconds) {
            level = t / note.attackSeconds;
        } else {
            // Only the first sample after the attack needs the exact value, since it may land a
            // little past the attack's end; later ones multiply from there.
            decay = decaying ? decay * perSample
                             : std::exp(-double(note.decayPerSecond) * (t - note.attackSeconds));
            decaying = true;
            level = float(decay);
        }
        out[i] = note.gain * level * waveAt(note.wave, phase, noise);
        // Adding up the phase, rather than computing it from t * hz, keeps the wave continuous
        // while the pitch glides.
        phase += hz / float(sampleRate);
        if (phase >= 1) phase -= std::floor(phase);
    }
    return out;
}

void mixInto(std::vector<float>& mix, const std::vector<float>& sound, float offsetSeconds,
             int sampleRate) {
    size_t start = size_t(std::max(0.0f, offsetSeconds) * float(sampleRate));
    if (mix.size() < start + sound.size()) mix.resize(start + sound.size(), 0);
    for (size_t i = 0; i < sound.size(); ++i)
        mix[start + i] += sound[i];
}

std::vector<float> softNoiseLoop(float seconds, int swells, float gain, int sampleRate) {
    size_t length = size_t(seconds * float(sampleRate));
    size_t fade = size_t(sampleRate) / 10;
    // The extra tenth of a second carries on past the loop's end, as material for the cross-fade.
    std::vector<float> raw(length + fade);
    Noise noise;
    float low = 0, lower = 0;
    for (float& s : raw) {
        low += 0.08f * (noise.next() - low); // two one-pole low-passes: a soft rumble
        lower += 0.08f * (low - lower);
        s = lower;
    }
    std::vector<float> out(length);
    for (size_t i = 0; i < length; ++i) {
        float t = i < fade ? float(i) / float(fade) : 1.0f;
        // Sample 0 is purely raw[length], which follows raw[length - 1], the last sample out.
        // Playback therefore wraps onto the noise's natural next value, then fades over to raw[i].
        float s = i < fade ? raw[i] * t + raw[length + i] * (1 - t) : raw[i];
        // The level moves between 0.5 and 1; a whole number of swells brings the sine back to its
        // start at the seam.
        float swell = 0.75f + 0.25f * std::sin(kTwoPi * float(swells) * float(i) / float(length));
        out[i] = s * swell * gain;
    }
    return out;
}

AudioClip toClip(std::string name, const std::vector<float>& samples, int sampleRate) {
    AudioClip clip{std::move(name), {}, sampleRate};
    clip.samples.reserve(samples.size());
    for (float s : samples)
        clip.samples.push_back(int16_t(std::clamp(s, -1.0f, 1.0f) * 32767));
    return clip;
}

} // namespace engine::synth
