// The player's progress against a hostile but ordinary world, through the real binary: kills at
// a first start, a second copy on one store, a full disk, demo runs, and fresh levels per launch.
#include "platform/prefs/Prefs.h"
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kGame = SCOOPTOSS_BINARY;

int storedLevel(const fs::path& store) {
    auto prefs = engine::Prefs::openFile(store.string());
    return prefs ? prefs->getInt("LevelNum", -1) : -2;
}

} // namespace

// A kill while the first start makes its store (from the moment the file appears) leaves a store
// every later start opens: never refused as a stranger's file.
TEST(ProgressCli, KillsDuringTheFirstStartNeverLockThePlayerOut) {
    for (const char* delay : {"0", "0.001", "0.003", "0.006", "0.01", "0.02", "0.05"}) {
        fs::path folder = scratchFolder(std::string("first-start-") + delay);
        std::string store = (folder / "prefs.db").string();
        CommandResult killed = runCommand(
            "(" + kGame + " --headless --frames 100000000 --prefs " + store + " & pid=$!; " +
            "for i in $(seq 20000); do [ -e " + store + " ] && break; done; sleep " + delay +
            "; kill -9 $pid; wait $pid 2>/dev/null; true)");
        ASSERT_EQ(killed.code, 0) << killed.output;
        CommandResult again = runCommand(kGame + " --headless --frames 1 --prefs " + store);
        EXPECT_EQ(again.code, 0) << delay << "\n" << again.output;
        EXPECT_EQ(storedLevel(store), 1) << delay << "\n" << again.output;
    }
}

// A first start killed while it built the store leaves only the side file it builds it in (the
// store appears whole or not at all); the next start builds afresh over it.
TEST(ProgressCli, AKilledFirstStartsSideFileIsBuiltAfresh) {
    fs::path folder = scratchFolder("side-file");
    std::string store = (folder / "prefs.db").string();
    std::ofstream(store + "-new") << "half a store";
    std::ofstream(store + "-new-journal") << "its journal";
    CommandResult first = runCommand(kGame + " --headless --frames 1 --prefs " + store);
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(storedLevel(store), 1) << first.output;
    EXPECT_FALSE(fs::exists(store + "-new"));
}

// B owns the store at level 5; A, started beside it, plays two levels: they are A's alone, and
// the store still holds B's level when both are done.
TEST(ProgressCli, ASecondCopyNeverRollsTheOwnersProgressBack) {
    fs::path folder = scratchFolder("two-copies");
    std::string store = (folder / "prefs.db").string(), log = (folder / "owner.log").string();
    ASSERT_EQ(runCommand(kGame + " --headless --frames 1 --level 5 --prefs " + store).code, 0);
    CommandResult second =
        runCommand("(" + kGame + " --headless --frames 100000000 --log --prefs " + store + " >" +
                   log + " 2>&1 & owner=$!; for i in $(seq 300); do grep -q 'Publisher' " + log +
                   " && break; sleep 0.1; done; " + kGame +
                   " --headless --autoplay --levels 2 --seed 3 --prefs " + store +
                   "; code=$?; kill -9 " + "$owner; wait $owner 2>/dev/null; exit $code)");
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("Level 6 "), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("another copy of the game has it open"), std::string::npos)
        << second.output;
    EXPECT_EQ(storedLevel(store), 5);
}

// A disk with a few KB free: the store reads as it is, the game plays the stored level, says
// once that nothing will be kept, and ends well. Needs a small tmpfs of its own.
TEST(ProgressCli, AFullDiskPlaysTheStoredProgressInMemory) {
    fs::path folder = scratchFolder("full-disk");
    std::string mount = (folder / "disk").string(), store = mount + "/prefs.db";
    fs::create_directory(mount);
    CommandResult r = runCommand(
        "unshare -rm sh -c 'mount -t tmpfs -o size=256k none " + mount + " || exit 77; " + kGame +
        " --headless --frames 1 --level 5 --prefs " + store + " >/dev/null 2>&1 || exit 78; " +
        "head -c 1000000 /dev/zero > " + mount + "/filler 2>/dev/null; " + kGame +
        " --headless --autoplay --levels 1 --seed 3 --prefs " + store + "'");
    if (r.code == 77 || r.output.find("unshare") != std::string::npos)
        GTEST_SKIP() << "no tmpfs can be mounted here: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Level 5 "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("empty store"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nothing of this run will be kept"), std::string::npos) << r.output;
}

// Demo and test runs without --prefs never touch the player's store; --prefs in a missing
// folder makes it, and where the folder cannot be made the run says why and exits 2.
TEST(ProgressCli, DemoRunsLeaveThePlayersStoreAloneAndPrefsMakesItsFolder) {
    fs::path data = scratchFolder("data");
    CommandResult demo = runCommand("XDG_DATA_HOME=" + data.string() + " " + kGame +
                                    " --headless --autoplay --levels 1 --seed 2");
    EXPECT_EQ(demo.code, 0) << demo.output;
    EXPECT_TRUE(fs::is_empty(data)) << "the demo wrote into the data folder";

    fs::path nested = data / "made" / "here" / "prefs.db";
    CommandResult made =
        runCommand(kGame + " --headless --frames 1 --level 3 --prefs " + nested.string());
    EXPECT_EQ(made.code, 0) << made.output;
    EXPECT_EQ(storedLevel(nested), 3);

    fs::path file = data / "a-file";
    runCommand("echo x > " + file.string());
    CommandResult refused =
        runCommand(kGame + " --headless --frames 1 --prefs " + (file / "prefs.db").string());
    EXPECT_EQ(refused.code, 2) << refused.output;
    EXPECT_NE(refused.output.find("cannot make the folder"), std::string::npos) << refused.output;
}

// The levels after the list are drawn afresh at every launch, the seed in the log (--seed fixes
// them: Cli.SeededAutoplayRunsAreIdentical). Six launches all on one of 17 templates would be a
// 1 in 1.4 million chance.
TEST(ProgressCli, LevelsAfterTheListDifferFromLaunchToLaunch) {
    std::set<std::string> templates, seeds;
    for (int launch = 0; launch < 6; ++launch) {
        CommandResult r = runCommand(kGame + " --headless --frames 1 --level 40 --log");
        ASSERT_EQ(r.code, 0) << r.output;
        std::smatch found;
        ASSERT_TRUE(std::regex_search(r.output, found, std::regex("seed ([0-9]+)"))) << r.output;
        seeds.insert(found[1].str());
        ASSERT_TRUE(std::regex_search(r.output, found, std::regex("level 40 plays (.+)")))
            << r.output;
        templates.insert(found[1].str());
    }
    EXPECT_EQ(seeds.size(), 6u);
    EXPECT_GT(templates.size(), 1u);
}
