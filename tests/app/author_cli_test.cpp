// The author commands and the level flags through the real binary: bad arguments get one line
// and exit 2 and leave the level file as it was; good ones keep the file's own layout.
#include "content/LevelFile.h"
#include "support/RunCommand.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the built game as a separate process and judges it by exit code, printed text and the files
// left on disk. The fixture gives each test a fresh folder holding one hand-written level; a test
// passes its path to a command, then reads the file back to see whether it changed. Refusals are
// expected to be exit code 2 with one line of output. Tests that draw pass over machines without
// offscreen GL, so a skip there says nothing about the drawing.
CommandResult run(const std::string& args) {
    return runCommand(std::string(SCOOPTOSS_BINARY) + " " + args);
}

// Counts newline characters, not pieces of text: a message without its final newline counts as 0
// and fails the one-line checks.
int lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// A missing or empty file gives an empty string, not an error, so a deleted level shows up as a
// mismatch with kLevel.
std::string read(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// A 40-unit track, laid out by hand with its own key order.
const char* kLevel = R"({
  "name": "Hand Made",
  "track": { "width": 6, "points": [[0, 0, 0], [0, 0, 20], [0, 0, 40]] },
  "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
            "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 },
  "theme": "frost",
  "items": [
    { "type": "food", "kind": "donut", "d": 30, "x": 0 }
  ]
}
)";

// The process id in the folder name keeps test processes that run side by side apart. Tests within
// one process share the same path, so SetUp clears it before writing the level.
class AuthorCli : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("author-cli-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        level = folder / "level.json";
        // The temporary stream closes at the end of this statement, which flushes the text to disk
        // before a command opens the file.
        std::ofstream(level) << kLevel;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder, level;
};

} // namespace

