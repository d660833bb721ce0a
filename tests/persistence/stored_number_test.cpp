// Stored numbers are read within their range: the nearest sound value, one line per key.
#include "LogCapture.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"

#include <climits>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

class StoredNumbers : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Use(store.get()); }
    // Detaches the store before the fixture is destroyed, so that `PlayerPrefs` is not left
    // pointing at freed memory.
    void TearDown() override { PlayerPrefs::Use(nullptr); }
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
};

} // namespace

TEST_F(StoredNumbers, IntsAreHeldInRangeAndEachProblemSaysOneLine) {
    struct Case {
        const char* what;
        engine::PrefsValue stored;
        // A number out of range goes to the nearer bound, so 0 becomes 1 and not the fallback 3.
        // The fallback is for text that holds no number at all. A fraction is rounded, 7.6 to 8,
        // not cut off.
        int expected;
        const char* said; // "" when nothing is said
    } cases[] = {
        {"in range", 7, 7, ""},
        {"a whole float", 7.0f, 7, ""},
        {"a float between", 7.6f, 8, "not a whole number; using 8"},
        {"text of a number", std::string("7"), 7, "holds the text \"7\" instead of a number"},
        {"zero", 0, 1, "holds 0, outside 1 .. 2147483647; using 1"},
        {"negative", -5, 1, "outside"},
        {"INT_MAX", INT_MAX, INT_MAX, ""},
        {"a huge float", 3e38f, INT_MAX, "outside"},
        {"minus infinity", -INFINITY, 1, "outside"},
        {"text of no number", std::string("seven"), 3, "not a number; moved it to"},
        {"empty text", std::string(""), 3, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same key, so the store is emptied first. That also removes the side
        // copy which an unreadable text leaves behind.
        store->deleteAll();
        store->set("LevelNum", c.stored);
        // The store is attached again for each case, because each one expects its own log line
        // although the key was already reported in an earlier case.
        PlayerPrefs::Use(store.get());
        LogCapture log;
        EXPECT_EQ(readStored(Stored::LevelNum, 3), c.expected);
        EXPECT_EQ(readStored(Stored::LevelNum, 3), c.expected) << "a second read agrees";
        if (*c.said == '\0') {
            // The streamed message is evaluated only when the check fails, so `front()` is not
            // called on an empty list.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        } else {
            // An assertion, because the two checks after it index the first line.
            ASSERT_EQ(log.lines.size(), 1u) << "said once, not at every read";
            EXPECT_THAT(log.lines[0], HasSubstr("\"LevelNum\""));
            EXPECT_THAT(log.lines[0], HasSubstr(c.said));
        }
    }
}

TEST_F(StoredNumbers, SwitchesAndFloatsUseTheNearestSoundValue) {
    // The switches are converted to float so that they can share one table and one expected column
    // with the float settings.
    auto sound = [] { return float(readStored(Stored::Sound, 1)); };
    auto vibrator = [] { return float(readStored(Stored::Vibrator, 1)); };
    auto scale = [] { return readStored(Stored::InitScale, 1); };
    auto income = [] { return readStored(Stored::InitMulIncome, 1); };
    // The limits follow from the results: the sound switch is held in 0 .. 1, the scale in 1 .. 2,
    // and the income factor ends at 10. The -1 for sound must give 0, which shows that the bound
    // is used and not the fallback 1. Infinity is held like any other number that is too large.
    struct Case {
        const char* key;
        engine::PrefsValue stored;
        std::function<float()> read;
        float expected;
    } cases[] = {
        {"sound", 2, sound, 1},
        {"sound", 5, sound, 1},
        {"sound", -1, sound, 0},
        {"vibrator", 0, vibrator, 0},
        {"InitScale", 3e38f, scale, 2},
        {"InitScale", -1.0f, scale, 1},
        {"InitScale", 1.2f, scale, 1.2f},
        {"InitScale", 1, scale, 1},
        {"InitMulIncome", 1e30f, income, 10},
        {"InitMulIncome", INFINITY, income, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store->deleteAll();
        store->set(c.key, c.stored);
        PlayerPrefs::Use(store.get());
        LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // The table mixes sound and unsound values, so a line is allowed but not required; what
        // matters is that a single read does not say two.
        EXPECT_LE(log.lines.size(), 1u);
    }
}

// What cannot be read is never lost: it is kept aside, and a second one beside the first.
TEST_F(StoredNumbers, UnreadableValuesAreKeptAsideWithoutOverwritingEarlierOnes) {
    // With the first side name already taken, the new value has to move on to the name ending in
    // -2.
    store->setString("TotalMoney.damaged", "first");
    store->setString("TotalMoney", "lots");
    PlayerPrefs::Use(store.get());
    LogCapture log;
    EXPECT_EQ(readStored(Stored::TotalMoney, 0), 0);
    // The first read removed the key, so this one finds nothing stored and gives the fallback
    // again without another log line.
    EXPECT_EQ(readStored(Stored::TotalMoney, 0), 0) << "read every frame, moved once";
    EXPECT_FALSE(store->hasKey("TotalMoney"));
    // A third side name would mean that the second read had moved something again.
    EXPECT_FALSE(store->hasKey("TotalMoney.damaged-3"));
    EXPECT_EQ(store->getString("TotalMoney.damaged"), "first");
    EXPECT_EQ(store->getString("TotalMoney.damaged-2"), "lots");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr("moved it to \"TotalMoney.damaged-2\""));
}

TEST(Saturating, HoldsAtTheIntRange) {
    // The true sum is 115 past the top of the range, where plain int addition would be undefined
    // behaviour.
    EXPECT_EQ(saturatingAdd(INT_MAX - 5, 120), INT_MAX);
    EXPECT_EQ(saturatingAdd(INT_MIN + 5, -120), INT_MIN);
    EXPECT_EQ(saturatingAdd(500, 120), 620);
    EXPECT_EQ(saturatingMul(400, INT_MAX), INT_MAX);
    // With a negative product the result is held at the bottom of the range, so the sign has to be
    // judged before clamping.
    EXPECT_EQ(saturatingMul(-400, INT_MAX), INT_MIN);
    EXPECT_EQ(saturatingMul(400, 6), 2400);
    EXPECT_EQ(saturatingInt(1e30f), INT_MAX);
    EXPECT_EQ(saturatingInt(-1e30f), INT_MIN);
    // NaN compares false with both bounds, so clamping alone would let it through to an undefined
    // conversion; it needs a result of its own.
    EXPECT_EQ(saturatingInt(NAN), 0);
    // The largest float below 2^31, where floats are 128 apart. It still fits an int and must come
    // through unchanged, while INT_MAX itself rounds up to 2^31 as a float.
    EXPECT_EQ(saturatingInt(2147483520.0f), 2147483520);
    // The fraction is cut towards zero, unlike the rounding that stored values get above.
    EXPECT_EQ(saturatingInt(-7.9f), -7);
}
