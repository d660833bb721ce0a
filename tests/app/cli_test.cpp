// The command line as a player or a script meets it: exit codes and one-line errors.
#include "support/Scratch.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int code;
    std::string output;
};

// Scratch files are the test's own (never the user's data folder): test processes run side by
// side and must not share a store.
std::string scratch(const std::string& name) {
    return scratchPath(name).string();
}

// Every run keeps its store in a scratch file.
Result run(const std::string& args, const std::string& store = "cli-store.db",
           const std::string& env = "") {
    std::string cmd =
        env + std::string(SCOOPTOSS_BINARY) + " --prefs " + scratch(store) + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), pipe))
        r.output += buf.data();
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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
