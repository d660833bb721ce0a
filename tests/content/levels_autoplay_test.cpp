// Every shipped level, in the order index.json lists it: it loads without a reported problem,
// its big food is within reach of a ball that takes the growing gates and pools, and the
// built-in player plays it through to the victory screen carrying food, never hit by an
// obstacle.
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/LevelIndex.h"
#include "content/LevelTheme.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"
#include "track/Door.h"
#include "track/Obstacle.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

const std::string kFolder = shippedLevelFolder();

// The largest ball scale a player can have reached before each distance: from the starting
// ball (no upgrades bought), taking the better gate of every pair and one pool of each row.
struct Reach {
    float d;
    float scale;
};

std::vector<Reach> reachableScale(const LevelData& level) {
    const int minimum = 100;
    int capacity = minimum, maximum = 300;
    std::map<float, std::vector<const LevelItem*>> byDistance;
    for (const LevelItem& item : level.items)
        if (item.type == LevelItem::Type::Gate || item.type == LevelItem::Type::Pool)
            byDistance[item.d].push_back(&item);
    std::vector<Reach> reach{{0, 1}};
    const int norm = level.ball.normAdsorbedFoodNum;
    for (const auto& [d, row] : byDistance) {
        int best = capacity, bestMaximum = maximum;
        for (const LevelItem* item : row) {
            int c = capacity, m = maximum;
            const Door::Kind* gate = Door::FindKind(item->kind);
            if (item->type == LevelItem::Type::Pool) {
                c = std::min(capacity + 20, maximum);
            } else if (!gate->raises) {
                continue; // a lowering gate is never the better choice
            } else if (gate->attraction) {
                c = std::min(capacity + static_cast<int>(item->value / 10 * norm), maximum);
            } else {
                c += static_cast<int>(item->value), m += static_cast<int>(item->value);
            }
            if (c > best || (c == best && m > bestMaximum)) best = c, bestMaximum = m;
        }
        capacity = best, maximum = bestMaximum;
        reach.push_back({d, 1 + static_cast<float>(capacity - minimum) / static_cast<float>(norm)});
    }
    return reach;
}

float scaleBefore(const std::vector<Reach>& reach, float d) {
    float scale = 1;
    for (const Reach& r : reach)
        if (r.d < d) scale = r.scale;
    return scale;
}

class ShippedLevels : public GameFixture, public ::testing::WithParamInterface<std::string> {};

} // namespace

TEST(ShippedLevelList, EveryListedFileLoadsWithoutAProblem) {
    std::vector<std::string> errors;
    auto levels = loadLevelIndex(kFolder, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(levels.size(), shippedLevelFiles().size());
    EXPECT_GE(levels.size(), 15u);
}

TEST(ShippedLevelList, EveryThemeIsUsedAndNeighboursLookDifferent) {
    std::vector<std::string> errors;
    auto levels = loadLevelIndex(kFolder, errors);
    ASSERT_FALSE(levels.empty());
    std::set<std::string> used;
    for (size_t i = 0; i < levels.size(); ++i) {
        used.insert(levels[i].theme);
        if (i == 0) continue;
        EXPECT_NE(levels[i].theme, levels[i - 1].theme)
            << levels[i - 1].file << " and " << levels[i].file;
    }
    for (const LevelTheme& theme : levelThemes())
        EXPECT_TRUE(used.contains(theme.name)) << theme.name << " is used by no level";
}

TEST_P(ShippedLevels, BigFoodIsWithinReach) {
    std::vector<std::string> errors;
    auto level = loadLevel(kFolder + "/" + GetParam(), errors);
    ASSERT_TRUE(level);
    std::vector<Reach> reach = reachableScale(*level);
    for (const LevelItem& item : level->items) {
        if (item.type != LevelItem::Type::Food && item.type != LevelItem::Type::FoodGrid) continue;
        const FoodKind* kind = findFoodKind(item.kind);
        ASSERT_TRUE(kind);
        EXPECT_LE(kind->adsorbedScale, scaleBefore(reach, item.d) + 1e-4f)
            << item.kind << " at d " << item.d << " needs scale " << kind->adsorbedScale;
    }
}

TEST_P(ShippedLevels, AutoplayCompletesItCarryingFood) {
    std::vector<std::string> errors;
    auto level = loadLevel(kFolder + "/" + GetParam(), errors);
    ASSERT_TRUE(level);
    EXPECT_TRUE(errors.empty()) << errors.front();
    start({*level});
    auto& player = world.scene().create("AutoPlayer").add<AutoPlayer>();
    int carried = 0;
    bool hit = false;
    ASSERT_TRUE(runUntil(
        [&] {
            if (State::gameState == GameState::Throw)
                carried = PlayerController::Instance()->curAdsorbedFoodNum;
            hit = hit || Obstacle::IsObstacled;
            return player.levelsFinished() == 1;
        },
        12000));
    EXPECT_GT(carried, 50);
    // The built-in player steers like a careful player: the level leaves it a lane.
    EXPECT_FALSE(hit) << "an obstacle hit the built-in player";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::ValuesIn(shippedLevelFiles()),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
