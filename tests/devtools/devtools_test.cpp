/*
 * Tests the developer tools: screenshots, pause keys and frame counter, the key that wipes the
 * store, and the level authoring commands. Screenshots go through a replaceable static capture
 * function, so the tests write small files instead of reading pixels. Keys are pushed as input
 * events and take effect on the next step. The wipe test runs in a full game scene, once with
 * logging on and once off, and the authoring test works on a level file in a temporary folder.
 */
#include "app/AuthorCommand.h"
#include "devtools/DevTools.h"
#include "devtools/FPS.h"
#include "devtools/ScreenShot.h"
#include "economy/EvolutionManager.h"
#include "persistence/LogCapture.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphics.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A fresh id in the name keeps runs from meeting in one folder. The caller removes the folder at
// its end; a test that stops at a failed ASSERT leaves it behind.
fs::path tempFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / (name + "-" + NewGuid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct ScreenShotHook {
    ScreenShotHook() {
        ScreenShot::capture = [](const std::string& path) {
            std::ofstream(path) << "png";
            return true;
        };
    }
    ~ScreenShotHook() {
        ScreenShot::capture = nullptr;
        ScreenShot::dataPath.clear();
    }
};

// Sends down and up within one frame, then steps once so that the tools see the press. The step
// also advances real time by 1/60 s.
void press(engine::World& world, engine::Key key) {
    world.input().push({engine::InputEvent::Kind::KeyDown, 0, key, {}});
    world.input().push({engine::InputEvent::Kind::KeyUp, 0, key, {}});
    world.step(1.0f / 60);
}

} // namespace

TEST(ScreenShotTool, TwoShotsGetDistinctNamesInTheSizeFolder) {
    ScreenShotHook hook;
    fs::path root = tempFolder("scooptoss-shots");
    // The trailing "Assets" is not kept: the screenshot folder is expected beside it, directly
    // under root.
    ScreenShot::dataPath = (root / "Assets").string();
    engine::World world;
    world.setScreenSize(1080, 1920);
    auto& shot = world.scene().create("Tools").add<ScreenShot>();
    std::string first = shot.Shoot(), second = shot.Shoot();
    fs::path folder = root / "ScoopToss_Screenshot" / "1080x1920";
    EXPECT_EQ(fs::path(first).parent_path(), folder);
    EXPECT_EQ(fs::path(second).parent_path(), folder);
    EXPECT_NE(first, second);
    std::string name = fs::path(first).filename().string();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind("1080x1920_", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("1080x1920_").size() + 36 + 4) << name;
    EXPECT_TRUE(fs::exists(first) && fs::exists(second));
    fs::remove_all(root);
}

TEST(ScreenShotTool, FolderWithoutAssetsStaysAsItIs) {
    ScreenShotHook hook;
    ScreenShot::dataPath = "data/levels";
    EXPECT_EQ(ScreenShot::Folder(540, 960), "data/levels");
}

TEST(ScreenShotTool, SpacePausesAndAResumesWhileTheCounterCounts) {
    engine::World world;
    engine::Object& tools = world.scene().create("Tools");
    tools.add<ScreenShot>();
    auto& text = tools.add<engine::Text>();
    auto& fps = tools.add<FPS>();
    fps.fpsText = &text;
    world.step(1.0f / 60);
    EXPECT_EQ(text.text, "FPS: 60"); // the first frame already shows a value

    press(world, engine::Key::Space);
    EXPECT_EQ(world.scene().time().scale, 0);
    text.text.clear();
    // Two seconds of real time at half the earlier rate, enough for the counter to replace its
    // first value while the time scale is 0.
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 30);
    EXPECT_EQ(text.text, "FPS: 30"); // real time, unaffected by the pause
    press(world, engine::Key::A);
    EXPECT_EQ(world.scene().time().scale, 1);

    fps.isShowFPS = false;
    text.text = "kept";
    // A full second passes, so a counter that was still writing would have replaced the text.
    for (int i = 0; i < 60; ++i)
        world.step(1.0f / 60);
    EXPECT_EQ(text.text, "kept");
}

