// Every shipped level plays through with the built-in player: the track is sound, the ball
// reaches the throw, and it carries food at the end.
#include "ball/PlayerController.h"
#include "content/LevelIndex.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace {

class ShippedLevels : public GameFixture, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(ShippedLevels, AutoplayReachesTheThrowCarryingFood) {
    std::vector<std::string> errors;
    auto levels = loadLevelIndex(std::string(SCOOPTOSS_ASSETS) + "/levels", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(levels.size(), 3u);
    PlayerPrefs::SetInt(NameCode::LevelNum, GetParam());
    start(levels);
    world.scene().create("AutoPlayer").add<AutoPlayer>();
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }, 3000));
    EXPECT_GT(PlayerController::Instance()->curAdsorbedFoodNum, 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
