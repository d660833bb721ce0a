/*
 * Steps a small world to check two things DebugManager does: it applies its log switch on the
 * first frame, and it erases the preference store when D is pressed twice in quick succession. The
 * wipe tests share a fixture with a real store file in a fresh temporary directory, handed to
 * PlayerPrefs before the component is created. Key events wait in the world's input until the next
 * step, so a press is pushed before the step that should react to it.
 */
#include "LogCapture.h"
#include "persistence/DebugManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

// Press and release are queued together, so the key is up again before the next press.
void pressD(engine::World& world) {
    world.input().push({engine::InputEvent::Kind::KeyDown, 0, engine::Key::D});
    world.input().push({engine::InputEvent::Kind::KeyUp, 0, engine::Key::D});
}

} // namespace

TEST(DebugManager, LogSwitchIsAppliedBeforeTheFirstFrame) {
    // With false tried first, the second pass's opening check also shows that logging is back on
    // once the first pass's objects are gone.
    for (bool on : {false, true}) {
        LogCapture log;
        engine::World world;
        world.scene().create("Debug").add<DebugManager>().logEnabled = on;
        EXPECT_TRUE(engine::Log::enabled()); // not before the first frame
        world.step(0.016f);
        EXPECT_EQ(engine::Log::enabled(), on);
        engine::Log::info("line");
        EXPECT_EQ(log.lines.size(), on ? 1u : 0u);
    }
}

class DebugManagerWipe : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "debug_manager_test_XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so dir may only be taken from it
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        store = engine::Prefs::openFile((dir / "prefs.db").string());
        PlayerPrefs::Use(store.get());
        world.scene().create("Debug").add<DebugManager>();
    }
    void TearDown() override {
        // PlayerPrefs was given a bare pointer, so it is detached before the store is freed. The
        // world is destroyed later still, after TearDown.
        PlayerPrefs::Use(nullptr);
        store.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::unique_ptr<engine::Prefs> store;
    engine::World world;
};

TEST_F(DebugManagerWipe, KeyDWipesTheWholeStoreAndTheWipeSurvivesARestart) {
    store->setInt("TotalMoney", 500);
    store->setInt("GameArrow", 0);
    store->setString("Data", R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})");
    // Puts the keys on disk first; otherwise the reopened file could lack them without any wipe.
    ASSERT_TRUE(store->flush());

    LogCapture log;
    world.step(0.016f);
    EXPECT_TRUE(store->hasKey("TotalMoney")); // no key, no wipe
    pressD(world);
    world.step(0.016f);
    EXPECT_TRUE(store->hasKey("TotalMoney")) << "the first press only asks";
    pressD(world);
    world.step(0.016f);
    // A frame without a press: a repeated wipe would add a third line.
    world.step(0.016f);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("press D again within 2 s"));
    EXPECT_EQ(log.lines[1], "DeleteAll:------------------------------------");
    EXPECT_FALSE(store->hasKey("TotalMoney"));

    // A second opener sees the file as a restart would, even if this run never exits cleanly.
    std::unique_ptr<engine::Prefs> restarted = engine::Prefs::openFile((dir / "prefs.db").string());
    for (const char* key : {"TotalMoney", "GameArrow", "Data"})
        EXPECT_FALSE(restarted->hasKey(key)) << key;
}

TEST_F(DebugManagerWipe, WipeWithTheLogOffSaysOnlyTheQuestion) {
    store->setInt("TotalMoney", 500);
    // Set before the first step, because that is when the switch is applied.
    world.scene().find("Debug")->get<DebugManager>()->logEnabled = false;
    LogCapture log;
    pressD(world);
    world.step(0.016f);
    pressD(world);
    world.step(0.016f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("press D again"));
    EXPECT_FALSE(store->hasKey("TotalMoney"));
}

// Presses further apart than 2 s are each a first press: nothing is wiped.
TEST_F(DebugManagerWipe, PressesMoreThanTwoSecondsApartWipeNothing) {
    store->setInt("TotalMoney", 500);
    // Covers two gaps of 2.08 s; a wipe after either would remove the key checked at the end.
    for (int press = 0; press < 3; ++press) {
        pressD(world);
        for (int i = 0; i < 130; ++i) // 2.08 s
            world.step(0.016f);
    }
    EXPECT_TRUE(store->hasKey("TotalMoney"));
}