// The tools as the game places them, with the log as the command line left it (on with --log).
class DevToolsInGame : public GameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DevToolsInGame, KeyDWipesTheStoreAndLeavesTheLogSwitchAlone) {
    const bool log = GetParam();
    LogCapture capture;
    engine::Log::setEnabled(log);
    store->setInt("TotalMoney", 500);
    // Gives the store a second key of another type, so the test can tell a full wipe from the
    // removal of the money alone.
    store->setString("Data", R"({"player":{"TurnSpeed":1.5,"Speed":4,"Money":80}})");
    addDevTools(buildGameScene(world, GameSetup{{testLevel()}}));
    frames(2);
    EXPECT_EQ(engine::Log::enabled(), log);
    ASSERT_TRUE(store->hasKey("TotalMoney"));

    // The check at the top of the second pass is the one that proves the first press deleted
    // nothing.
    for (int press = 0; press < 2; ++press) { // the first only asks
        EXPECT_TRUE(store->hasKey("TotalMoney"));
        world.input().push({engine::InputEvent::Kind::KeyDown, 0, engine::Key::D, {}});
        world.input().push({engine::InputEvent::Kind::KeyUp, 0, engine::Key::D, {}});
        frames(1);
    }
    EXPECT_FALSE(store->hasKey("TotalMoney"));
    EXPECT_FALSE(store->hasKey("Data"));
    // The panel needs one more frame to show the wiped store.
    frames(1);
    EXPECT_EQ(EvolutionManager::Instance()->upScaleMoneyText->text, "400")
        << "a wiped store is the first grade, never a free card";
    long wipes = std::count(capture.lines.begin(), capture.lines.end(),
                            "DeleteAll:------------------------------------");
    // With the log off the wipe still happens but leaves no line.
    EXPECT_EQ(wipes, log ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Log, DevToolsInGame, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(AuthorCommand, FoodsAppendsTheGridAndFencePrints) {
    fs::path folder = tempFolder("scooptoss-author");
    fs::path level = folder / "level.json";
    std::ofstream(level)
        << R"({ "name": "T", "track": { "width": 6, "points": [[0,0,0],[0,0,20],[0,0,40]] },
        "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
                  "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 },
        "items": [ { "type": "food", "kind": "donut", "d": 30, "x": 0 } ] })";
    // The same options object is reused below with single fields changed, so each later call
    // inherits the rest.
    AuthorOptions o;
    o.command = "foods";
    o.level = level.string();
    o.count = 9;
    o.kinds = {"candy", "cherry"};
    o.at = 5;
    ASSERT_EQ(runAuthor(o), 0);
    std::stringstream text;
    text << std::ifstream(level).rdbuf();
    nlohmann::json root = nlohmann::json::parse(text.str());
    const nlohmann::json& items = root["items"];
    // A count of nine with two kinds gives 2 x 9 = 18 new items, appended after the donut that was
    // there.
    ASSERT_EQ(items.size(), 1u + 18u); // two whole rows of nine after the item already there
    EXPECT_EQ(items[0]["kind"], "donut");
    for (size_t i = 1; i < items.size(); ++i) {
        std::string kind = items[i]["kind"];
        EXPECT_TRUE(kind == "candy" || kind == "cherry") << kind;
        // The small margin absorbs rounding of the decimal values on their way through the file.
        EXPECT_GE(items[i]["x"].get<float>(), -1.5f - 1e-4f);
        EXPECT_LE(items[i]["x"].get<float>(), 2.5f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(items[1]["d"].get<float>(), 5.5f);

    // An unknown kind is refused with code 2. The fence command then succeeds with "pizza" still
    // in the options, so it does not depend on the kinds.
    o.kinds = {"pizza"};
    EXPECT_EQ(runAuthor(o), 2);
    o.command = "fence";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runAuthor(o), 0);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("LeftFence/L0->L1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("RightFence/R0->R1"), std::string::npos) << printed;

    o.level = (folder / "missing.json").string();
    EXPECT_EQ(runAuthor(o), 2);
    fs::remove_all(folder);
}
