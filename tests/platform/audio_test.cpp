#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// A plain tone of the given length, for sources that only need something to play.
ClipPtr tone(const char* name, float seconds) {
    // The same sample rate goes to both calls; with two different ones the clip would not last the
    // seconds asked for.
    return std::make_shared<const AudioClip>(
        synth::toClip(name, synth::render({synth::Wave::Sine, 440, 440, seconds}, 22050), 22050));
}

class AudioTest : public ::testing::Test {
protected:
    AudioSource& source(const char* name, float seconds) {
        auto& s = world_.scene().create(name).add<AudioSource>();
        s.setClip(tone(name, seconds));
        return s;
    }
    void run(float seconds) {
        // Runs whole steps until the time is reached, so it can overshoot by up to about one step
        // of 0.02 s. The tests leave wider margins than that around the end of a clip.
        for (float t = 0; t < seconds; t += 0.02f)
            world_.step(0.02f);
    }
    World world_; // default settings: the null device, OpenAL untouched
};

} // namespace

TEST_F(AudioTest, HeadlessWorldUsesTheNullDevice) {
    EXPECT_STREQ(world_.audio().deviceName(), "null");
}

TEST_F(AudioTest, NullDevicePlaysForTheClipLength) {
    AudioSource& coin = source("coin", 0.4f);
    // Taken from the clip itself, so the timing below does not depend on how closely the
    // synthesiser met the requested 0.4 s.
    float length = coin.clip()->durationSeconds();
    ASSERT_GT(length, 0.2f);
    EXPECT_FALSE(coin.isPlaying());

    coin.play();
    EXPECT_TRUE(coin.isPlaying());
    run(length - 0.1f);
    EXPECT_TRUE(coin.isPlaying());
    // Together with the run before, this is 0.05 s past the end of the clip.
    run(0.15f);
    EXPECT_FALSE(coin.isPlaying()) << "finished after " << length << " s";

    coin.play();
    coin.stop();
    EXPECT_FALSE(coin.isPlaying());
}

// Looking away holds every sound where it is, one started meanwhile too; coming back goes on
// from there.
TEST_F(AudioTest, PauseHoldsEverySoundWhereItIsUntilResumed) {
    AudioSource& coin = source("coin", 0.4f);
    float length = coin.clip()->durationSeconds();
    coin.play();
    run(length / 2);
    world_.audio().setPaused(true);
    EXPECT_TRUE(world_.audio().paused());
    AudioSource& late = source("late", 0.2f);
    late.play();
    run(2 * length);
    EXPECT_TRUE(coin.isPlaying()) << "ran on while paused";
    EXPECT_TRUE(late.isPlaying());
    world_.audio().setPaused(false);
    run(length / 2 + 0.05f);
    EXPECT_FALSE(coin.isPlaying()) << "did not go on from where it was";
    EXPECT_FALSE(late.isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingUntilStoppedOrDisabled) {
    AudioSource& whoosh = source("whoosh", 2.0f);
    whoosh.setLoop(true);
    whoosh.play();
    run(3 * whoosh.clip()->durationSeconds());
    EXPECT_TRUE(whoosh.isPlaying());

    whoosh.setLoop(false); // the current pass ends, then it stops
    run(whoosh.clip()->durationSeconds() + 0.05f);
    EXPECT_FALSE(whoosh.isPlaying());

    whoosh.setLoop(true);
    whoosh.play();
    whoosh.object().setActive(false);
    EXPECT_FALSE(whoosh.isPlaying());
    // The source was stopped by the deactivation, so this call would be what starts it if
    // inactivity were not checked.
    whoosh.play();
    EXPECT_FALSE(whoosh.isPlaying()) << "an inactive source does not start";
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    Object& o = world_.scene().create("music");
    // Inactive first, so that the clip and the flag are in place before the source is enabled.
    o.setActive(false);
    auto& s = o.add<AudioSource>();
    s.setClip(tone("click", 0.03f));
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, VolumeIsStoredClamped) {
    AudioSource& s = source("click", 0.03f);
    struct Case {
        float set, stored;
    } cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {1.5f, 1}, {-0.2f, 0}};
    for (const Case& c : cases) {
        s.setVolume(c.set);
        EXPECT_EQ(s.volume(), c.stored) << "set " << c.set;
    }
}

