/*
 * Checks how DataManager keeps scene keys, common keys and the player record, using an in-memory
 * store in place of the real one. The fixture connects that store before each test and disconnects
 * it afterwards, and it resets the static state that would otherwise leak between tests. Tests act
 * through DataManager and then read the raw store, so both the answer and the exact key written
 * are checked. Start-up is exercised by adding the component to a scene object while the log is
 * captured.
 */
#include "LogCapture.h"
#include "core/NameCode.h"
#include "persistence/DataManager.h"
#include "persistence/GameDataJson.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Compared as exact text, so the field order and the way numbers are printed are part of what the
// tests pin down.
const char* kDefaultRecord = R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})";

class DataStore : public ::testing::Test {
protected:
    // SceneName and gameData are static and outlive a test, so each test begins from known values.
    void SetUp() override {
        PlayerPrefs::Use(store.get());
        DataManager::SceneName = "Game";
        DataManager::gameData = GameData();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so PlayerPrefs never keeps a pointer to
        // a dead store.
        PlayerPrefs::Use(nullptr);
        DataManager::SceneName = "Game";
    }
    // Creates the data manager the way the scene does and returns the log of its start-up.
    std::vector<std::string> startUp() {
        // The capture lives only for this call, so the result holds just the lines written while
        // the component is added. The previous sink is back once the function returns.
        LogCapture log;
        world.scene().create("FuncManager").add<DataManager>();
        return log.lines;
    }

    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::World world;
};

} // namespace

// A scene key is stored under the scene name followed by the key, so "Arrow" in scene "Game"
// becomes "GameArrow". A common key is stored as it stands.
TEST_F(DataStore, SceneKeysBelongToTheirSceneAndCommonKeysToTheGame) {
    DataManager::SetKey("Arrow", 0);
    DataManager::SetFloatKey("Tilt", 2.5f);
    // The fallback -7 differs from the -1 that DataManager gives for a missing key, so a stored 0,
    // a missing key and DataManager's own default cannot be confused.
    EXPECT_EQ(store->getInt("GameArrow", -7), 0);
    EXPECT_EQ(DataManager::GetKey("Arrow"), 0);
    EXPECT_EQ(DataManager::GetFloatKey("Tilt"), 2.5f);
    EXPECT_EQ(DataManager::GetCommonKey("Arrow"), -1);

    // The scene name is read at each call, so changing it hides the values stored for "Game" at
    // once.
    DataManager::SceneName = "Other";
    EXPECT_EQ(DataManager::GetKey("Arrow"), -1);
    EXPECT_EQ(DataManager::GetFloatKey("Tilt"), -1.0f);
    DataManager::SetCommonKey("Arrow", 5);
    EXPECT_EQ(store->getInt("Arrow", -7), 5);
    EXPECT_EQ(DataManager::GetCommonKey("Arrow"), 5);
    // The common "Arrow" now holds 5, yet the scene lookup still finds nothing: it does not fall
    // back to the common key.
    EXPECT_EQ(DataManager::GetKey("Arrow"), -1);
}

TEST_F(DataStore, DoOnceWithAFlagAnswersByTheStoredValue) {
    struct Case {
        std::optional<int> before;
        bool answer;
        int after;
    };
    // A missing flag is written as 1 and answers true. Only 1 answers true among the stored
    // values: 7 answers false and stays 7, so the test is for equality with 1, not for non-zero.
    const Case cases[] = {{std::nullopt, true, 1}, {1, true, 1}, {0, false, 0}, {7, false, 7}};
    for (const Case& c : cases) {
        store->deleteAll();
        if (c.before) DataManager::SetKey("Arrow", *c.before);
        std::vector<bool> answers;
        // A callback that takes a bool selects the flag form of DoOnce. Collecting the answers in
        // a list also proves that it is called exactly once per visit, even when the answer is
        // false.
        DataManager::DoOnce("Arrow", [&](bool show) { answers.push_back(show); });
        EXPECT_THAT(answers, ElementsAre(c.answer)) << c.before.value_or(-1);
        EXPECT_EQ(store->getInt("GameArrow", -7), c.after) << c.before.value_or(-1);
    }
}

// The flag form does not use itself up: the first visit stores 1, the second finds 1 and shows
// again, and only the written 0 turns the third answer to false.
TEST_F(DataStore, DoOnceWithAFlagShowsOnEveryVisitUntilSomeoneWritesZero) {
    std::vector<bool> answers;
    auto visit = [&] { DataManager::DoOnce("Arrow", [&](bool show) { answers.push_back(show); }); };
    visit();
    visit();
    DataManager::SetKey("Arrow", 0);
    visit();
    EXPECT_THAT(answers, ElementsAre(true, true, false));
}

