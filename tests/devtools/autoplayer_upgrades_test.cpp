// The built-in player spends its balance as a player would: while the level waits, the cheapest
// upgrade it can afford, tap by tap on the button, and only then starts the run.
#include "app/AutoplayStats.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "support/GameFixture.h"

namespace {

struct Shopping {
    int money, grades[3]; // scale, capacity, income before
    int after[3], left;
};

const Shopping kCases[] = {
    {399, {1, 1, 1}, {1, 1, 1}, 399},  // nothing affordable
    {1300, {2, 1, 1}, {2, 2, 2}, 500}, // 400 + 400; the 800 no longer fits
    {1200, {1, 2, 1}, {2, 2, 2}, 400}, // scale and income at 400 before capacity at 800
    {2000, {6, 6, 5}, {6, 6, 6}, 0},   // maxed upgrades have no button
    {800, {1, 1, 1}, {2, 2, 1}, 0},    // ties go in panel order: scale, then capacity
};

class AutoPlayerShopping : public GameFixture, public ::testing::WithParamInterface<Shopping> {};

} // namespace

TEST_P(AutoPlayerShopping, BuysTheCheapestAffordableFirstThenStarts) {
    const Shopping& c = GetParam();
    auto upgrades = EvolutionManager::Upgrades();
    ASSERT_EQ(upgrades.size(), std::size(c.grades)) << "a case per upgrade";
    store->setInt(NameCode::TotalMoney, c.money);
    for (size_t u = 0; u < upgrades.size(); ++u)
        store->setInt(upgrades[u].grade.key, c.grades[u]);
    start();
    world.scene().create("AutoPlayer").add<AutoPlayer>();
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Playing; }, 300));
    for (size_t u = 0; u < upgrades.size(); ++u)
        EXPECT_EQ(store->getInt(upgrades[u].grade.key, 0), c.after[u]) << upgrades[u].name;
    EXPECT_EQ(store->getInt(NameCode::TotalMoney, 0), c.left);
}

INSTANTIATE_TEST_SUITE_P(Balances, AutoPlayerShopping, ::testing::ValuesIn(kCases));

TEST(BalanceTable, RowsPerLevelAndWhenEachUpgradeWasMaxed) {
    std::vector<AutoPlayer::LevelRecord> rows(3);
    rows[0] = {1, "First Scoop", "PEFECT!", 91, 100, 282, 282, {1, 1, 1}};
    rows[1] = {2, "Two Doors", "NICE!", 134, 150, 368, 650, {6, 5, 1}};
    rows[2] = {3, "Cream Dip", "REGRETTABLE!", 134, 180, 368, 618, {6, 6, 1}};
    std::string table = balanceTable(rows);
    EXPECT_NE(table.find("First Scoop"), std::string::npos) << table;
    EXPECT_NE(table.find("91/100"), std::string::npos) << table;
    EXPECT_NE(table.find("+368"), std::string::npos) << table;
    EXPECT_NE(table.find("6/5/1"), std::string::npos) << table;
    EXPECT_NE(table.find("maxed: scale from level 2, capacity from level 3, income not maxed"),
              std::string::npos)
        << table;
}
