// The preference store on browser storage: what the page keeps across reloads.
#include "persistence/LogCapture.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/web/StoragePrefsBackend.h"

#include <gtest/gtest.h>
#include <map>

using namespace engine;

namespace {

// A page's storage that outlives every store opened on it, as localStorage outlives a reload.
struct Shelf {
    std::map<std::string, std::string> items;
    int writes = 0;
    KeyValueStorage::Access access = KeyValueStorage::Access::Usable;
    bool refuseWrites = false;
};

class ShelfStorage final : public KeyValueStorage {
public:
    explicit ShelfStorage(Shelf& shelf) : shelf_(shelf) {}
    Access access() override { return shelf_.access; }
    std::optional<std::string> get(const std::string& key) override {
        auto it = shelf_.items.find(key);
        return it == shelf_.items.end() ? std::nullopt : std::optional(it->second);
    }
    bool set(const std::string& key, const std::string& value) override {
        if (shelf_.refuseWrites) return false;
        ++shelf_.writes;
        shelf_.items[key] = value;
        return true;
    }

private:
    Shelf& shelf_;
};

std::unique_ptr<Prefs> open(Shelf& shelf) {
    return openStoragePrefs(std::make_unique<ShelfStorage>(shelf), "scooptoss.prefs");
}

bool said(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(StoragePrefs, ValuesKeepTheirTypeAcrossAReloadAndAFlushIsOneWrite) {
    Shelf shelf;
    {
        auto prefs = open(shelf);
        prefs->setInt("LevelNum", 2);
        prefs->setFloat("Speed", 4.1f);
        prefs->setString("Data", "{\"Money\": 80}\n\u00e9");
        prefs->setInt("Gone", 1);
        ASSERT_TRUE(prefs->flush());
        EXPECT_EQ(shelf.writes, 1);
        prefs->deleteKey("Gone");
    } // the store flushes as it goes
    EXPECT_EQ(shelf.writes, 2);
    auto again = open(shelf);
    EXPECT_EQ(again->getInt("LevelNum"), 2);
    EXPECT_EQ(again->getFloat("Speed"), 4.1f);
    EXPECT_EQ(again->getString("Data"), "{\"Money\": 80}\n\u00e9");
    EXPECT_FALSE(again->hasKey("Gone"));
    EXPECT_EQ(again->getFloat("LevelNum", -1), -1); // an int stays an int
}

// Whatever the storage holds is untrusted: a text that does not read back whole is kept aside
// (never over an earlier copy) and the store goes on with the entries that were sound.
TEST(StoragePrefs, DamagedTextIsKeptAsideAndTheSoundEntriesStay) {
    struct Case {
        std::string text;
        int32_t levelNum; // what the store reads after opening
        std::string reason;
    } cases[] = {
        {"{\"LevelNum\": {\"i\": 5", 0, "not a JSON object"},
        {"[1, 2]", 0, "not a JSON object"},
        {"{\"LevelNum\": {\"i\": 3}, \"Money\": 7}", 3, "entry \"Money\""},
        {"{\"LevelNum\": {\"i\": 3}, \"Money\": {\"i\": \"lots\"}}", 3, "entry \"Money\""},
        {"{\"LevelNum\": {\"i\": 99999999999}}", 0, "entry \"LevelNum\""},
        {"{\"LevelNum\": {\"i\": 3}, \"Speed\": {\"f\": 1, \"s\": \"x\"}}", 3, "entry \"Speed\""},
    };
    for (const auto& c : cases) {
        Shelf shelf;
        shelf.items["scooptoss.prefs.damaged-1"] = "an earlier copy";
        shelf.items["scooptoss.prefs"] = c.text;
        LogCapture log;
        auto prefs = open(shelf);
        EXPECT_EQ(prefs->getInt("LevelNum"), c.levelNum) << c.text;
        EXPECT_EQ(shelf.items["scooptoss.prefs.damaged-1"], "an earlier copy");
        EXPECT_EQ(shelf.items["scooptoss.prefs.damaged-2"], c.text);
        EXPECT_TRUE(said(log, c.reason) && said(log, "scooptoss.prefs.damaged-2")) << c.text;
        prefs->setInt("Money", 10);
        ASSERT_TRUE(prefs->flush());
        auto reopened = open(shelf);
        EXPECT_EQ(reopened->getInt("Money"), 10) << c.text;
    }
}

// Storage that cannot keep anything: a full one still gives the progress it holds (never level 1
// over stored progress), a blocked one an empty visit; both play in memory and say why.
TEST(StoragePrefs, FullOrBlockedStoragePlaysInMemoryAndSaysWhy) {
    using Access = KeyValueStorage::Access;
    struct Case {
        Access access;
        int levelNum;
        const char* reason;
    } cases[] = {{Access::Full, 5, "browser storage is full"},
                 {Access::Blocked, 0, "browser storage is blocked"},
                 {Access::Usable, 5, ""}};
    for (const auto& c : cases) {
        Shelf shelf;
        shelf.items["scooptoss.prefs"] = R"({"LevelNum":{"i":5}})";
        shelf.access = c.access;
        LogCapture log;
        auto prefs = open(shelf);
        EXPECT_EQ(prefs->getInt("LevelNum"), c.levelNum) << c.reason;
        EXPECT_EQ(prefs->unsavedReason(), c.reason);
        EXPECT_EQ(said(log, "browser storage is"), *c.reason != '\0') << c.reason;
        prefs->setInt("LevelNum", 6);
        EXPECT_TRUE(prefs->flush()) << c.reason;
        EXPECT_EQ(shelf.writes, *c.reason ? 0 : 1) << c.reason;
    }
}

// Two tabs on one storage: a save writes only what its tab changed, over what is stored now.
TEST(StoragePrefs, ASaveKeepsWhatAnotherTabStoredUnderOtherKeys) {
    Shelf shelf;
    auto first = open(shelf), second = open(shelf);
    first->setInt("LevelNum", 8);
    first->setInt("TotalMoney", 900);
    ASSERT_TRUE(first->flush());
    second->setInt("SoundSwitch", 0);
    ASSERT_TRUE(second->flush());
    auto reloaded = open(shelf);
    EXPECT_EQ(reloaded->getInt("LevelNum"), 8);
    EXPECT_EQ(reloaded->getInt("TotalMoney"), 900);
    EXPECT_EQ(reloaded->getInt("SoundSwitch", -1), 0);
}

// A full storage refuses the write: the flush says so and its changes wait for the next one.
TEST(StoragePrefs, RefusedWriteKeepsTheChangesForTheNextFlush) {
    Shelf shelf;
    auto prefs = open(shelf);
    prefs->setInt("LevelNum", 6);
    shelf.refuseWrites = true;
    {
        LogCapture log;
        EXPECT_FALSE(prefs->flush());
        EXPECT_TRUE(said(log, "refused"));
    }
    EXPECT_FALSE(shelf.items.count("scooptoss.prefs"));
    shelf.refuseWrites = false;
    EXPECT_TRUE(prefs->flush());
    EXPECT_EQ(open(shelf)->getInt("LevelNum"), 6);
}
