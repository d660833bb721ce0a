// The level list: played in order, then at random; finished copies kept, inactive, emptied.
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/LogCapture.h"
#include "persistence/PlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"
#include "run/LevelManager.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

#include <climits>
#include <set>

namespace {

// Each name carries the list index, so the name of a loaded copy tells which entry it was made
// from: namedLevels(5) gives Level0 to Level4.
std::vector<LevelData> namedLevels(int count) {
    std::vector<LevelData> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(testLevel(12));
        levels.back().name = "Level" + std::to_string(i);
    }
    return levels;
}

// Leaves start() to the tests, because they need different lists and some must fill the store
// before start-up reads it.
class Levels : public GameFixture {
protected:
    LevelManager& manager() { return *LevelManager::Instance(); }
    engine::Object& parent() { return *world.scene().find(NameCode::LevelMessageParant); }
};

} // namespace

TEST_F(Levels, StoredNumberPicksTheFirstLevel) {
    // The stored number counts from 1 and the index from 0, so 3 picks index 2. An absent or
    // negative number falls back to level 1, index 0.
    struct Case {
        int stored; // 0: absent
        int number, index;
    } cases[] = {{0, 1, 0}, {3, 3, 2}, {-4, 1, 0}};
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt(NameCode::LevelNum, c.stored);
        // Each case builds its own world after the store is set, since the number is read at
        // start-up. The manager is fetched after that, so it is the one of this world.
        engine::World fresh;
        buildGameScene(fresh, GameSetup{namedLevels(5)});
        fresh.step(1.0f / 60);
        LevelManager& m = *LevelManager::Instance();
        EXPECT_EQ(m.totalLevelNum, c.number) << c.stored;
        EXPECT_EQ(m.currentLevelNum, c.index) << c.stored;
        // The number in use is also written back: the absent one and -4 are both stored as 1.
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::LevelNum), c.number) << c.stored;
        EXPECT_EQ(m.GetCurrentLevel()->name(), "Level" + std::to_string(c.index));
        EXPECT_EQ(m.GetCurrentLevel()->parent()->name(), NameCode::LevelMessageParant);
    }
}

TEST_F(Levels, InOrderThenRandomOldCopiesDeactivated) {
    start(namedLevels(5));
    std::set<int> randomPicks;
    // Numbers 1 to 5 walk the list in order and 6 to 30 give 25 random picks. Each round finishes
    // one copy, which leaves thirty finished ones and the one in play.
    for (int number = 1; number <= 30; ++number) {
        EXPECT_EQ(manager().totalLevelNum, number);
        if (number <= 5)
            EXPECT_EQ(manager().currentLevelNum, number - 1);
        else
            randomPicks.insert(manager().currentLevelNum);
        engine::Object* level = manager().GetCurrentLevel();
        EXPECT_EQ(level->name(), "Level" + std::to_string(manager().currentLevelNum));
        EXPECT_EQ(&LevelMessage::Instance()->object(), level);
        EXPECT_EQ(State::gameState, GameState::Ready);
        manager().NextLevel();
        // The pointer was taken before NextLevel() and still works, because a finished copy is
        // switched off and not destroyed.
        EXPECT_FALSE(level->activeSelf());
        frames(1);
    }
    // More than two different indices among 25 picks rules out one level repeating or two taking
    // turns. The set is sorted, so its last element is the highest pick, at most index 4 of five
    // levels.
    EXPECT_GT(randomPicks.size(), 2u);
    EXPECT_LE(*randomPicks.rbegin(), 4);
    // Every finished copy stays under the parent, inactive; only the one in play is active.
    ASSERT_EQ(parent().children().size(), 31u);
    for (engine::Object* copy : parent().children())
        EXPECT_EQ(copy->activeSelf(), copy == manager().GetCurrentLevel());
}

