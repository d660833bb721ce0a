// A player who taps once and never steers reaches the throw on every level in the index, in
// every lane: no bar, thorn or pool can hold the ball on the track.
#include "ball/PlayerController.h"
#include "content/LevelIndex.h"
#include "core/State.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplineFollower.h"
#include "run/GameManager.h"
#include "run/LevelManager.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"
#include "track/Obstacle.h"

#include <filesystem>
#include <fmt/format.h>
#include <ostream>

namespace {

struct Lane {
    std::string file; // in the shipped levels' folder
    float x;
    bool keyR = false; // the developer key that ends steering after the tap
};

void PrintTo(const Lane& lane, std::ostream* os) {
    *os << lane.file << " lane " << lane.x << (lane.keyR ? " key R" : "");
}

std::vector<Lane> everyLane() {
    std::vector<Lane> lanes;
    for (const std::string& file : shippedLevelFiles()) {
        for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
            lanes.push_back({file, x});
        lanes.push_back({file, 0, true});
    }
    return lanes;
}

std::string laneName(const ::testing::TestParamInfo<Lane>& info) {
    std::string file = std::filesystem::path(info.param.file).stem().string();
    std::string name = fmt::format("{}_{}{}", file, info.param.x, info.param.keyR ? "_R" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class LevelLanes : public GameFixture, public ::testing::WithParamInterface<Lane> {};

} // namespace

TEST_P(LevelLanes, OneTapNoSteeringReachesTheThrow) {
    const Lane& lane = GetParam();
    std::vector<std::string> errors;
    std::optional<LevelData> level = loadLevel(shippedLevelFolder() + "/" + lane.file, errors);
    ASSERT_TRUE(level) << lane.file;
    start({*level});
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
        GameManager::Instance()->devKeys = true;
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

namespace {

class CarefulLanes : public GameFixture {};

} // namespace

// A careful player can pass every bar without a hit: each swing leaves a lane within the
// steering range clear for a grown ball (every scale upgrade, a pool and a gate: scale 1.8).
TEST_F(CarefulLanes, EveryBarLeavesALaneClearForAGrownBall) {
    constexpr float kSteer = 2, kBallRadius = 0.5f * 1.8f;
    std::vector<std::string> errors;
    auto levels = loadLevelIndex(std::string(SCOOPTOSS_ASSETS) + "/levels", errors);
    ASSERT_FALSE(levels.empty());
    for (const LevelData& level : levels) {
        engine::World fresh;
        buildGameScene(fresh, GameSetup{{level}});
        fresh.step(1.0f / 60);
        const engine::Spline& track = PlayerController::Instance()
                                          ->object()
                                          .getInParent<engine::SplineFollower>()
                                          ->path->spline();
        std::vector<Obstacle*> bars =
            LevelManager::Instance()->GetCurrentLevel()->getAllInChildren<Obstacle>();
        std::vector<const LevelItem*> items;
        for (const LevelItem& item : level.items)
            if (item.type == LevelItem::Type::Obstacle) items.push_back(&item);
        ASSERT_EQ(bars.size(), items.size()) << level.file;

        std::vector<float> low(bars.size(), 1e9f), high(bars.size(), -1e9f);
        for (int frame = 0; frame < 90; ++frame) { // 1.5 s: more than a swing there and back
            fresh.step(1.0f / 60);
            for (size_t i = 0; i < bars.size(); ++i) {
                engine::Vec3 t = track.tangent(items[i]->d);
                engine::Vec3 right = glm::normalize(engine::Vec3(t.z, 0, -t.x));
                float across =
                    glm::dot(bars[i]->transform().position() - track.position(items[i]->d), right);
                float half = bars[i]->object().get<engine::BoxVolume>()->size().x *
                             bars[i]->transform().lossyScale().x / 2;
                low[i] = std::min(low[i], across - half);
                high[i] = std::max(high[i], across + half);
            }
        }
        for (size_t i = 0; i < bars.size(); ++i) {
            bool leftClear = low[i] >= -kSteer + kBallRadius;
            bool rightClear = high[i] <= kSteer - kBallRadius;
            EXPECT_TRUE(leftClear || rightClear)
                << level.file << ": the bar at d " << items[i]->d << " sweeps " << low[i] << " .. "
                << high[i] << " across the track";
        }
    }
}
