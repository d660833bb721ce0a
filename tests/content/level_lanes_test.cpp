// A player who taps once and never steers reaches the throw on every level in the index, in
// every lane: no bar, thorn or pool can hold the ball on the track.
#include "ball/PlayerController.h"
#include "content/LevelIndex.h"
#include "core/State.h"
#include "platform/spline/SplineFollower.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <fmt/format.h>
#include <ostream>

namespace {

struct Lane {
    LevelData level;
    float x;
    bool keyR = false; // the developer key that ends steering after the tap
};

void PrintTo(const Lane& lane, std::ostream* os) {
    *os << lane.level.file << " lane " << lane.x << (lane.keyR ? " key R" : "");
}

std::vector<Lane> everyLane() {
    std::vector<std::string> errors;
    std::vector<Lane> lanes;
    for (const LevelData& level :
         loadLevelIndex(std::string(SCOOPTOSS_ASSETS) + "/levels", errors)) {
        for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
            lanes.push_back({level, x});
        lanes.push_back({level, 0, true});
    }
    return lanes;
}

std::string laneName(const ::testing::TestParamInfo<Lane>& info) {
    std::string file = std::filesystem::path(info.param.level.file).stem().string();
    std::string name = fmt::format("{}_{}{}", file, info.param.x, info.param.keyR ? "_R" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class LevelLanes : public GameFixture, public ::testing::WithParamInterface<Lane> {};

} // namespace

TEST_P(LevelLanes, OneTapNoSteeringReachesTheThrow) {
    const Lane& lane = GetParam();
    start({lane.level});
    frames(1); // the level's own first frame
    PlayerController& ball = *PlayerController::Instance();
    ball.move_x = lane.x;
    engine::Vec3 at = ball.transform().localPosition();
    ball.transform().setLocalPosition({lane.x, at.y, at.z});
    touchDown(gameView());
    frames(1);
    touchUp(gameView());
    ASSERT_EQ(State::gameState, GameState::Playing);
    if (lane.keyR) {
        world.input().push({engine::InputEvent::Kind::KeyDown, 0, engine::Key::R});
        world.input().push({engine::InputEvent::Kind::KeyUp, 0, engine::Key::R});
        frames(1);
        ASSERT_EQ(State::gameState, GameState::Completed);
    }

    auto& follower = *ball.object().getInParent<engine::SplineFollower>();
    const float length = follower.path->spline().length();
    // The roll at run speed, and time for every hit's knock-back on the way.
    const float bound = length / 5 + 15;
    constexpr float kFrame = 1.0f / 30;
    int limit = static_cast<int>(bound / kFrame);
    for (int i = 0; i < limit && State::gameState != GameState::Throw; ++i)
        world.step(kFrame);
    EXPECT_EQ(State::gameState, GameState::Throw)
        << "held at " << follower.distance() << " of the track's " << length;
    EXPECT_FLOAT_EQ(ball.move_x, 0); // the end of the track centres the ball
}

INSTANTIATE_TEST_SUITE_P(Index, LevelLanes, ::testing::ValuesIn(everyLane()), laneName);