// A finished copy stays for good, hidden: its endless tweens stop, the ones that end play out.
TEST_F(Levels, FinishedCopyStopsItsEndlessTweens) {
    start(namedLevels(2));
    engine::Object& level = *manager().GetCurrentLevel();
    engine::Object& item = world.scene().create("item", &level);
    engine::Tweens& tweens = world.tweens();
    engine::Tween endless = tweens.localMoveX(item, 1, 0.5f).loops(-1, engine::LoopType::Yoyo);
    engine::Tween once = tweens.scale(item, 2.0f, 0.5f);
    // The parent lies above the finished level, not inside it, so its endless tween must go on.
    engine::Tween outside = tweens.scale(parent(), 1.5f, 0.5f).loops(-1);
    manager().NextLevel();
    // No frame has run since the tweens were made, so the half-second one cannot have ended by
    // itself.
    EXPECT_FALSE(endless.isActive());
    EXPECT_TRUE(once.isActive());
    EXPECT_TRUE(outside.isActive());
}

// A long session keeps one copy per level, but from the level after its own on a copy is its
// root alone: what it held (track, food, props, their volumes) would grow without limit.
TEST_F(Levels, FinishedCopyKeepsOnlyItsRootFromTheLevelAfter) {
    start(namedLevels(2));
    auto next = [&] {
        manager().NextLevel();
        frames(2);
    };
    engine::Object& first = *manager().GetCurrentLevel();
    size_t parts = first.children().size();
    ASSERT_GT(parts, 0u);
    next();
    EXPECT_EQ(first.children().size(), parts) << "emptied while its end may still play out";
    next();
    EXPECT_TRUE(first.children().empty());
    EXPECT_EQ(first.name(), "Level0");
    EXPECT_EQ(first.parent(), &parent());
    size_t objects = world.scene().objectCount();
    size_t volumes = world.physics().volumeCount();
    for (int i = 0; i < 4; ++i)
        next();
    EXPECT_EQ(world.scene().objectCount(), objects + 4) << "more than one root a level";
    EXPECT_EQ(world.physics().volumeCount(), volumes);
    EXPECT_EQ(parent().children().size(), 7u);
}

TEST_F(Levels, RetryLevelChangesNothing) {
    start(namedLevels(3));
    engine::Object* level = manager().GetCurrentLevel();
    manager().RetryLevel();
    frames(1);
    EXPECT_EQ(manager().GetCurrentLevel(), level);
    EXPECT_EQ(manager().totalLevelNum, 1);
    // A single child shows that no second copy was made.
    EXPECT_EQ(parent().children().size(), 1u);
}

TEST_F(Levels, EmptyListStopsStartUpWithAMessage) {
    LogCapture log;
    // Logging is switched on before start(), because the message is expected during start-up.
    engine::Log::setEnabled(true);
    start({});
    frames(3);
    EXPECT_EQ(LevelMessage::Instance(), nullptr);
    bool said = false;
    for (const auto& line : log.lines)
        said |= line.find("no level to load") != std::string::npos;
    EXPECT_TRUE(said);
}

namespace {

// Remembers every commit and refuses them while `failing`.
class RecordingBackend final : public engine::PrefsBackend {
public:
    engine::PrefsMap loadAll() override { return {}; }
    bool commit(const engine::PrefsChanges& changes) override {
        // A refused commit returns before anything is recorded, so `commits` and `stored` hold
        // just what landed.
        if (failing) return false;
        commits.push_back(changes);
        // An entry without a value is skipped, so `stored` keeps any earlier value of that key,
        // while `commits` still holds the entry.
        for (const auto& [key, value] : changes)
            if (value) stored.insert_or_assign(key, *value);
        return true;
    }
    // Gives null both for a key that is not in the changes and for one without a value. The
    // pointer leads into `c` and is good only as long as those changes live.
    static const engine::PrefsValue* find(const engine::PrefsChanges& c, const std::string& key) {
        for (const auto& [k, v] : c)
            if (k == key && v) return &*v;
        return nullptr;
    }
    bool failing = false;
    std::vector<engine::PrefsChanges> commits;
    engine::PrefsMap stored;
};

// Three levels on a store whose commits are recorded, the balance 500 flushed.
class RecordedLevels : public Levels {
protected:
    RecordingBackend& startOnRecordedStore() {
        auto backend = std::make_unique<RecordingBackend>();
        RecordingBackend& disk = *backend;
        store = std::make_unique<engine::Prefs>(std::move(backend));
        PlayerPrefs::Use(store.get());
        start(namedLevels(3));
        PlayerPrefs::SetInt(NameCode::TotalMoney, 500);
        PlayerPrefs::Save();
        frames(1);
        return disk;
    }
};

} // namespace

