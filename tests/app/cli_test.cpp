// The command line as a player or a script meets it: exit codes and one-line errors.
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Result = CommandResult;

// Scratch files are the test's own (never the user's data folder): test processes run side by
// side and must not share a store.
std::string scratch(const std::string& name) {
    return scratchPath(name).string();
}

// Every run keeps its store in a scratch file (none given with an empty `store`).
Result run(const std::string& args, const std::string& store = "cli-store.db",
           const std::string& env = "") {
    std::string prefs = store.empty() ? "" : " --prefs " + scratch(store);
    return runCommand(env + std::string(SCOOPTOSS_BINARY) + prefs + " " + args);
}

int lines(const std::string& s) {
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

} // namespace

TEST(Cli, HeadlessRunAndErrors) {
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--headless --frames 600", 0, ""},
        {"--headless --bogus", 2, "--bogus"},
        {"--headless --frames -3", 2, "--frames"},
        {"--headless --frames abc", 2,
         "scooptoss: --frames: expected a whole number of at least 0, got \"abc\""},
        {"--headless --frames 1.5", 2, "--frames: expected a whole number"},
        {"--headless --autoplay --levels 0", 2,
         "--levels: expected a whole number of at least 1, got \"0\""},
        {"--headless --replay no-such-file.txt", 2, "no-such-file.txt"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        if (c.code != 0) {
            EXPECT_EQ(lines(r.output), 1) << r.output;
            EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        }
    }
}

