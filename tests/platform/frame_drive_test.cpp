#include "platform/app/FrameDrive.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct Seen {
    std::vector<float> deltas;
    std::vector<ScreenSize> screens;
    std::vector<int> touches;
};

// Steps a fresh world through `drive`, noting what every frame saw.
Seen play(InputScript* replay, InputScript* record, const std::vector<float>& times,
          bool resizeHalfway) {
    World world;
    FrameDrive drive(world, replay, record);
    Seen seen;
    for (size_t i = 0; i < times.size(); ++i) {
        if (i == 2) world.input().push({InputEvent::Kind::TouchDown, 0, Key::None, {30, 40}});
        if (resizeHalfway && i == times.size() / 2) world.setScreenSize(960, 540);
        drive.step(times[i]);
        seen.deltas.push_back(world.scene().time().unscaledDelta);
        seen.screens.push_back({world.screen().width, world.screen().height});
        seen.touches.push_back(world.input().touchCount());
    }
    return seen;
}

} // namespace

// A window's uneven frames and a turn of the phone, played back on a front end with steady
// frames and no events of its own, give the same frames.
TEST(FrameDrive, ReplayPlaysTheRecordedFrameTimesScreenAndInput) {
    std::vector<float> uneven{0.016f, 0.033f, 0.0071f, kFixedFrameSeconds, 0.25f, 0.02f};
    InputScript record;
    Seen live = play(nullptr, &record, uneven, true);
    std::string error;
    auto script = InputScript::parse(record.text(), error);
    ASSERT_TRUE(script) << error;

    World world;
    FrameDrive drive(world, &*script, nullptr);
    for (size_t i = 0; i < uneven.size(); ++i) {
        drive.step(kFixedFrameSeconds);
        EXPECT_EQ(world.scene().time().unscaledDelta, live.deltas[i]) << "frame " << i + 1;
        EXPECT_EQ((ScreenSize{world.screen().width, world.screen().height}), live.screens[i]);
        EXPECT_EQ(world.input().touchCount(), live.touches[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(live.screens.back(), (ScreenSize{960, 540}));
    EXPECT_EQ(live.touches.back(), 1);
}

// A headless recording carries no times: its replay runs on the fixed step.
TEST(FrameDrive, FixedStepsRecordNoTimes) {
    InputScript record;
    play(nullptr, &record, std::vector<float>(5, kFixedFrameSeconds), false);
    EXPECT_EQ(record.text().find(" time "), std::string::npos) << record.text();
    EXPECT_NE(record.text().find("1 screen 540 960"), std::string::npos) << record.text();
}