// The credit of Next and the new level number reach the store together or not at all: a write
// failing between two flushes could leave the reward paid and the level to be paid again.
TEST_F(RecordedLevels, NextLandsTheRewardAndTheNewLevelInOneFlush) {
    RecordingBackend& disk = startOnRecordedStore();
    UIManager& ui = *UIManager::Instance();

    disk.failing = true;
    ui.getMoney = 120;
    ui.NextButOnclick();
    ASSERT_TRUE(runUntil([&] { return manager().totalLevelNum == 2; }, 300));
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::TotalMoney)), 500);
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::LevelNum)), 1)
        << "neither the credit nor the level landed";

    disk.failing = false;
    disk.commits.clear();
    frames(1);
    ui.getMoney = 80;
    ui.NextButOnclick();
    ASSERT_TRUE(runUntil([&] { return manager().totalLevelNum == 3; }, 300));
    const engine::PrefsChanges* credit = nullptr;
    for (const auto& c : disk.commits)
        if (RecordingBackend::find(c, NameCode::TotalMoney)) credit = &c;
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(std::get<int32_t>(*RecordingBackend::find(*credit, NameCode::TotalMoney)), 700);
    const engine::PrefsValue* level = RecordingBackend::find(*credit, NameCode::LevelNum);
    ASSERT_NE(level, nullptr) << "the level number came in another flush";
    EXPECT_EQ(std::get<int32_t>(*level), 3);
}

namespace {

struct Leaving {
    const char* what;
    bool cardShown, leave, tap;
    int money, level;
};

class VictoryBanking : public RecordedLevels, public ::testing::WithParamInterface<Leaving> {};

} // namespace

// A quit during the 2 s of coins, or a game left on the victory card, must not play and pay the
// same level again: the store holds the reward and the next level from the tap, or from the
// leaving, and a Next after the leaving pays nothing more.
TEST_P(VictoryBanking, RewardAndNextLevelAreStoredAtOnce) {
    const Leaving& c = GetParam();
    RecordingBackend& disk = startOnRecordedStore();
    UIManager& ui = *UIManager::Instance();
    ui.getMoney = 120;
    ui.victoryShow->object().setActive(c.cardShown);
    if (c.leave) ui.BankWaitingVictory();
    if (c.tap) ui.NextButOnclick();
    frames(10); // well inside the 2 s
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::TotalMoney)), c.money);
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::LevelNum)), c.level);
    if (!c.tap) return;
    ASSERT_TRUE(runUntil([&] { return manager().totalLevelNum == 2; }, 300));
    PlayerPrefs::Save();
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::TotalMoney)), 620);
    EXPECT_EQ(std::get<int32_t>(disk.stored.at(NameCode::LevelNum)), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, VictoryBanking,
    ::testing::Values(Leaving{"TapThenQuitInTheCoins", true, false, true, 620, 2},
                      Leaving{"LeftOnTheCard", true, true, false, 620, 2},
                      Leaving{"LeftOnTheCardBackThenNext", true, true, true, 620, 2},
                      Leaving{"LeftBeforeAnyCard", false, true, false, 500, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// A stored level number at the top of the range plays on at random instead of wrapping.
TEST_F(Levels, LevelNumberAtTheIntLimitSaturates) {
    PlayerPrefs::SetInt(NameCode::LevelNum, INT_MAX);
    start(namedLevels(3));
    // Several steps, since the number must stay at the limit each time, where adding 1 would
    // overflow the int. The index must still fall within the three levels, 0 to 2.
    for (int i = 0; i < 3; ++i) {
        manager().NextLevel();
        frames(1);
        EXPECT_EQ(manager().totalLevelNum, INT_MAX);
        EXPECT_GE(manager().currentLevelNum, 0);
        EXPECT_LT(manager().currentLevelNum, 3);
    }
}
