// Bug reports that replay: a run recorded on any front end, played back from its script alone,
// reaches the same game and the same store.
#include "platform/prefs/sqlite/SqlitePrefsBackend.h"
#include "support/RunCommand.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const std::string& name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "-replay-" + name;
}

struct Result {
    int code = -1;
    std::string out, err;
};

// Standard output and error apart: the log goes to standard error.
Result run(const std::string& args, const std::string& store) {
    std::string errFile = scratch("stderr.txt");
    std::remove(scratch(store).c_str());
    std::string cmd =
        std::string(SCOOPTOSS_BINARY) + " --prefs " + scratch(store) + " " + args + " 2>" + errFile;
    Result r;
    // The parentheses keep the log in its file: runCommand joins only what is left.
    CommandResult c = runCommand("(" + cmd + ")");
    r.code = c.code;
    r.out = c.output;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    r.err = text.str();
    return r;
}

// The game's own log: the built-in player's lines are left out, it does not replay.
std::string gameLog(const std::string& log) {
    std::istringstream in(log);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("autoplay:", 0) != 0) kept += line + "\n";
    return kept;
}

engine::PrefsMap storeOf(const std::string& store) {
    auto opened = engine::openSqlitePrefs(scratch(store));
    return opened.backend ? opened.backend->loadAll() : engine::PrefsMap{};
}

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// Two levels, so the victory screen's Next press, the level change and the second level's
// start must all come back from the script.
TEST(Replay, TwoAutoplayedLevelsReplayToTheSameLogAndStore) {
    std::string script = scratch("two-levels.txt");
    Result recorded =
        run("--headless --autoplay --levels 2 --seed 9 --log --record " + script, "rec.db");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    ASSERT_NE(recorded.out.find("Level 2 "), std::string::npos) << recorded.out;
    std::string text = readFile(script);
    EXPECT_NE(text.find("\nseed 9\n"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("\nframes "), std::string::npos) << text.substr(0, 200);

    // No seed, no frame count: the script carries both.
    Result replayed = run("--headless --log --replay " + script, "rep.db");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(gameLog(recorded.err), gameLog(replayed.err));
    engine::PrefsMap before = storeOf("rec.db"), after = storeOf("rep.db");
    ASSERT_TRUE(before.count("LevelNum")) << recorded.err;
    EXPECT_EQ(before.at("LevelNum"), engine::PrefsValue(int32_t(3))); // both levels finished
    EXPECT_EQ(before, after);
}

// The offscreen screenshot records and replays too, on the same frames as headless.
TEST(Replay, ScreenshotRunsRecordAndReplay) {
    std::string script = scratch("shot.txt"), png = scratch("shot.png");
    Result recorded = run(
        "--screenshot " + png + " --autoplay --frames 90 --log --record " + script, "shot-rec.db");
    if (recorded.err.find("no offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << recorded.err;
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_NE(readFile(script).find("touch-down"), std::string::npos);
    Result replayed = run("--screenshot " + png + " --log --replay " + script, "shot-rep.db");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("run: 90 frames, state 1, level 1"), std::string::npos)
        << replayed.err;
    EXPECT_EQ(gameLog(recorded.err), gameLog(replayed.err));
}

TEST(Replay, BadScriptsAreOneLineAndExitTwo) {
    std::string damaged = scratch("damaged.txt");
    std::ofstream(damaged) << "seed 3\n1 touch-down 0 10 10\n2 time -1\n";
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--headless --replay " + scratch("missing.txt"), "missing.txt"},
        {"--screenshot " + scratch("x.png") + " --replay " + scratch("missing.txt"), "missing.txt"},
        {"--headless --replay " + damaged, "line 3: bad frame time"},
        {"--headless --autoplay --replay " + damaged, "leave out --autoplay"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args, "bad.db");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    }
}