// The track runs straight from z 0 to z 40, which is where the 40.0 in the messages comes from.
// All cases share one level file, so it is compared after each run: a case that wrote to it is
// named by its own arguments.
TEST_F(AuthorCli, BadFoodsArgumentsGetOneLineAndLeaveTheFile) {
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--count 1000000000 --kinds candy", "--count: 1000000000 is outside 1 .. 900"},
        {"--count -1 --kinds candy", "--count: -1 is outside 1 .. 900"},
        {"--count 0 --kinds candy", "--count: 0 is outside"},
        {"--count 9 --kinds candy --at nan", "--at: nan is outside the track"},
        {"--count 9 --kinds candy --at inf", "--at: inf is outside the track"},
        {"--count 9 --kinds candy --at -5", "--at: -5 is outside the track (0 .. 40.0)"},
        {"--count 9 --kinds candy --at 41", "--at: 41 is outside the track"},
        {"--count 90 --kinds candy --at 38", "reaches 43.5, beyond the track's end at 40.0"},
        {"--count 9 --kinds pizza", "--kinds: no food kind \"pizza\""},
        {"--count 9 --kinds candy --at abc", "--at"},
    };
    for (const auto& c : cases) {
        CommandResult r = run("author foods " + level.string() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(lines(r.output), 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(read(level), kLevel) << c.args;
    }
    // The folder started with level.json alone, so exactly one entry may remain; a temporary file
    // left by a refused command would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "a scratch file was left beside the level";
}

TEST_F(AuthorCli, FoodsKeepTheFilesLayoutAndKeyOrder) {
    CommandResult r =
        run("author foods " + level.string() + " --count 9 --kinds candy,cherry --at 5");
    ASSERT_EQ(r.code, 0) << r.output;
    std::string text = read(level);
    // Everything before the last item is untouched, and the new items follow it, one a line.
    std::string kept = std::string(kLevel).substr(0, std::string(kLevel).find("\n  ]"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The kept part ends with the donut's closing brace, just before the line that closes
    // the items.
    EXPECT_EQ(text.rfind(kept, 0), 0u) << text;
    // The comma must come directly after an item, with the next item on its own line at the same
    // four-space indent.
    EXPECT_NE(text.find(",\n    { \"type\": \"food\", \"kind\": "), std::string::npos) << text;
    EXPECT_LT(text.find("\"ball\""), text.find("\"theme\"")) << text;
    std::vector<std::string> errors;
    auto loaded = parseLevel(text, "level.json", errors);
    ASSERT_TRUE(loaded);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // One donut was there before; a count of 9 with two kinds adds 9 of each, 18 in all.
    EXPECT_EQ(loaded->items.size(), 1u + 18u);
    EXPECT_EQ(loaded->theme, "frost");
}

TEST_F(AuthorCli, PreviewDrawsTheWholeTrack) {
    fs::path png = folder / "level.png";
    CommandResult r = run("author preview " + level.string() + " --out " + png.string());
    // Only a failure that names the missing GL skips the test; any other nonzero exit falls
    // through to the assertion below.
    if (r.code != 0 && (r.output.find("no offscreen GL") != std::string::npos ||
                        r.output.find("offscreen video") != std::string::npos))
        GTEST_SKIP() << "no offscreen GL here: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(png, std::ios::binary);
    // These 24 bytes are the 8-byte PNG signature, the header chunk's 4-byte length and 4-byte
    // type, then width at offset 16 and height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // Reading fewer than 24 bytes sets the stream's fail state, so a truncated file stops here
    // before its sizes are used.
    ASSERT_TRUE(in);
    EXPECT_EQ(head[1], 'P');
    // PNG stores numbers with the highest byte first: bytes 0, 0, 2, 88 give 2 * 256 + 88 = 600.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    int width = be32(16), height = be32(20);
    // 40 units of track plus the ends, 12 pixels a unit; taller than wide.
    EXPECT_GT(height, 40 * 12);
    EXPECT_GT(height, width);

    // Without --out the command is refused, even though the level itself is good.
    r = run("author preview " + level.string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(lines(r.output), 1) << r.output;
}

TEST_F(AuthorCli, LevelFlagStartsThereAndBalanceEndsWithTheTable) {
    fs::path store = folder / "store.db";
    CommandResult r =
        run("--headless --autoplay --levels 2 --balance --level 5 --prefs " + store.string());
    ASSERT_EQ(r.code, 0) << r.output;
    // Two levels starting at 5 must give rows 5 and 6. The newline and indent in the pattern tie
    // the number to the start of a row, so a 5 elsewhere in the output does not count.
    EXPECT_NE(r.output.find("\n    5  "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n    6  "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("grades S/C/I"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("maxed: scale not maxed"), std::string::npos) << r.output;

    r = run("--headless --level 0 --prefs " + store.string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(lines(r.output), 1) << r.output;
}

// Outputs never replace an input, a write that fails (here on a device that is always full) is
// one line and exit 2, and inputs that are not plain files are refused at once: a device would
// be read without end and a fifo would block.
TEST_F(AuthorCli, FilesInAndOutFailOnOneLine) {
    fs::path fifo = folder / "pipe.txt";
    // Nothing ever writes to this pipe, so a command that opened it for reading would wait
    // forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string game = std::string(SCOOPTOSS_BINARY);
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"author preview " + level.string() + " --out " + level.string(), "would be overwritten"},
        {"author preview " + level.string() + " --out /dev/full", "cannot write /dev/full"},
        {"author foods /dev/zero --count 9 --kinds candy", "not a regular file"},
        {"author preview " + fifo.string() + " --out x.png", "not a regular file"},
        {"--headless --frames 5 --record /dev/full", "cannot write /dev/full"},
        {"--screenshot /dev/full --frames 2", "cannot write /dev/full"},
        {"--headless --replay /dev/zero", "not a regular file"},
        {"--headless --replay " + fifo.string(), "not a regular file"},
    };
    for (const auto& c : cases) {
        // A run that hangs is ended after 60 seconds with timeout's own exit code 124, which fails
        // the check for 2 instead of stalling the suite.
        CommandResult r = runCommand("timeout 60 " + game + " " + c.args);
        if (r.output.find("no offscreen GL context") != std::string::npos) {
            std::printf("skipped \"%s\": no offscreen GL here\n", c.args.c_str());
            // Only this case is passed over, so the cases that need no GL are still checked on
            // such a machine.
            continue;
        }
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(lines(r.output), 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_EQ(read(level), kLevel);
}
