// Every stored number the game reads, damaged five ways (every key at once, one way per run),
// through the real binary: one level of autoplay runs to its end, each value used is held in
// range, and each problem is said once. And --prefs naming a file that is not a store of the
// game's own: refused, untouched.
#include "platform/prefs/Prefs.h"
#include "support/RunCommand.h"
#include "support/Scratch.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// `store` is relative to `folder` when one is given.
CommandResult play(const std::string& store,
                   const std::string& args = "--headless --autoplay --levels 1",
                   const std::string& folder = "") {
    return runCommand((folder.empty() ? "" : "cd '" + folder + "' && ") +
                      std::string(SCOOPTOSS_BINARY) + " " + args + " --prefs '" + store + "'");
}

int linesNaming(const std::string& output, const std::string& key) {
    int n = 0;
    for (size_t at = 0; (at = output.find("\"" + key + "\"", at)) != std::string::npos; ++at)
        ++n;
    return n;
}

double asNumber(const engine::PrefsValue* v) {
    if (!v) return NAN;
    if (const auto* i = std::get_if<int32_t>(v)) return *i;
    if (const auto* f = std::get_if<float>(v)) return *f;
    return NAN;
}

// What one damaged value leads to after a level: the stored value lies in [lo, hi] (the built-in
// player may buy upgrades), and a line names the key when the value was not sound.
struct Outcome {
    double lo, hi;
    bool said;
};
constexpr double kAny = NAN; // switches are not written back: the value stays as stored

struct KeyCase {
    const char* key;
    // For: the text "x", -5, 0, 3e38 (a float), INT_MAX.
    std::array<Outcome, 5> outcomes;
};

const KeyCase kKeys[] = {
    {"LevelNum",
     {{{2, 2, true},
       {2, 2, true},
       {2, 2, true},
       {INT_MAX, INT_MAX, true},
       {INT_MAX, INT_MAX, false}}}},
    {"TotalMoney",
     {{{1, 5000, true},
       {1, 5000, true},
       {1, 5000, false},
       {INT_MAX - 20000.0, INT_MAX, true},
       {INT_MAX - 20000.0, INT_MAX, false}}}},
    {"InitScale",
     {{{1, 2.6f, true}, {1, 2.6f, true}, {1, 2.6f, true}, {2, 2.6f, true}, {2, 2.6f, true}}}},
    {"InitAdsorbNum",
     {{{100, 150, true},
       {0, 50, true},
       {0, 50, false},
       {10000, 10050, true},
       {10000, 10050, true}}}},
    {"InitMulIncome",
     {{{1, 1.6f, true}, {0, 0.6f, true}, {0, 0.6f, false}, {10, 10.6f, true}, {10, 10.6f, true}}}},
    {"ScaleGrade", {{{1, 6, true}, {1, 6, true}, {1, 6, true}, {6, 7, true}, {6, 7, true}}}},
    {"AdsorbNumGrade", {{{1, 6, true}, {1, 6, true}, {1, 6, true}, {6, 7, true}, {6, 7, true}}}},
    {"MulIncomeGrade", {{{1, 6, true}, {1, 6, true}, {1, 6, true}, {6, 7, true}, {6, 7, true}}}},
    {"sound",
     {{{kAny, kAny, true},
       {kAny, kAny, true},
       {kAny, kAny, false},
       {kAny, kAny, true},
       {kAny, kAny, true}}}},
    {"vibrator",
     {{{kAny, kAny, true},
       {kAny, kAny, true},
       {kAny, kAny, false},
       {kAny, kAny, true},
       {kAny, kAny, true}}}},
};

struct Damage {
    const char* name;
    engine::PrefsValue value;
};

class StoredValuesCli : public ::testing::TestWithParam<size_t> {};

const Damage kDamages[] = {
    {"text", std::string("x")}, {"negative", -5}, {"zero", 0}, {"huge", 3e38f}, {"intmax", INT_MAX},
};

} // namespace

TEST_P(StoredValuesCli, EveryKeyIsHeldInRangeAndSaidOnce) {
    const Damage& damage = kDamages[GetParam()];
    std::string store = scratchPath(std::string(damage.name) + ".db").string();
    std::filesystem::remove(store);
    {
        auto prefs = engine::Prefs::openFile(store);
        for (const KeyCase& k : kKeys)
            prefs->set(k.key, damage.value);
    }

    CommandResult r = play(store);
    ASSERT_EQ(r.code, 0) << r.output;
    auto after = engine::Prefs::openFile(store);
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.key);
        const Outcome& o = k.outcomes[GetParam()];
        EXPECT_EQ(linesNaming(r.output, k.key), o.said ? 1 : 0) << r.output;
        if (!std::isnan(o.lo)) {
            double stored = asNumber(after->find(k.key));
            EXPECT_GE(stored, o.lo) << r.output;
            EXPECT_LE(stored, o.hi) << r.output;
        }
        if (GetParam() == 0) {
            EXPECT_EQ(after->getString(std::string(k.key) + ".damaged"), "x")
                << "what could not be read is kept";
            EXPECT_FALSE(after->hasKey(std::string(k.key) + ".damaged-2")) << "and kept once";
        }
    }
    after.reset();
    std::filesystem::remove(store);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoredValuesCli, ::testing::Range<size_t>(0, std::size(kDamages)),
                         [](const auto& info) { return std::string(kDamages[info.param].name); });

namespace {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A mistyped --prefs never moves, overwrites or deletes a file the game did not make; a damaged
// store of the game's own is still set aside and the game plays on.
TEST(StoredValuesCli, PrefsNamingAStrangersFileIsRefusedUntouched) {
    namespace fs = std::filesystem;
    fs::path dir = scratchFolder("strangers");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        int code;
        const char* says;
    } cases[] = {
        {"a text file", [](auto& p) { std::ofstream(p) << "my notes\n"; }, 2,
         "is not a preference file of this game (not a SQLite database); left it untouched"},
        {"an empty file", [](auto& p) { std::ofstream{p}; }, 2, "(it is an empty file)"},
        {"a folder", [](auto& p) { fs::create_directory(p); }, 2, "(it is a folder)"},
        {"another program's database",
         [](auto& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores (name TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         2, "(a SQLite database with the tables (scores))"},
        {"our damaged store",
         [](auto& p) {
             {
                 auto prefs = engine::Prefs::openFile(p.string());
                 for (int i = 0; i < 2000; ++i)
                     prefs->setString("k" + std::to_string(i), std::string(100, 'x'));
             }
             fs::resize_file(p, 8192);
         },
         0, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path target = dir / "prefs.db";
        c.make(target);
        std::string before = fs::is_directory(target) ? "<folder>" : slurp(target);

        // Named from its folder, as a player types it: the line stays short enough to be whole.
        CommandResult r = play("prefs.db", "--headless --frames 5", dir.string());
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        if (c.code == 2) {
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
                << "nothing was made beside it";
            EXPECT_TRUE((fs::is_directory(target) ? "<folder>" : slurp(target)) == before);
        } else {
            EXPECT_TRUE(slurp(dir / "prefs.db.damaged-1") == before) << "set aside whole";
        }
    }
    fs::remove_all(dir);
}
