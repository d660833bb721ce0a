/*
 * Level numbers go in through static calls on VibratorManager, pass through AndroidTaptic, and
 * come out as requests in a RecordingVibrator, whose list the tests read back. The prefs store and
 * the vibrator are installed as process-wide pointers, so each fixture puts in its own before
 * creating the manager and takes them out afterwards. The API level decides the form of a request:
 * plain pulses below 26, effects with amplitudes from 26 on. The last two tests need no scene and
 * check only how platform strings are read.
 */
#include "audio/AndroidTaptic.h"
#include "audio/VibratorManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/haptics/RecordingVibrator.h"

#include <gtest/gtest.h>

using engine::RecordingVibrator;
using engine::VibrationRequest;
using Kind = VibrationRequest::Kind;

namespace {

class HapticLevels : public ::testing::Test {
protected:
    // The store and vibrator go in before the manager is added, so whatever it reads at that point
    // comes from this test's empty store.
    void SetUp() override {
        PlayerPrefs::Use(store.get());
        AndroidTaptic::UseVibrator(&vibrator);
        world.scene().create("managers").add<VibratorManager>();
    }
    // Both statics hold raw pointers to fixture members, so they are cleared while those members
    // still exist.
    void TearDown() override {
        AndroidTaptic::UseVibrator(nullptr);
        PlayerPrefs::Use(nullptr);
    }
    // Callers give the level twice, in the os text and as a number, and keep the two equal:
    // "API-26" goes with 26.
    void usePlatform(const std::string& os, int level) {
        vibrator.setPlatform({os, "Pixel", level});
        AndroidTaptic::UseVibrator(&vibrator); // the level is read once per vibrator
    }
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    RecordingVibrator vibrator;
    engine::World world;
};

} // namespace

TEST_F(HapticLevels, FirstLaunchIsOnAndStoresTheSwitch) {
    EXPECT_TRUE(VibratorManager::VibratorEnable());
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("VibratorEnable", -1), 1);
}

// Timings alternate pause and buzz, starting with a pause: {0, 20, 20, 80} buzzes at once for 20
// ms, rests 20 ms, then buzzes 80 ms. The 0 and -1 in the waveform rows are fillers that the loop
// does not compare.
TEST_F(HapticLevels, LevelTableOnAnAmplitudePhone) {
    usePlatform("Android OS 8.0.0 / API-26 (OPR6)", 26);
    struct Case {
        int level;
        Kind kind;
        int64_t ms;
        int amplitude;
        std::vector<int64_t> timings;
    } cases[] = {
        {0, Kind::OneShot, 20, 40, {}},
        {1, Kind::OneShot, 20, 40, {}},
        {2, Kind::OneShot, 40, 120, {}},
        {3, Kind::OneShot, 80, 255, {}},
        {4, Kind::Waveform, 0, -1, {0, 20, 20, 80}},
        {5, Kind::Waveform, 0, -1, {0, 80, 20, 40}},
        {6, Kind::Waveform, 0, -1, {0, 40, 20, 40, 20, 80, 20, 20}},
    };
    for (const auto& c : cases) {
        vibrator.requests.clear();
        VibratorManager::Trigger(c.level);
        ASSERT_EQ(vibrator.requests.size(), 1u) << c.level;
        const VibrationRequest& r = vibrator.requests[0];
        EXPECT_EQ(r.kind, c.kind) << c.level;
        if (c.kind == Kind::OneShot) {
            EXPECT_EQ(r.milliseconds, c.ms);
            EXPECT_EQ(r.amplitude, c.amplitude);
        } else {
            EXPECT_EQ(r.timingsMs, c.timings);
            EXPECT_EQ(r.repeat, -1);
        }
    }
    // The list is cleared on each pass, so this is level 6. Amplitudes pair with its timings one
    // to one: pauses get 0, and buzzes of 40, 40, 80 and 20 ms get 120, 120, 255 and 40, the same
    // strengths as the single pulses of those lengths.
    EXPECT_EQ(vibrator.requests[0].amplitudes, (std::vector<int>{0, 120, 0, 120, 0, 255, 0, 40}));
}

TEST_F(HapticLevels, OldApiLevelsUseDefaultStrength) {
    usePlatform("Android OS 7.1.1 / API-25 (NMF26)", 25);
    VibratorManager::Trigger(2);
    VibratorManager::Trigger(4);
    ASSERT_EQ(vibrator.requests.size(), 2u);
    EXPECT_EQ(vibrator.requests[0].kind, Kind::Pulse);
    EXPECT_EQ(vibrator.requests[0].milliseconds, 40);
    EXPECT_EQ(vibrator.requests[1].kind, Kind::Waveform);
    // The rhythm is the same as on newer levels; only the strengths are dropped.
    EXPECT_TRUE(vibrator.requests[1].amplitudes.empty());
    EXPECT_EQ(vibrator.requests[1].timingsMs, (std::vector<int64_t>{0, 20, 20, 80}));
}