namespace {

// A sound card that keeps what it was asked, for a device attached while the game runs.
struct FakeCard final : AudioDevice {
    int voices = 0;
    bool paused = false;
    std::vector<VoiceId> playing;
    const char* name() const override { return "fake"; }
    VoiceId createVoice() override { return VoiceId(++voices); }
    void destroyVoice(VoiceId) override {}
    void play(VoiceId voice, const ClipPtr&, bool, float) override { playing.push_back(voice); }
    void stop(VoiceId voice) override { std::erase(playing, voice); }
    void setVolume(VoiceId, float) override {}
    void setLoop(VoiceId, bool) override {}
    bool isPlaying(VoiceId voice) const override {
        return std::find(playing.begin(), playing.end(), voice) != playing.end();
    }
    void setPaused(bool on) override { paused = on; }
};

} // namespace

// The sound card opened late (the page's first gesture): a source plays on it with a voice of
// its own, and a pause set before holds it too.
TEST_F(AudioTest, AttachedCardTakesOverAndKeepsThePause) {
    AudioSource& whoosh = source("whoosh", 2.0f);
    whoosh.setLoop(true);
    whoosh.play();
    ASSERT_TRUE(whoosh.isPlaying());
    world_.audio().setPaused(true);
    auto card = std::make_unique<FakeCard>();
    FakeCard& fake = *card;
    world_.audio().attach(std::move(card));
    EXPECT_STREQ(world_.audio().deviceName(), "fake");
    EXPECT_TRUE(fake.paused);
    EXPECT_FALSE(whoosh.isPlaying()) << "the old device's voice is gone with it";
    whoosh.play();
    EXPECT_EQ(fake.voices, 1);
    EXPECT_TRUE(whoosh.isPlaying());
    world_.audio().setPaused(false);
    EXPECT_FALSE(fake.paused);
}

// A bare `Scene` has no world around it and hence no audio service; playing must then do nothing
// instead of failing.
TEST(AudioNoService, SourceStaysSilentWithoutTheService) {
    Scene scene;
    auto& s = scene.create("s").add<AudioSource>();
    s.setClip(std::make_shared<AudioClip>(synth::toClip("x", {0.1f, 0.2f}, 8000)));
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

TEST(Synth, SoftNoiseLoopHasNoSeam) {
    std::vector<float> loop = synth::softNoiseLoop(2.0f, 2, 3.0f, 22050);
    // 2 s at 22050 samples per second.
    ASSERT_EQ(loop.size(), 44100u);
    float seam = std::abs(loop.back() - loop.front());
    float step = 0;
    for (size_t i = 1; i < loop.size(); ++i)
        step = std::max(step, std::abs(loop[i] - loop[i - 1]));
    EXPECT_GT(step, 0) << "silent";
    // The jump from the last sample to the first may be no larger than the largest one between
    // neighbours, so the wrap does not stand out as a click. The check before it rules out
    // silence, which would pass trivially.
    EXPECT_LE(seam, step);
}

TEST(Audio, StartsWithNoClipsAndKeepsWhatIsAdded) {
    Audio audio;
    EXPECT_FALSE(audio.clip("coin"));
    audio.addClip(tone("coin", 0.1f));
    ASSERT_TRUE(audio.clip("coin"));
    EXPECT_EQ(audio.clip("coin")->name, "coin");
}

// OpenAL Soft's own null backend exercises the real AL calls without a sound card. It only
// takes effect when set before the first AL call, which this is: worlds never open OpenAL.
TEST(OpenAlDevice, PlaysAndStops) {
    // The final 0 keeps a value already set in the environment, so a run can still choose another
    // driver.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::unique_ptr<AudioDevice> device = openOpenAlDevice();
    if (!device) GTEST_SKIP() << "OpenAL Soft opened no device, not even its null backend";
    Audio audio(std::move(device));
    EXPECT_STREQ(audio.deviceName(), "openal");
    // The `Audio` object now owns the device, so this reference is good only as long as that
    // object lives.
    AudioDevice& d = audio.device();
    VoiceId voice = d.createVoice();
    ASSERT_NE(voice, 0u);
    d.play(voice, tone("whoosh", 1.0f), true, 0.5f);
    EXPECT_TRUE(d.isPlaying(voice));
    d.stop(voice);
    EXPECT_FALSE(d.isPlaying(voice));
    d.play(voice, tone("coin", 0.4f), false, 1);
    EXPECT_TRUE(d.isPlaying(voice));
    // Destroyed while still playing; asking about the old id afterwards must answer false.
    d.destroyVoice(voice);
    EXPECT_FALSE(d.isPlaying(voice));
}
