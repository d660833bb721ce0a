/*
 * Checks the vibration interface through a recorder that keeps requests instead of driving a
 * motor. The tests make calls on it, then read its request list back, where each sound call has
 * become one entry and unsound input has left nothing. The last test goes through the world, which
 * offers its vibrator as a scene service and lets a new one take its place.
 */
#include "platform/app/World.h"
#include "platform/haptics/RecordingVibrator.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = VibrationRequest::Kind;

TEST(Haptics, RecorderKeepsEveryRequestInOrder) {
    RecordingVibrator v;
    v.vibrate(40);
    v.oneShot(20, 40);
    v.oneShot(80, 999); // strength clamped to 255
    v.waveform({0, 30, 60, 30}, {0, 255, 0, 120}, -1);
    v.waveform({0, 20, 40, 20}, {}, 1); // off/on at the default strength
    v.cancel();

    // Cancel is the sixth entry: it does not wipe the five before it.
    ASSERT_EQ(v.requests.size(), 6u);
    EXPECT_EQ(v.requests[0].kind, Kind::Pulse);
    EXPECT_EQ(v.requests[0].milliseconds, 40);
    EXPECT_EQ(v.requests[1].kind, Kind::OneShot);
    EXPECT_EQ(v.requests[1].amplitude, 40);
    EXPECT_EQ(v.requests[2].amplitude, 255);
    EXPECT_EQ(v.requests[3].kind, Kind::Waveform);
    EXPECT_EQ(v.requests[3].timingsMs, (std::vector<int64_t>{0, 30, 60, 30}));
    EXPECT_EQ(v.requests[3].amplitudes, (std::vector<int>{0, 255, 0, 120}));
    EXPECT_EQ(v.requests[3].repeat, -1);
    // An empty amplitude list is recorded as empty, not filled in with a default strength per
    // timing.
    EXPECT_TRUE(v.requests[4].amplitudes.empty());
    EXPECT_EQ(v.requests[4].repeat, 1);
    EXPECT_EQ(v.requests[5].kind, Kind::Cancel);
}

TEST(Haptics, UnsoundRequestsAreDropped) {
    struct Case {
        const char* what;
        std::vector<int64_t> timings;
        std::vector<int> amplitudes;
        // Index of the timing to loop back to, or -1 for no loop. With two timings the last usable
        // index is 1, and in the last row a loop from there would cover only the 0 ms entry.
        int repeat;
    } cases[] = {
        {"no timings", {}, {}, -1},
        {"amplitudes do not match", {0, 20}, {255}, -1},
        {"repeat past the end", {0, 20}, {0, 255}, 2},
        {"repeat below -1", {0, 20}, {0, 255}, -2},
        {"negative timing", {0, -20}, {}, -1},
        {"endless loop of nothing", {20, 0}, {255, 0}, 1},
    };
    RecordingVibrator v;
    for (const Case& c : cases) {
        v.waveform(c.timings, c.amplitudes, c.repeat);
        EXPECT_TRUE(v.requests.empty()) << c.what;
    }
    v.vibrate(0);
    v.oneShot(-5, 100);
    EXPECT_TRUE(v.requests.empty()) << "non-positive durations";
}

TEST(Haptics, WorldStartsWithoutAVibratorAndTakesOne) {
    World world;
    Vibrator* none = world.scene().service<Vibrator>();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->hasVibrator());
    EXPECT_FALSE(none->hasAmplitudeControl());
    none->oneShot(20, 40); // ignored, nothing fails

    world.setVibrator(std::make_unique<RecordingVibrator>(
        VibratorPlatform{"Android OS 7.1.2 / API-25 (N2G47H)", "Phone X1", 25}));
    Vibrator* recorder = world.scene().service<Vibrator>();
    ASSERT_EQ(recorder, &world.vibrator());
    EXPECT_TRUE(recorder->hasVibrator());
    EXPECT_EQ(recorder->osDescription(), "Android OS 7.1.2 / API-25 (N2G47H)");
    EXPECT_EQ(recorder->deviceModel(), "Phone X1");
    EXPECT_EQ(recorder->apiLevel(), 25);
    recorder->vibrate(40);
    // The count is 1, so the oneShot made on the earlier vibrator did not carry over.
    EXPECT_EQ(static_cast<RecordingVibrator*>(recorder)->requests.size(), 1u);
}
