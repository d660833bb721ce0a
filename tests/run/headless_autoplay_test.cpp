// The built binary playing whole levels on its own: the store it leaves behind, and a store
// that survives the process being killed at any moment.
#include "core/NameCode.h"
#include "economy/EvolutionManager.h"
#include "persistence/LogCapture.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the game with `args`; its standard output goes to `out` (or nowhere).
pid_t launch(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
    std::vector<std::string> all{SCOOPTOSS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path freshFolder(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct StoreState {
    int levelNum, totalMoney;
    bool clean; // opened without a complaint
    int earned; // the balance plus what the upgrades bought so far cost
};

// Grade g was reached by paying 400 for each grade below it: 400 x (1 + ... + (g - 1)).
int spentOn(int grade) {
    return 400 * grade * (grade - 1) / 2;
}

StoreState readStore(const fs::path& file) {
    LogCapture log;
    engine::Log::setEnabled(true);
    auto store = engine::Prefs::openFile(file.string());
    int money = store->getInt(NameCode::TotalMoney, 0);
    int spent = 0;
    for (const EvolutionManager::Upgrade& u : EvolutionManager::Upgrades())
        spent += spentOn(store->getInt(u.grade.key, 1));
    return {store->getInt(NameCode::LevelNum, 0), money, log.lines.empty(), money + spent};
}

} // namespace

TEST(HeadlessAutoplay, ThreeLevelsFromAnEmptyStore) {
    fs::path dir = freshFolder("autoplay3");
    fs::path store = dir / "store.db", out = dir / "out.txt";
    pid_t pid = launch(
        {"--headless", "--autoplay", "--levels", "3", "--seed", "11", "--prefs", store.string()},
        out.string());
    ASSERT_EQ(exitCode(pid), 0);

    std::ifstream text(out);
    std::regex line(
        R"(Level (\d+) (.+): food (\d+)/(\d+), (PEFECT!|AMAZING!|NICE!|REGRETTABLE!), reward \+(\d+), balance (\d+))");
    std::string s;
    int levels = 0, balance = 0;
    while (std::getline(text, s)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(s, m, line)) << s;
        ++levels;
        EXPECT_EQ(std::stoi(m[1]), levels);
        EXPECT_LE(std::stoi(m[3]), std::stoi(m[4])) << s;
        // Each level adds its reward; upgrades bought before it cost whole prices of 400.
        int spent = balance + std::stoi(m[6]) - std::stoi(m[7]);
        EXPECT_GE(spent, 0) << s;
        EXPECT_EQ(spent % 400, 0) << s;
        balance = std::stoi(m[7]);
    }
    EXPECT_EQ(levels, 3);
    StoreState after = readStore(store);
    EXPECT_TRUE(after.clean);
    EXPECT_EQ(after.levelNum, 4);
    EXPECT_EQ(after.totalMoney, balance);
    fs::remove_all(dir);
}

// The rating of each level a run printed, in order.
std::vector<std::string> ratings(const std::vector<std::string>& args, const fs::path& out) {
    EXPECT_EQ(exitCode(launch(args, out.string())), 0);
    std::ifstream text(out);
    std::regex line(R"(Level \d+ .+: food \d+/\d+, ([A-Z!]+), reward .*)");
    std::vector<std::string> found;
    for (std::string s; std::getline(text, s);) {
        std::smatch m;
        if (std::regex_match(s, m, line)) found.push_back(m[1]);
    }
    return found;
}

TEST(HeadlessAutoplay, EveryLevelAimsAfreshFirstInAProcessOrAfterOthers) {
    // The default seed's first throw of a process once always missed, whichever level it was.
    fs::path dir = freshFolder("aims");
    std::vector<std::string> common{"--headless", "--autoplay", "--seed", "1", "--prefs"};
    auto run = [&](const std::string& name, std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.push_back((dir / (name + ".db")).string());
        args.insert(args.end(), more.begin(), more.end());
        return ratings(args, dir / (name + ".txt"));
    };
    std::vector<std::string> both = run("both", {"--levels", "2"});
    std::vector<std::string> second = run("second", {"--level", "2", "--levels", "1"});
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(both[0], "REGRETTABLE!") << "level 1 of a fresh process";
    EXPECT_NE(both[1], "REGRETTABLE!") << "level 2 after level 1";
    EXPECT_NE(second[0], "REGRETTABLE!") << "level 2 of a fresh process";
    fs::remove_all(dir);
}

// Short empty levels, so killed runs still finish some of them.
void writeShortLevels(const fs::path& assets) {
    fs::create_directories(assets / "levels");
    std::ofstream(assets / "levels" / "index.json") << R"({ "levels": ["short.json"] })";
    std::ofstream(assets / "levels" / "short.json")
        << R"({ "name": "Short", "track": { "width": 6, "points": [[0,0,0],[0,0,8],[0,0,16]] },
              "ball": { "speed": 360, "offsetSpeed": 10, "reverseRotateSpeed": 2,
                        "normAdsorbedFoodNum": 100, "adsorbedGoNum": 8 } })";
}

TEST(HeadlessAutoplay, StoreSurvivesKillsAndTheGameGoesOn) {
    fs::path dir = freshFolder("killed");
    fs::path store = dir / "store.db";
    writeShortLevels(dir);
    std::vector<std::string> args{"--headless",   "--autoplay", "--prefs",
                                  store.string(), "--assets",   dir.string()};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> moment(150, 2500); // milliseconds after the launch
    StoreState last{0, 0, true, 0};
    for (int kill = 0; kill < 20; ++kill) {
        std::vector<std::string> run = args;
        run.insert(run.end(), {"--levels", "100000", "--seed", std::to_string(kill)});
        pid_t pid = launch(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(exitCode(pid), -1) << "kill " << kill << ": the run ended before it";
        StoreState now = readStore(store);
        EXPECT_TRUE(now.clean) << "kill " << kill;
        EXPECT_GE(now.levelNum, last.levelNum) << "kill " << kill;
        EXPECT_GE(now.earned, last.earned) << "kill " << kill;
        last = now;
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path().filename();

    // After all that, it picks up where the store says and plays on.
    std::vector<std::string> run = args;
    run.insert(run.end(), {"--levels", "2", "--seed", "99"});
    ASSERT_EQ(exitCode(launch(run)), 0);
    StoreState end = readStore(store);
    EXPECT_EQ(end.levelNum, std::max(last.levelNum, 1) + 2);
    EXPECT_GT(end.earned, last.earned);
    fs::remove_all(dir);
}
