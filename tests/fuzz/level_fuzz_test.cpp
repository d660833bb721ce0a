// Mutated level files through the loader (and some of the accepted ones through a short game):
// never a crash, a hang or a level the game cannot use; every problem one short line.
#include "content/GameScene.h"
#include "content/LevelFile.h"
#include "fuzz/Mutator.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "support/Scratch.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped levels and the regression corpus (inputs that once brought the game down).
std::vector<std::string> seeds() {
    std::vector<std::string> out;
    for (const fs::path& folder :
         {fs::path(SCOOPTOSS_ASSETS) / "levels", fs::path(SCOOPTOSS_TEST_DATA) / "level-corpus"})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json" && entry.path().filename() != "index.json")
                out.push_back(slurp(entry.path()));
    return out;
}

// What the game relies on in a level the loader accepted.
void expectUsable(const LevelData& level) {
    ASSERT_GE(level.trackPoints.size(), 2u);
    ASSERT_LE(level.trackPoints.size(), LevelLimits::kTrackPoints);
    float length = 0;
    for (size_t i = 0; i < level.trackPoints.size(); ++i) {
        const glm::vec3& p = level.trackPoints[i];
        for (float c : {p.x, p.y, p.z})
            ASSERT_LE(std::abs(c), LevelLimits::kCoordinate);
        if (i) length += glm::distance(p, level.trackPoints[i - 1]);
    }
    ASSERT_LE(length, LevelLimits::kTrackLength);
    ASSERT_LE(level.items.size(), LevelLimits::kItems);
    int foods = 0;
    for (const LevelItem& item : level.items) {
        ASSERT_TRUE(std::isfinite(item.d) && std::isfinite(item.x));
        ASSERT_GE(item.d, 0);
        ASSERT_LE(item.d, length * 1.001f);
        if (item.type == LevelItem::Type::FoodGrid) foods += item.rows * item.columns;
        if (item.type == LevelItem::Type::Food) ++foods;
    }
    ASSERT_LE(foods, LevelLimits::kFoods);
}

struct Parsed {
    std::optional<LevelData> level;
    std::chrono::duration<double> took;
};

Parsed parse(const std::string& text) {
    std::vector<std::string> errors;
    auto started = std::chrono::steady_clock::now();
    Parsed out{parseLevel(text, "fuzz.json", errors), {}};
    out.took = std::chrono::steady_clock::now() - started;
    for (const std::string& e : errors) {
        EXPECT_EQ(e.rfind("fuzz.json: ", 0), 0u) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        EXPECT_LE(e.size(), 300u) << e.substr(0, 300);
    }
    return out;
}

std::string crashFile(const char* name) {
    return scratchPath(name).string();
}

} // namespace

TEST(LevelFuzz, MutatedFilesAreReadOrRefusedInBoundedTime) {
    double slowest = 0;
    FuzzCount count = fuzz(seeds(), 16, 3, crashFile("level-fuzz.json"), [&](const std::string& t) {
        Parsed p = parse(t);
        slowest = std::max(slowest, p.took.count());
        if (p.level) expectUsable(*p.level);
        return p.level.has_value();
    });
    EXPECT_LT(slowest, 2.0) << "seconds for one file";
    EXPECT_GT(count.tried, count.accepted);
    RecordProperty("tried", std::to_string(count.tried));
    RecordProperty("accepted", std::to_string(count.accepted));
    std::printf("level fuzz: %zu files tried, %zu accepted, slowest %.3f s\n", count.tried,
                count.accepted, slowest);
}

// A level the loader accepts must also be one the game can build and run.
TEST(LevelFuzz, AcceptedMutantsPlayWithoutFault) {
    auto store = engine::Prefs::inMemory();
    PlayerPrefs::Use(store.get());
    size_t played = 0;
    fuzz(seeds(), 61, 3, crashFile("level-play.json"), [&](const std::string& t) {
        Parsed p = parse(t);
        if (!p.level) return false;
        engine::World world;
        buildGameScene(world, GameSetup{{*p.level}});
        for (int frame = 0; frame < 30; ++frame)
            world.step(1.0f / 60);
        ++played;
        return true;
    });
    PlayerPrefs::Use(nullptr);
    EXPECT_GT(played, 0u);
    std::printf("level fuzz: %zu accepted levels played\n", played);
}

// Each input that once crashed the game is refused by the loader, naming the track.
TEST(LevelFuzz, RegressionCorpusIsRefusedByTheTrack) {
    size_t files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(SCOOPTOSS_TEST_DATA) / "level-corpus")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevel(slurp(entry.path()), "corpus.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("corpus.json: track.points", 0), 0u) << errors[0];
        ++files;
    }
    EXPECT_GE(files, 7u);
}