TEST_F(DataStore, PlainDoOnceRunsTheFirstTimeOnlyAndLogsThePlainKey) {
    int runs = 0;
    LogCapture log;
    DataManager::DoOnce("Tutorial", [&] { ++runs; });
    DataManager::DoOnce("Tutorial", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The second call logs nothing, and the logged key lacks the scene name although the stored
    // one is "GameTutorial".
    EXPECT_THAT(log.lines, ElementsAre("DoOnceTutorial"));
    EXPECT_EQ(store->getInt("GameTutorial", -7), 1);

    // The flag form also answers false for 0, but here the reason is that the key exists, whatever
    // its value.
    DataManager::SetKey("Seen", 0); // any stored value counts as done
    DataManager::DoOnce("Seen", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(DataStore, UpdateDataStoresAndAdoptsARecordOrBuildsTheDefault) {
    GameData& fresh = DataManager::UpdateData(nullptr);
    EXPECT_EQ(&fresh, &DataManager::gameData);
    EXPECT_EQ(GameDataJson::Write(fresh), kDefaultRecord);
    EXPECT_FALSE(store->hasKey(NameCode::PreData)); // the default is not written until saved

    // The argument is the very object that gets adopted, so storing and adopting must cope with
    // source and target being the same.
    DataManager::UpdateData(&DataManager::gameData);
    EXPECT_EQ(store->getString(NameCode::PreData), kDefaultRecord);

    // 80 plus 12.5 gives the 92.5 expected in the stored text.
    DataManager::gameData.player.Money += Decimal::fromFloat(12.5f);
    DataManager::UpdateData(&DataManager::gameData);
    EXPECT_EQ(store->getString(NameCode::PreData),
              R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":92.5}})");

    GameData other;
    other.player.Money = 3;
    DataManager::UpdateData(&other);
    EXPECT_EQ(DataManager::gameData.player.Money, Decimal(3));
}

TEST_F(DataStore, StartUpSetsUpTheSdkThenBuildsTheDefaultWhenNothingIsStored) {
    std::vector<std::string> log = startUp();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Publisher SDK initialised");
    // A missing record is a normal first start, so no second line complains about it.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(GameDataJson::Write(DataManager::gameData), kDefaultRecord);
    EXPECT_FALSE(store->hasKey(NameCode::PreData));
}

TEST_F(DataStore, StartUpRestoresAValidStoredRecord) {
    // The trailing zero in 92.50 must survive reading and writing back, which a plain float would
    // lose.
    const char* saved = R"({"player":{"TurnSpeed":2.25,"Speed":5,"Money":92.50}})";
    store->setString(NameCode::PreData, saved);
    EXPECT_THAT(startUp(), ElementsAre("Publisher SDK initialised"));
    EXPECT_EQ(GameDataJson::Write(DataManager::gameData), saved);
    EXPECT_EQ(store->getString(NameCode::PreData), saved);
    EXPECT_FALSE(store->hasKey(DataManager::DamagedDataKey));
}

TEST_F(DataStore, StartUpKeepsADamagedRecordAsideAndSaysWhy) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The rows fail at different stages, from text that does not parse to a missing field and a
    // field of the wrong type. The reason must name the field where there is one.
    const Case cases[] = {
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Mon)", "parse error"},
        {R"({"player":{"Speed":4,"Money":80}})", "player.TurnSpeed: missing"},
        {R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":"lots"}})", "player.Money"},
        {"", "parse error"},
    };
    for (const Case& c : cases) {
        // Without this the copy set aside by the previous row would still hold its key, and the
        // next one would go to a numbered key instead.
        store->deleteAll();
        store->setString(NameCode::PreData, c.text);
        DataManager::gameData = GameData();
        std::vector<std::string> log = startUp();
        ASSERT_EQ(log.size(), 2u) << c.text;
        EXPECT_THAT(log[1], AllOf(HasSubstr("\"Data\""), HasSubstr(c.reason),
                                  HasSubstr("\"Data.damaged\"")))
            << c.text;
        EXPECT_EQ(GameDataJson::Write(DataManager::gameData), kDefaultRecord) << c.text;
        EXPECT_EQ(store->getString(DataManager::DamagedDataKey, "absent"), c.text);
        EXPECT_FALSE(store->hasKey(NameCode::PreData)) << c.text;

        // Saving the default later does not touch the copy set aside.
        DataManager::UpdateData(&DataManager::gameData);
        EXPECT_EQ(store->getString(NameCode::PreData), kDefaultRecord);
        EXPECT_EQ(store->getString(DataManager::DamagedDataKey, "absent"), c.text);
    }
}

// A record stored as a number is kept as it was, with an honest reason; a second damaged record
// goes beside the first instead of over it.
TEST_F(DataStore, DamagedRecordsOfAnyTypeAreKeptAndNeverOverwritten) {
    // The first key for damaged records is already taken, so the new one must move to
    // "Data.damaged-2".
    store->setString(DataManager::DamagedDataKey, "first");
    store->setInt(NameCode::PreData, 42);
    std::vector<std::string> log = startUp();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[1], AllOf(HasSubstr("a number, not the record's text"),
                              HasSubstr("moved it to \"Data.damaged-2\"")));
    EXPECT_EQ(store->getString(DataManager::DamagedDataKey), "first");
    // Read back as an int, which shows that the value moved with its type and was not turned into
    // text.
    EXPECT_EQ(store->getInt("Data.damaged-2", -1), 42);
    EXPECT_FALSE(store->hasKey(NameCode::PreData));
    EXPECT_EQ(GameDataJson::Write(DataManager::gameData), kDefaultRecord);
}

TEST_F(DataStore, ReasonForADamagedRecordIsShownWithTheDeveloperLogOff) {
    store->setString(NameCode::PreData, "{");
    LogCapture log;
    // With the log off, the SDK line disappears and only the reason gets through, hence one line
    // where other damaged starts give two. The capture's destructor switches the log on again for
    // later tests.
    engine::Log::setEnabled(false);
    world.scene().create("FuncManager").add<DataManager>();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("Data.damaged"));
}