// Without a desktop the window build must fail at once, not run on unseen, and its one line is
// all it prints (the display is checked before any audio library is asked for a sound card).
TEST(Cli, WindowWithoutDisplayFailsNamingTheWayOut) {
    Result r =
        run("--frames 5", "no-display.db", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("scooptoss: no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
}

TEST(Cli, DamagedReplayNamesTheLine) {
    std::string path = scratch("bad-replay.txt");
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fputs("1 touch-down 0 10 10\n2 wiggle 3\n", f);
    fclose(f);
    Result r = run("--headless --replay " + path);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

TEST(Cli, HeadlessAutoplayRunsToTheThrow) {
    std::remove(scratch("autoplay.db").c_str());
    Result r = run("--headless --autoplay --frames 2000 --log", "autoplay.db");
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* line :
         {"autoplay: state Playing", "ArriveDestination", "autoplay: state Throw"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// Same seed, same (empty) store, same input: the same game, line for line.
TEST(Cli, SeededAutoplayRunsAreIdentical) {
    std::string first, second;
    for (std::string* out : {&first, &second}) {
        std::remove(scratch("same-seed.db").c_str());
        Result r = run("--headless --autoplay --levels 2 --seed 11", "same-seed.db");
        ASSERT_EQ(r.code, 0) << r.output;
        *out = r.output;
    }
    EXPECT_NE(first.find("Level 2"), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

// --stats closes the run with what it cost, with a figure for every field.
TEST(Cli, AutoplayStatsLine) {
    std::remove(scratch("stats.db").c_str());
    Result r = run("--headless --autoplay --levels 2 --seed 3 --stats", "stats.db");
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = r.output.find("autoplay stats: 2 levels, ");
    ASSERT_NE(at, std::string::npos) << r.output;
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    long long frames = 0;
    double game = 0, wall = 0, ratio = 0, perFrame = 0, peak = 0, growth = 0;
    int read = std::sscanf(line.c_str(),
                           "autoplay stats: 2 levels, %lld frames, %lf s game in %lf s wall: "
                           "%lfx real time, %lf ms wall per frame; peak memory %lf MB, "
                           "growth %lf MB per level",
                           &frames, &game, &wall, &ratio, &perFrame, &peak, &growth);
    ASSERT_EQ(read, 7) << line;
    EXPECT_NEAR(game, double(frames) / 60, 0.1) << line;
    EXPECT_GT(wall, 0) << line;
    EXPECT_GT(peak, 1) << line;
}

namespace {

std::string withoutPlayerLines(const std::string& log) {
    std::string kept, line;
    for (char c : log + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("autoplay:", 0) != 0) kept += line + "\n";
        line.clear();
    }
    return kept;
}

} // namespace

// A recorded run replays to the same game: how a player's bug report is reproduced. It stops
// before the victory screen, whose Next the built-in player presses without the input queue.
TEST(Cli, RecordedInputReplaysTheSameRun) {
    std::string script = scratch("run-input.txt");
    std::remove(scratch("record.db").c_str());
    std::remove(scratch("replay.db").c_str());
    Result recorded =
        run("--headless --autoplay --frames 1000 --seed 4 --log --record " + script, "record.db");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    Result replayed =
        run("--headless --frames 1000 --seed 4 --log --replay " + script, "replay.db");
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("ArriveDestination"), std::string::npos) << replayed.output;
    EXPECT_EQ(withoutPlayerLines(recorded.output), withoutPlayerLines(replayed.output));
}

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Flags that would do nothing, clash or carry a bad value are refused before the game starts:
// one short line naming the flag, exit code 2, and no file touched.
TEST(Cli, RefusedCombinationsAndValues) {
    std::string script = scratch("input.txt");
    std::ofstream(script) << "1 key-down m\n";
    std::string folder = scratchFolder("folder").string();
    std::string store = scratch("cli-store.db");
    std::string longText = std::string(100000, '7') + "x";
    std::string longScript = scratch("long-line.txt");
    std::ofstream(longScript) << "1 " << longText << "\n";
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--headless --levels 2", "scooptoss: --levels requires --autoplay"},
        {"--autoplay --levels 2", "scooptoss: --levels requires --headless"},
        {"--headless --autoplay --stats", "scooptoss: --stats requires --levels"},
        {"--headless --autoplay --balance", "scooptoss: --balance requires --levels"},
        {"--headless --level 0", "--level: expected a whole number of at least 1"},
        {"--headless --autoplay --levels 1 --screenshot " + scratch("shot.png"),
         "--levels excludes --screenshot"},
        {"--headless --seed 18446744073709551616",
         "scooptoss: --seed: expected a whole number from 0 to 18446744073709551615, got "
         "\"18446744073709551616\""},
        {"--headless --seed -1", "--seed: expected a whole number from 0"},
        {"--headless --seed 1e3", "--seed: expected a whole number from 0"},
        {"--headless --seed ''", "--seed: expected a whole number from 0"},
        {"--headless --replay " + folder, "--replay: \"" + folder.substr(0, 10)},
        {"--headless --replay " + folder, "is a folder"},
        {"--headless --record " + folder, "is a folder"},
        {"--headless --screenshot " + folder, "is a folder"},
        {"--headless --replay " + script + " --record " + script,
         "--record and --replay name the same file"},
        {"--headless --screenshot " + store, "--screenshot and --prefs name the same file"},
        {"--headless --record " + scratch("same.txt") + " --screenshot " + scratch("same.txt"),
         "--screenshot and --record name the same file"},
        {"--headless --frames " + longText, "--frames: expected a whole number of at least 0"},
        {"--headless --size 1080", "scooptoss: --size: expected WIDTHxHEIGHT in pixels, each 64 "
                                   "to 8192, got \"1080\""},
        {"--headless --size 63x900", "--size: expected WIDTHxHEIGHT"},
        {"--headless --size 900x8193", "--size: expected WIDTHxHEIGHT"},
        {"--headless --size -900x900", "--size: expected WIDTHxHEIGHT"},
        {"--headless --size 900x900x9", "--size: expected WIDTHxHEIGHT"},
        {"--headless --size 'x'", "--size: expected WIDTHxHEIGHT"},
        {"--headless --" + longText, "scooptoss: "},
        {"--headless --assets " + scratch("nowhere"), "--assets"},
        {"--headless author test", "scooptoss: --headless does nothing with author"},
        {"author test", "scooptoss: --prefs does nothing with author"},
    };
    for (const auto& c : cases) {
        Result r = run(c.args);
        SCOPED_TRACE(c.args.substr(0, 200));
        EXPECT_EQ(r.code, 2) << r.output.substr(0, 400);
        EXPECT_EQ(lines(r.output), 1) << r.output.substr(0, 400);
        EXPECT_LT(r.output.size(), 300u) << r.output.substr(0, 400);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 400);
    }
    EXPECT_EQ(readFile(script), "1 key-down m\n");
    EXPECT_FALSE(fs::exists(store));

    // A script line of 100,000 characters is quoted in part, on one line.
    Result damaged = run("--headless --replay " + longScript, "long-replay.db");
    EXPECT_EQ(damaged.code, 2);
    EXPECT_EQ(lines(damaged.output), 1) << damaged.output.substr(0, 400);
    EXPECT_LT(damaged.output.size(), 300u) << damaged.output.substr(0, 400);
    EXPECT_NE(damaged.output.find("line 1: unknown event \"7777"), std::string::npos)
        << damaged.output.substr(0, 400);

    // An empty store name is refused too (without the default store the helper passes).
    Result r = run("--headless --prefs ''", "");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.output, "scooptoss: --prefs: expected a file name, got \"\"\n");
}

// A phone's shape is shot at its own pixel size, on every path without a window.
TEST(Cli, SizeSetsTheScreen) {
    std::string png = scratch("sized.png");
    Result shot = run("--size 90x200 --frames 2 --screenshot " + png, "sized.db");
    if (shot.output.find("no offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL here: " << shot.output;
    ASSERT_EQ(shot.code, 0) << shot.output;
    std::string bytes = readFile(png);
    ASSERT_GE(bytes.size(), 24u);
    auto side = [&](size_t at) { // big-endian 32-bit, in the PNG's header chunk
        return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
               (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]);
    };
    EXPECT_EQ(side(16), 90u);
    EXPECT_EQ(side(20), 200u);
    EXPECT_EQ(run("--headless --size 2400X1080 --frames 2", "sized.db").code, 0);
}

// --help is the manual: every default as it is on this machine, and what the exit codes mean.
TEST(Cli, HelpShowsDefaultsAndExitCodesAndVersionNamesTheGame) {
    std::string data = scratchFolder("data").string();
    Result help = run("--help", "", "XDG_DATA_HOME=" + data + " ");
    EXPECT_EQ(help.code, 0);
    for (std::string says :
         {data + "/scooptoss/prefs.db", std::string("headless 600"),
          std::string("=drawn at each launch"), std::string("Exit codes: 0"),
          std::string("1 when the autoplay did not finish"), std::string("2 for bad input")})
        EXPECT_NE(help.output.find(says), std::string::npos) << says << "\n" << help.output;
    Result version = run("--version", "");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.output.rfind("scooptoss 0.", 0), 0u) << version.output;
    EXPECT_EQ(lines(version.output), 1) << version.output;
}
