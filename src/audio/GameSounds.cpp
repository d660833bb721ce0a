/*
 * Builds the clips as plain sample vectors at the caller's rate. Each recipe renders its notes and
 * mixes them at offsets given in seconds, then `clip` runs the result through `finish` and wraps
 * it under its name. Nothing is kept between calls. Clips lists its results in the order of the
 * header's `All`, so a clip added or moved here must be added or moved there too.
 */
#include "audio/GameSounds.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace GameSounds {
namespace {

using engine::synth::mixInto;
using engine::synth::Note;
using engine::synth::render;
using engine::synth::Wave;

constexpr float kPeak = 0.8f;         // headroom below full scale
constexpr float kFadeSeconds = 0.01f; // every clip ends on silence

// Notes of C major pentatonic, Hz.
constexpr float C3 = 130.81f, F3 = 174.61f, G3 = 196.0f, A3 = 220.0f;
constexpr float C4 = 261.63f, G4 = 392.0f, A4 = 440.0f, C5 = 523.25f, D5 = 587.33f, E5 = 659.26f,
                G5 = 783.99f, A5 = 880.0f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f;

// The pitch is passed twice so that the note holds it; recipes that sweep pass two different ones.
Note bell(float hz, float seconds, float gain, float decay) {
    return {Wave::Sine, hz, hz, seconds, gain, 0.004f, decay};
}

// No offset, never louder than the headroom allows, and (unless it loops) no jump at the end.
std::vector<float> finish(std::vector<float> s, int rate, bool loops) {
    // An empty clip would divide by zero in the mean below.
    if (s.empty()) return s;
    // The offset goes before the fade: subtracted afterwards, it would lift the faded end off zero
    // again.
    float mean = std::accumulate(s.begin(), s.end(), 0.0f) / static_cast<float>(s.size());
    for (float& v : s)
        v -= mean;
    // At 22050 samples a second the fade covers 220 samples; a clip shorter than that fades over
    // its whole length.
    size_t fade =
        loops ? 0
              : std::min(s.size(), static_cast<size_t>(kFadeSeconds * static_cast<float>(rate)));
    // Counts back from the end: the last sample is multiplied by 0, the one before by 1/220, and
    // the first one faded by 219/220.
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    // Scales down only, so a quiet effect keeps the level its recipe chose. A peak of 1.6 halves
    // every sample.
    if (peak > kPeak)
        for (float& v : s)
            v *= kPeak / peak;
    return s;
}

std::vector<float> arpeggio(std::initializer_list<float> notes, float gap, float seconds,
                            float gain, float decay, int rate) {
    std::vector<float> mix;
    float at = 0;
    for (float hz : notes) {
        mixInto(mix, render(bell(hz, seconds, gain, decay), rate), at, rate);
        mixInto(mix, render(bell(hz * 2, seconds * 0.6f, gain * 0.2f, decay * 1.5f), rate), at,
                rate);
        at += gap;
    }
    return mix;
}

std::vector<float> pickup(int rate) {
    return render({Wave::Triangle, E5, A5, 0.08f, 0.22f, 0.004f, 30}, rate);
}

std::vector<float> hit(int rate) {
    std::vector<float> mix = render({Wave::Sine, 160, 60, 0.25f, 0.7f, 0.003f, 14}, rate);
    mixInto(mix, render({Wave::Noise, 0, 0, 0.06f, 0.18f, 0.001f, 70}, rate), 0, rate);
    return mix;
}

std::vector<float> toss(int rate) {
    std::vector<float> mix = render({Wave::Triangle, G4, C6, 0.3f, 0.2f, 0.06f, 6}, rate);
    mixInto(mix, engine::synth::softNoiseLoop(0.3f, 1, 1.2f, rate), 0, rate);
    return mix;
}

// The second, falling note enters at 0.26 s, before the first ends at 0.28 s, so no gap is heard
// between them.
std::vector<float> miss(int rate) {
    std::vector<float> mix = render({Wave::Triangle, A4, A4, 0.28f, 0.35f, 0.01f, 5}, rate);
    mixInto(mix, render({Wave::Triangle, G4, C4 * 1.1f, 0.5f, 0.35f, 0.01f, 4}, rate), 0.26f, rate);
    return mix;
}

// Two bells a fourth apart, about 989 Hz and then 1318.5 Hz, the second starting while the first
// still rings.
std::vector<float> coin(int rate) {
    std::vector<float> mix = render(bell(E6 * 0.75f, 0.12f, 0.35f, 25), rate);
    mixInto(mix, render(bell(E6, 0.3f, 0.35f, 12), rate), 0.07f, rate);
    return mix;
}

std::vector<float> click(int rate) {
    std::vector<float> mix = render({Wave::Sine, 1400, 900, 0.04f, 0.35f, 0.002f, 120}, rate);
    mixInto(mix, render({Wave::Noise, 0, 0, 0.006f, 0.08f, 0.001f, 600}, rate), 0, rate);
    return mix;
}

// The two closing bells enter at 0.16 s, under the last 0.06 s of the octave glide.
std::vector<float> upgrade(int rate) {
    std::vector<float> mix = render({Wave::Sine, C5, C6, 0.22f, 0.3f, 0.01f, 5}, rate);
    mixInto(mix, arpeggio({E6, G6}, 0.07f, 0.3f, 0.22f, 9, rate), 0.16f, rate);
    return mix;
}

std::vector<float> dip(int rate) {
    std::vector<float> mix = render({Wave::Sine, 420, 140, 0.22f, 0.5f, 0.004f, 12}, rate);
    mixInto(mix, render({Wave::Sine, 900, 1300, 0.06f, 0.15f, 0.002f, 40}, rate), 0.05f, rate);
    return mix;
}

// Sixteen beats at 120 a minute: a bell melody over a soft bass, kept well below the effects
// so every pop and chime still reads over it. Notes that ring past the end wrap onto the start,
// so the loop has no seam.
constexpr float kBeat = 0.5f, kMusicBeats = 16, kMusicPeak = 0.22f;

std::vector<float> music(int rate) {
    std::vector<float> mix;
    const float bass[] = {C3, A3 / 2, F3, G3};
    for (int bar = 0; bar < 4; ++bar)
        for (int beat : {0, 2})
            mixInto(mix, render({Wave::Triangle, bass[bar], bass[bar], 0.9f, 0.5f, 0.02f, 3}, rate),
                    (bar * 4 + beat) * kBeat, rate);
    const float melody[] = {E5, G5, A5, G5, E5, D5, C5, D5, E5, G5, C6, A5, G5, E5, D5, 0};
    // A zero in the melody is a rest; its beat still passes because the start time comes from the
    // index.
    for (int i = 0; i < 16; ++i)
        if (melody[i] > 0)
            mixInto(mix, render(bell(melody[i], 0.7f, 0.3f, 5), rate), i * kBeat, rate);
    // 16 beats of 0.5 s make 8 s, or 176400 samples at 22050 a second.
    size_t length = static_cast<size_t>(kMusicBeats * kBeat * static_cast<float>(rate));
    // The overrun must be shorter than one loop, since anything folded past `length` is cut by the
    // resize.
    for (size_t i = length; i < mix.size(); ++i)
        mix[i - length] += mix[i];
    mix.resize(length);
    // Measured after the fold, because wrapped tails add to the opening notes. Unlike `finish`,
    // this scales up as well as down.
    float peak = 0;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    for (float& v : mix)
        v *= kMusicPeak / peak;
    return mix;
}

// `loops` must be true for a clip that repeats: the end fade would otherwise be heard as a dip on
// every lap.
engine::ClipPtr clip(const char* name, std::vector<float> samples, int rate, bool loops = false) {
    return std::make_shared<const engine::AudioClip>(
        engine::synth::toClip(name, finish(std::move(samples), rate, loops), rate));
}

} // namespace

std::vector<engine::ClipPtr> Clips(int rate) {
    return {
        clip(Rolling, engine::synth::softNoiseLoop(2.0f, 2, 3.0f, rate), rate, true),
        clip(Pickup, pickup(rate), rate),
        clip(GateUp, arpeggio({C5, E5, G5}, 0.06f, 0.25f, 0.3f, 14, rate), rate),
        clip(GateDown, arpeggio({G5, D5, G4}, 0.06f, 0.25f, 0.3f, 14, rate), rate),
        clip(Hit, hit(rate), rate),
        clip(Throw, toss(rate), rate),
        clip(Cheer, arpeggio({C5, E5, G5, C6}, 0.08f, 0.4f, 0.24f, 7, rate), rate),
        clip(Miss, miss(rate), rate),
        clip(Coin, coin(rate), rate),
        clip(Click, click(rate), rate),
        clip(Upgrade, upgrade(rate), rate),
        clip(Dip, dip(rate), rate),
        clip(Music, music(rate), rate, true),
    };
}

} // namespace GameSounds