// From API level 26 the effect class exists whether the motor controls its strength or not:
// pulses and rhythms go out as effects, and the motor plays them at its default strength.
TEST_F(HapticLevels, NewApiLevelWithoutAmplitudeControlStillSendsEffects) {
    vibrator.amplitudeControl = false;
    usePlatform("Android OS 8.1.0 / API-27 (OPM1)", 27);
    VibratorManager::Trigger(0);
    VibratorManager::Trigger(5);
    ASSERT_EQ(vibrator.requests.size(), 2u);
    EXPECT_EQ(vibrator.requests[0].kind, Kind::OneShot);
    EXPECT_EQ(vibrator.requests[0].milliseconds, 20);
    EXPECT_EQ(vibrator.requests[0].amplitude, 40);
    EXPECT_EQ(vibrator.requests[1].kind, Kind::Waveform);
    EXPECT_EQ(vibrator.requests[1].timingsMs, (std::vector<int64_t>{0, 80, 20, 40}));
    // 80 ms pairs with 255 and 40 ms with 120, as on a phone that can control amplitude.
    EXPECT_EQ(vibrator.requests[1].amplitudes, (std::vector<int>{0, 255, 0, 120}));
    EXPECT_TRUE(AndroidTaptic::VibrationEffectClass());
}

TEST_F(HapticLevels, VibIsTheStandardPulse) {
    AndroidTaptic().Vib();
    ASSERT_EQ(vibrator.requests.size(), 1u);
    EXPECT_EQ(vibrator.requests[0].kind, Kind::Pulse);
    EXPECT_EQ(vibrator.requests[0].milliseconds, AndroidTaptic::StandardDuration);
    AndroidTaptic::UseVibrator(nullptr);
    AndroidTaptic().Vib(); // no vibrator service: nothing, and nothing fails
    EXPECT_EQ(vibrator.requests.size(), 1u);
}

TEST_F(HapticLevels, SwitchOffOutOfRangeAndCooldown) {
    // Valid levels run from 0 to 6, so these are the nearest values outside on either side.
    for (int level : {-1, 7})
        VibratorManager::Trigger(level);
    EXPECT_TRUE(vibrator.requests.empty());

    VibratorManager::UpdateTrigger(0, 1);
    world.step(0.03f);
    VibratorManager::UpdateTrigger(0, 1); // 0.03 s later: still cooling down
    world.step(0.03f);
    VibratorManager::UpdateTrigger(0, 1); // 0.06 s after the first
    // The first and third calls got through, which puts the cooldown above 0.03 s and at most
    // about 0.06 s.
    EXPECT_EQ(vibrator.requests.size(), 2u);

    VibratorManager::SetVibratorEnable(false);
    EXPECT_EQ(PlayerPrefs::GetInt("VibratorEnable", -1), 0);
    // Lets the third call's cooldown run out, so a timer above zero below can only come from the
    // call made with the switch off.
    world.step(0.06f);
    VibratorManager::UpdateTrigger(0, 1);
    EXPECT_GT(VibratorManager::Timer(), 0); // armed even when off
    for (int level = 0; level <= 6; ++level)
        VibratorManager::Trigger(level);
    EXPECT_EQ(vibrator.requests.size(), 2u);
    VibratorManager::SetVibratorEnable(true);
}

TEST_F(HapticLevels, BindEventTellsEveryListenerTheCurrentState) {
    std::vector<std::string> heard;
    VibratorManager::OnSwitch.clear();
    VibratorManager::BindEvent([&](bool on) { heard.push_back(on ? "a:on" : "a:off"); });
    VibratorManager::BindEvent([&](bool on) { heard.push_back(on ? "b:on" : "b:off"); });
    // Each bind calls the whole list in bind order: binding a gives one call, then binding b calls
    // a again and b once.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:on", "a:on", "b:on"}));
    // The listeners capture the local vector by reference and must not outlive it in the static
    // list.
    VibratorManager::OnSwitch.clear();
}

// Text with no dash, or with no number after it, gives -1; digits elsewhere, as in "Linux 6.1", do
// not count.
TEST(AndroidTaptic, ParsesTheApiLevelAfterTheFirstDash) {
    struct Case {
        const char* description;
        int level;
    } cases[] = {{"Android OS 8.0.0 / API-26 (OPR6.170623.013)", 26},
                 {"Android OS 12 / API-31 (SP1A)", 31},
                 {"Android OS 4.4 / API-19 ", 19},
                 {"Linux 6.1", -1},
                 {"API-xx", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AndroidTaptic::ParseSDKVersion(c.description), c.level) << c.description;
}

// The number after "iPhone" has to be compared as a number: as text, "10" would sort before "8"
// and the first two rows would swap.
TEST(VibratorManagerModel, TapticEngineFromTheModelString) {
    struct Case {
        const char* model;
        bool ipad, taptic;
    } cases[] = {{"iPhone10,3", false, true},
                 {"iPhone8,1", false, false},
                 {"iPad7,5", true, false},
                 {"Pixel", false, false}};
    for (const auto& c : cases) {
        RecordingVibrator v({"iOS", c.model, 0});
        AndroidTaptic::UseVibrator(&v);
        EXPECT_EQ(VibratorManager::IsiPad(), c.ipad) << c.model;
        EXPECT_EQ(VibratorManager::IsTapticEngine(), c.taptic) << c.model;
    }
    // The last pass's vibrator has already gone out of scope, so the static pointer is cleared
    // before another test can use it.
    AndroidTaptic::UseVibrator(nullptr);
}
