/*
 * Measures the clips that the game's sound set returns, without playing them. The first test
 * writes each clip to a temporary WAV file, reads it back and checks its level, centring, length
 * and ending against a table of intended values. The second works on the samples in memory and
 * compares average loudness, to keep the music below the effects.
 */
#include "audio/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace {

// A mono 16-bit PCM WAV file, as any sound tool would open it.
void writeWav(const std::string& path, const engine::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, so it is 36 plus the
    // sample data.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: one channel of 2-byte samples, so a rate of 22050 gives 44100.
    u32(static_cast<uint32_t>(clip.sampleRate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(clip.samples.data()), bytes);
}

struct Wav {
    int rate = 0;
    std::vector<float> samples; // -1..1
};

Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    // A file that is too short or not RIFF gives a rate of 0 and no samples, which the test's
    // check for 22050 turns into a failure. The offsets 24, 40 and 44 fit the plain header that
    // writeWav() makes, with no extra chunks.
    if (file.size() < 44 || std::string(file.data(), 4) != "RIFF") return wav;
    std::memcpy(&wav.rate, file.data() + 24, 4);
    uint32_t bytes = 0;
    std::memcpy(&bytes, file.data() + 40, 4);
    // Stops at the end of the file or of the declared data, whichever comes first; i + 1 keeps a
    // lone last byte from being read as a sample.
    for (size_t i = 44; i + 1 < file.size() && i < 44 + bytes; i += 2) {
        int16_t s;
        std::memcpy(&s, file.data() + i, 2);
        wav.samples.push_back(static_cast<float>(s) / 32768.0f);
    }
    return wav;
}

struct Intended {
    const char* name;
    float seconds;
    bool loops;
};

const Intended kClips[] = {
    {GameSounds::Rolling, 2.0f, true},   {GameSounds::Pickup, 0.08f, false},
    {GameSounds::GateUp, 0.37f, false},  {GameSounds::GateDown, 0.37f, false},
    {GameSounds::Hit, 0.25f, false},     {GameSounds::Throw, 0.3f, false},
    {GameSounds::Cheer, 0.64f, false},   {GameSounds::Miss, 0.76f, false},
    {GameSounds::Coin, 0.37f, false},    {GameSounds::Click, 0.04f, false},
    {GameSounds::Upgrade, 0.53f, false}, {GameSounds::Dip, 0.22f, false},
    {GameSounds::Music, 8.0f, true},
};

// An empty clip would divide 0 by 0 and give NaN, which fails the comparisons made with it.
float rms(const engine::AudioClip& clip) {
    double sum = 0;
    for (int16_t s : clip.samples)
        sum += (s / 32768.0) * (s / 32768.0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
}

} // namespace

// Every clip goes through a WAV file and is measured there: loud enough to hear, below
// clipping, centred on zero, as long as intended, and without a click at its end (or, for the
// loop, at its seam).
TEST(GameSounds, EachClipMeasuresRightAsAWavFile) {
    std::vector<engine::ClipPtr> clips = GameSounds::Clips();
    ASSERT_EQ(clips.size(), std::size(kClips)) << "a clip without intended measures";
    // The process id keeps test runs going on at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("scooptoss-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Intended& want : kClips) {
        SCOPED_TRACE(want.name);
        auto found = std::find_if(clips.begin(), clips.end(),
                                  [&](const engine::ClipPtr& c) { return c->name == want.name; });
        ASSERT_NE(found, clips.end());
        std::string path = (dir / (std::string(want.name) + ".wav")).string();
        writeWav(path, **found);
        Wav wav = readWav(path);
        ASSERT_EQ(wav.rate, 22050);
        ASSERT_FALSE(wav.samples.empty());

        float peak = 0;
        double sum = 0;
        for (float s : wav.samples) {
            peak = std::max(peak, std::abs(s));
            sum += s;
        }
        float seconds = static_cast<float>(wav.samples.size()) / static_cast<float>(wav.rate);
        EXPECT_GT(peak, 0.1f) << "too quiet to hear";
        EXPECT_LT(peak, 0.9f) << "too close to clipping";
        EXPECT_LT(std::abs(sum / static_cast<double>(wav.samples.size())), 0.005) << "DC offset";
        EXPECT_NEAR(seconds, want.seconds, 0.02f);
        // A loop plays its first sample right after its last, so a jump between them would be
        // heard as a click. Other clips stop dead, so their last sample must itself be close to 0.
        if (want.loops)
            EXPECT_LT(std::abs(wav.samples.back() - wav.samples.front()), 0.05f) << "seam";
        else
            EXPECT_LT(std::abs(wav.samples.back()), 0.01f) << "click at the end";
    }
    std::filesystem::remove_all(dir);
}

// The tune plays under everything: softer than every effect, so none is lost in it.
TEST(GameSounds, MusicSitsUnderEveryEffect) {
    std::vector<engine::ClipPtr> clips = GameSounds::Clips();
    auto music = std::find_if(clips.begin(), clips.end(), [](const engine::ClipPtr& c) {
        return c->name == GameSounds::Music;
    });
    ASSERT_NE(music, clips.end());
    float tune = rms(**music);
    EXPECT_GT(tune, 0.02f) << "too quiet to hear";
    for (const engine::ClipPtr& clip : clips) {
        // Rolling is a continuous loop, not a short effect that the tune could drown, so it sets
        // no limit here.
        if (clip == *music || clip->name == GameSounds::Rolling) continue;
        EXPECT_LT(tune, rms(*clip)) << clip->name;
    }
}
