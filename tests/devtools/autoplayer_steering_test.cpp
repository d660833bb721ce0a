// The built-in player steers for the food ahead wherever the ball is on the track: off the
// centre line, far down a straight track and round a bend.
#include "ball/PlayerController.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "support/GameFixture.h"

namespace {

struct Steering {
    const char* name;
    std::vector<glm::vec3> track;
    float d, x; // the food's place: along the track, across it
};

const Steering kCases[] = {
    {"straight_right", {{0, 0, 0}, {0, 0, 25}, {0, 0, 50}}, 40, 1.6f},
    {"straight_left", {{0, 0, 0}, {0, 0, 25}, {0, 0, 50}}, 40, -1.6f},
    {"round_a_bend", {{0, 0, 0}, {0, 0, 20}, {10, 0, 35}, {25, 0, 40}}, 36, 1.6f},
};

void PrintTo(const Steering& c, std::ostream* os) {
    *os << c.name;
}

class AutoPlayerSteering : public GameFixture, public ::testing::WithParamInterface<Steering> {};

} // namespace

TEST_P(AutoPlayerSteering, TakesFoodOffTheCentreLine) {
    const Steering& c = GetParam();
    LevelData level = testLevel();
    level.trackPoints = c.track;
    LevelItem food;
    food.type = LevelItem::Type::FoodGrid;
    food.kind = "candy";
    food.rows = 4;
    food.d = c.d;
    food.x = c.x;
    level.items = {food};
    start({level});
    world.scene().create("AutoPlayer").add<AutoPlayer>();
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }, 3000));
    // The centre line passes the food by more than the ball's reach.
    EXPECT_GT(PlayerController::Instance()->curAdsorbedFoodNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, AutoPlayerSteering, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
