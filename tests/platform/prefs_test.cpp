/*
 * Tests the preference store through its public calls: typed reads in memory, what reaches the
 * backend, and files that are healthy, damaged, foreign, locked or read-only. The file tests
 * prepare something at `path`, open it with Prefs::openFile, then judge the returned store, the
 * log lines or refusal text, and the bytes left on disk. A store flushes when it is destroyed, so
 * inner braces and temporaries decide when writes land, and the next open depends on that. File
 * tests that loop over cases empty and remake the folder for each row, so no row sees another's
 * files. The log sink and the environment belong to the whole process; the helpers swap them and
 * put the old ones back when their scope ends.
 */
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::Prefs;
using engine::PrefsValue;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A path that cannot be opened gives an empty string,
// since the iterators of a failed stream are at their end from the start.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is closed and its bytes handed
// over before the function returns; embedded NULs are written too, because the string's own length
// counts.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs statements over a plain SQLite connection, going round Prefs, to build files that Prefs
// itself would not write. SQLite creates the file when there is none. An ASSERT here leaves only
// this helper, so the calling test carries on after a failure.
void sql(const fs::path& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and is null on success, so it is copied before being freed.
    // The result is asserted last, once the connection is closed, so that a failing statement does
    // not leave the file open.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Picks the setter from the type the value holds now. Since a variant holds one alternative at a
// time, at most one of the three branches runs: int32_t{7} goes to setInt and 0.5f to setFloat.
void set(Prefs& prefs, const std::string& key, const PrefsValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) prefs.setInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) prefs.setFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) prefs.setString(key, *s);
}

// The same seed gives the same bytes on every run, because the standard fixes the output of
// mt19937. Each 32-bit result is cut to its low byte.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(gen());
    return bytes;
}

// Collects every log line (errors included) while alive.
class LogCapture {
public:
    // setSink hands back the sink it replaces, which is kept for the destructor. The new sink
    // holds `this`, so the object must stay where it is, and captures that overlap must end in
    // reverse order.
    LogCapture()
        : previous_(engine::Log::setSink([this](std::string_view l) { lines.emplace_back(l); })) {}
    ~LogCapture() { engine::Log::setSink(std::move(previous_)); }
    // Joins the lines so a test can search for a phrase without knowing which line carries it.
    std::string all() const {
        std::string text;
        for (const auto& l : lines)
            text += l + "\n";
        return text;
    }
    // Declared before `previous_` on purpose of order: members are built in declaration order, and
    // building `previous_` installs the sink, which needs this vector to exist already.
    std::vector<std::string> lines;

private:
    engine::Log::Sink previous_;
};

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // A null `value` unsets the variable, while "" sets it to an empty text; the default path test
    // uses both.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty `old_` means the variable did not exist before, so it is removed again rather than
    // left as an empty text.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PrefsFile : public ::testing::Test {
protected:
    // mkdtemp writes the real name over the X's, which is why it gets the string's own buffer and
    // why `pattern` is the folder's name afterwards. No file is made at `path`, so a test's first
    // open finds nothing there unless the test puts it there.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }
    // A test may stop while the folder is read-only, and entries cannot be removed from such a
    // folder, so the owner's rights are given back first.
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

} // namespace

// Each row writes its values in order under one key, then reads the key as every type with the
// defaults -1, -1.5 and "none".
TEST(Prefs, TypedReadsGiveTheStoredValueOrTheDefault) {
    struct Case {
        const char* name;
        std::vector<PrefsValue> writes;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // The last write decides both value and type. In "int replaced by float", 7 and then 0.5 leave
    // the int read at its default -1, the float read at 0.5 and the string read at "none". The
    // floats are exact in binary, so they can be compared without a tolerance.
    const Case cases[] = {
        {"absent", {}, -1, -1.5f, "none"},
        {"int", {int32_t{42}}, 42, -1.5f, "none"},
        {"float", {2.25f}, -1, 2.25f, "none"},
        {"string", {std::string("hi")}, -1, -1.5f, "hi"},
        {"empty string", {std::string()}, -1, -1.5f, ""},
        {"int replaced by float", {int32_t{7}, 0.5f}, -1, 0.5f, "none"},
        {"float replaced by string", {0.5f, std::string("x")}, -1, -1.5f, "x"},
        {"string replaced by int", {std::string("x"), int32_t{-3}}, -3, -1.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = Prefs::inMemory();
        for (const PrefsValue& v : c.writes)
            set(*prefs, "k", v);
        // A key exists after any write, whatever its type. The empty string row depends on this:
        // its key is present and reads as "", not as "none".
        EXPECT_EQ(prefs->hasKey("k"), !c.writes.empty());
        EXPECT_EQ(prefs->getInt("k", -1), c.asInt);
        EXPECT_EQ(prefs->getFloat("k", -1.5f), c.asFloat);
        EXPECT_EQ(prefs->getString("k", "none"), c.asString);
    }
}

TEST(Prefs, NaNIsRefusedAndReported) {
    LogCapture log;
    auto prefs = Prefs::inMemory();
    // A good value goes in first, to show that the refused NaN neither replaces it nor removes the
    // key.
    prefs->setFloat("speed", 2.5f);
    prefs->setFloat("speed", std::nanf(""));
    EXPECT_EQ(prefs->getFloat("speed"), 2.5f);
    EXPECT_THAT(log.all(), HasSubstr("NaN under \"speed\""));
}

// Records what reaches the backend; refuses commits while `accept` is false.
class RecordingBackend : public engine::PrefsBackend {
public:
    // Gives the store a starting state: "old" is there to be deleted, and "kept" to be set to the
    // 2 it already holds.
    engine::PrefsMap loadAll() override { return {{"old", int32_t{1}}, {"kept", int32_t{2}}}; }
    // Records the changes before answering, so a refused commit is in the list as well and can be
    // compared with the retry.
    bool commit(const engine::PrefsChanges& changes) override {
        commits.push_back(changes);
        return accept;
    }
    std::vector<engine::PrefsChanges> commits;
    bool accept = true;
};

TEST(Prefs, FlushSendsEveryChangeInOneCommitAndKeepsThemIfRefused) {
    auto owned = std::make_unique<RecordingBackend>();
    // Taken before the pointer is moved away. The move passes on ownership but leaves the object
    // in place, so the reference holds for as long as `prefs` lives.
    RecordingBackend& backend = *owned;
    Prefs prefs(std::move(owned));

    prefs.setInt("a", 1);
    prefs.setString("b", "two");
    prefs.deleteKey("old");
    prefs.setInt("kept", 2); // the value it already has: nothing to write
    backend.accept = false;
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.getString("b"), "two"); // reads still see the refused writes

    backend.accept = true;
    EXPECT_TRUE(prefs.flush());
    EXPECT_TRUE(prefs.flush()); // nothing left: no commit
    // A nullopt stands for a deleted key. "kept" is missing because its value did not change.
    const engine::PrefsChanges expected = {{"a", PrefsValue(int32_t{1})},
                                           {"b", PrefsValue(std::string("two"))},
                                           {"old", std::nullopt}};
    // Three flushes, two commits: the refused one and the retry. The third had nothing to send.
    // This is an ASSERT because the list is indexed next.
    ASSERT_EQ(backend.commits.size(), 2u);
    EXPECT_EQ(backend.commits[0], expected);
    EXPECT_EQ(backend.commits[1], expected);
}

TEST_F(PrefsFile, FlushedValuesSurviveReopenExactly) {
    // Values at the edges of what a file must give back: both int limits, the smallest and largest
    // floats, negative zero, infinity, text beyond ASCII and an empty key. "a\0b" needs its length
    // of 3 spelled out, or the string would end at the NUL.
    const std::pair<std::string, PrefsValue> entries[] = {
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"zero", int32_t{0}},
        {"float third", 1.0f / 3.0f},
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float -0", -0.0f},
        {"float inf", std::numeric_limits<float>::infinity()},
        {"text", std::string("vanilla")},
        {"empty text", std::string()},
        {"unicode", std::string("glace \xc3\xa0 la fraise \xf0\x9f\x8d\xa6")},
        {"embedded nul", std::string("a\0b", 3)},
        {"", std::string("empty key")},
    };
    {
        auto prefs = Prefs::openFile(path);
        for (const auto& [key, value] : entries)
            set(*prefs, key, value);
        // Opened after the writes but before the flush, so it sees the file as it was and shows
        // that the writes are still only in memory.
        auto other = Prefs::openFile(path);
        EXPECT_FALSE(other->hasKey("text")) << "writes reached the file before a flush";
        ASSERT_TRUE(prefs->flush());
        auto reopened = Prefs::openFile(path); // while the writer is still open
        EXPECT_EQ(reopened->getString("text"), "vanilla");
    }
    // Capture starts once the stores above are closed. An open beside a live owner logs a line of
    // its own, while this last open must say nothing.
    LogCapture log;
    auto prefs = Prefs::openFile(path);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        if (auto* i = std::get_if<int32_t>(&value)) {
            // The default 5 is none of the stored ints, so a missing key cannot pass for a match.
            EXPECT_EQ(prefs->getInt(key, 5), *i);
        }
        if (auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(prefs->getString(key), *s);
        }
        if (auto* f = std::get_if<float>(&value)) {
            EXPECT_EQ(prefs->getFloat(key, 5.0f), *f);
            // -0.0f equals 0.0f in a comparison, so the line above would accept a lost sign; the
            // sign bit is checked on its own.
            EXPECT_EQ(std::signbit(prefs->getFloat(key)), std::signbit(*f));
            EXPECT_EQ(prefs->getInt(key, 5), 5) << "a float must not read as an int";
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(PrefsFile, DeletesAndDeleteAllReachTheFile) {
    {
        auto prefs = Prefs::openFile(path);
        prefs->setInt("LevelNum", 4);
        prefs->setInt("TotalMoney", 900);
        prefs->setString("Data", "{}");
        ASSERT_TRUE(prefs->flush());

        prefs->deleteKey("TotalMoney");
        EXPECT_FALSE(prefs->hasKey("TotalMoney"));
        EXPECT_EQ(prefs->getInt("TotalMoney", -1), -1);
        ASSERT_TRUE(prefs->flush());
        // Read through a separate store while the writer is still open, so the answer comes from
        // the file and not from the writer's memory.
        EXPECT_FALSE(Prefs::openFile(path)->hasKey("TotalMoney"));
        EXPECT_TRUE(Prefs::openFile(path)->hasKey("LevelNum"));

        // The order within one flush matters: a clear carried out after the new write would take
        // "sound" away too. "Data" is not deleted by name anywhere, so its absence after the
        // reopen is the work of this call.
        prefs->deleteAll();
        EXPECT_FALSE(prefs->hasKey("LevelNum"));
        prefs->setInt("sound", 0); // written after the delete-all, in the same flush
        ASSERT_TRUE(prefs->flush());
    }
    auto prefs = Prefs::openFile(path);
    EXPECT_FALSE(prefs->hasKey("LevelNum"));
    EXPECT_FALSE(prefs->hasKey("Data"));
    // The default -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs->getInt("sound", -1), 0);
}

TEST_F(PrefsFile, OrderlyDestructionFlushes) {
    // The store is a temporary, destroyed at the end of this statement, so its write must be in
    // the file before the next line opens it.
    Prefs::openFile(path)->setInt("LevelNum", 3);
    EXPECT_EQ(Prefs::openFile(path)->getInt("LevelNum"), 3);
}

TEST_F(PrefsFile, KilledProcessKeepsWhatItFlushedAndNothingElse) {
    // The pipe tells the parent when the child has flushed "A" and set "B", so the kill cannot
    // come too early.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto prefs = Prefs::openFile(path);
        prefs->setInt("A", 1);
        char flushed = prefs->flush() ? 'y' : 'n';
        // Set before the byte is sent: once the parent reads that byte, "B" is known to be waiting
        // in the child's memory.
        prefs->setInt("B", 2);
        if (write(pipeFds[1], &flushed, 1) != 1) _exit(1);
        pause(); // the parent kills us here, between two flushes
        _exit(0);
    }
    // With the parent's own writing end closed, a child that dies without writing makes the read
    // return 0 instead of blocking forever.
    close(pipeFds[1]);
    char flushed = 0;
    // An EXPECT, so that a failed read still goes on to kill the child and collect it.
    EXPECT_EQ(read(pipeFds[0], &flushed, 1), 1);
    close(pipeFds[0]);
    // SIGKILL cannot be caught, so no destructor runs in the child; an orderly end would have
    // flushed "B".
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child was stopped by the signal and had not already left through _exit.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(flushed, 'y');

    LogCapture log;
    auto prefs = Prefs::openFile(path);
    EXPECT_EQ(prefs->getInt("A", -1), 1);
    EXPECT_FALSE(prefs->hasKey("B"));
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(PrefsFile, KeysAndValuesAreNeverReadAsSql) {
    // Quotes, statement ends, whole statements, names that look like bound parameters, and the
    // wildcards of LIKE and GLOB. Were one pasted into a statement, it would break it, end it
    // early or match other keys.
    const std::pair<std::string, std::string> entries[] = {
        {"it's", "o'clock"},
        {"\"quoted\"", "\"value\""},
        {"a; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"SELECT * FROM prefs", "INSERT INTO prefs VALUES ('x', 1)"},
        {"?1", ":value"},
        {"%_*", "\\\n\t"},
    };
    {
        auto prefs = Prefs::openFile(path);
        for (const auto& [key, value] : entries)
            prefs->setString(key, value);
        ASSERT_TRUE(prefs->flush());
        // Every key is deleted and one is set again before the flush, so for that key the later
        // write must win. The reopened store then has to hold exactly that entry, which shows that
        // each delete hit its own key.
        for (const auto& [key, value] : entries)
            prefs->deleteKey(key);
        prefs->setString("a; DROP TABLE prefs; --", "'); DELETE FROM prefs; --");
        ASSERT_TRUE(prefs->flush()); // deletes bind their keys too
    }
    auto prefs = Prefs::openFile(path);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        bool kept = key == "a; DROP TABLE prefs; --";
        EXPECT_EQ(prefs->hasKey(key), kept);
        if (kept) {
            EXPECT_EQ(prefs->getString(key), value);
        }
    }
}

// Each row leaves a file at the store's path; opening must report it by name, move it aside
// byte for byte, and go on with an empty store that saves normally.
namespace {

// Builds a store by hand without the application id that opening through Prefs adds. A row below
// cuts this text at " WITHOUT", so that spelling must stay.
const std::string kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

// A store of ours with many pages, cut short: the table's later pages are gone.
void truncatedStore(const std::string& path) {
    {
        auto prefs = Prefs::openFile(path);
        for (int i = 0; i < 2000; ++i)
            prefs->setString("k" + std::to_string(i), std::string(100, 'x'));
    }
    // The values alone come to 2000 * 100 = 200,000 bytes and 8192 are left. The start of the file
    // survives, so it is still recognised as a store, but most of its rows are gone.
    fs::resize_file(path, 8192);
}

} // namespace

TEST_F(PrefsFile, OurDamagedStoreIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated store", truncatedStore, "malformed"},
        {"blob key",
         [&](auto& p) {
             // The cut keeps the closing bracket, which leaves an ordinary table with the same two
             // columns. x'01' is a blob, and SQLite's text affinity does not convert blobs, so the
             // key is stored as something other than text.
             sql(p, kSchema.substr(0, kSchema.find(" WITHOUT")) +
                        ";INSERT INTO prefs VALUES (x'01', 1);");
         },
         "key is not text"},
        {"our id, another table",
         [](auto& p) {
             // Opening through Prefs first marks the file with the store's id. That mark is what
             // makes this a damaged store: a database with a scores table and no id is refused and
             // left in place, as a later test shows.
             Prefs::openFile(p)->setInt("LevelNum", 4);
             sql(p, "DROP TABLE prefs; CREATE TABLE scores (name TEXT);");
         },
         "its tables are (scores), not (prefs)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(path);
        // Read before the open, since opening moves the file away. The folder is fresh, so the
        // first free name ends in 1.
        const std::string original = readFile(path);
        const std::string aside = path + ".damaged-1";
        {
            LogCapture log;
            auto prefs = Prefs::openFile(path);
            ASSERT_TRUE(prefs);
            // Exactly one line, carrying path, reason and new place together. The ASSERT also
            // protects the uses of lines[0] below.
            ASSERT_EQ(log.lines.size(), 1u) << log.all();
            EXPECT_THAT(log.lines[0], HasSubstr(path + " is damaged"));
            EXPECT_THAT(log.lines[0], HasSubstr(c.reason));
            EXPECT_THAT(log.lines[0], HasSubstr("moved aside to " + aside));
            // Compared inside EXPECT_TRUE so that a mismatch prints the short message rather than
            // two whole binary files.
            EXPECT_TRUE(readFile(aside) == original) << "the copy set aside differs";
            EXPECT_FALSE(prefs->hasKey("Data"));
            EXPECT_FALSE(prefs->hasKey("TotalMoney"));
            prefs->setInt("LevelNum", 2);
        }
        // The first capture and its store ended with the block above, which also saved the 2. The
        // replacement must now open like any healthy store, without a word.
        LogCapture log;
        EXPECT_EQ(Prefs::openFile(path)->getInt("LevelNum"), 2);
        EXPECT_TRUE(log.lines.empty()) << log.all();
    }
}

// One entry the store cannot hold as it is costs only itself: the rest of the progress is read
// and the file stays where it is.
TEST_F(PrefsFile, AnEntryItCannotHoldIsReportedAndTheRestKept) {
    struct Case {
        const char* name;
        const char* entry;  // SQL value list of the odd entry
        const char* reason; // in the one line said
        const char* key;
        const char* readAs; // text the key reads as, or null when left out
    };
    // 1099511627776 is 2 to the power 40, far above the int32_t limit of 2147483647, so it is kept
    // as the text of its digits. The blob has no such form: its key is left out, hasKey is false
    // and the read gives "(none)".
    const Case cases[] = {
        {"int beyond 32 bits", "('TotalMoney', 1099511627776)",
         "entry \"TotalMoney\" holds 1099511627776, beyond a 32-bit int; read as text",
         "TotalMoney", "1099511627776"},
        {"blob value", "('Data', x'00ff')", "entry \"Data\" holds neither a number nor text",
         "Data", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            // Closed before the odd row goes in, so "LevelNum" is already in the file and the raw
            // connection has it to itself.
            auto prefs = Prefs::openFile(path);
            prefs->setInt("LevelNum", 7);
        }
        sql(path, std::string("INSERT INTO prefs VALUES ") + c.entry + ";");
        LogCapture log;
        auto prefs = Prefs::openFile(path);
        ASSERT_TRUE(prefs);
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_THAT(log.lines[0], HasSubstr(path));
        EXPECT_THAT(log.lines[0], HasSubstr(c.reason));
        EXPECT_EQ(prefs->getInt("LevelNum"), 7);
        EXPECT_EQ(prefs->hasKey(c.key), c.readAs != nullptr);
        EXPECT_EQ(prefs->getString(c.key, "(none)"), c.readAs ? c.readAs : "(none)");
        // One bad entry does not count as damage, so no copy is set aside.
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    }
}

// A mistyped --prefs must not move a user's file away: what is not a store of ours is refused
// with one line and left exactly as it was, side files and all.
TEST_F(PrefsFile, AnythingElseIsRefusedAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    // The rows run from files that are not databases to databases that come close to a store. The
    // header row has the 16 bytes SQLite files begin with, the last of them a NUL, plus 4080
    // random ones, 4096 in all. Setting user_version makes SQLite write a real database that has
    // no tables and no id of ours.
    const Case cases[] = {
        {"a text file", [](auto& p) { writeFile(p, "my notes\n"); }, "not a SQLite database"},
        {"random bytes", [](auto& p) { writeFile(p, randomBytes(4096, 7)); },
         "not a SQLite database"},
        {"SQLite header, then garbage",
         [](auto& p) { writeFile(p, std::string("SQLite format 3\0", 16) + randomBytes(4080, 8)); },
         "database"},
        {"an empty file", [](auto& p) { writeFile(p, ""); }, "it is an empty file"},
        {"a folder", [](auto& p) { fs::create_directory(p); }, "it is a folder"},
        {"another program's database",
         [](auto& p) { sql(p, "CREATE TABLE scores (name TEXT, points INT);"); },
         "a SQLite database with the tables (scores)"},
        {"our table beside others",
         [&](auto& p) { sql(p, kSchema + "CREATE TABLE scores (name TEXT);"); },
         "the tables (prefs, scores)"},
        {"a prefs table of another shape",
         [](auto& p) { sql(p, "CREATE TABLE prefs (name TEXT, number INT, extra);"); },
         "columns (name, number, extra)"},
        {"key not the primary key",
         [](auto& p) { sql(p, "CREATE TABLE prefs (key TEXT, value);"); }, "keyed by key"},
        {"an empty SQLite database", [](auto& p) { sql(p, "PRAGMA user_version = 3;"); },
         "without tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(path);
        // Puts each path and the contents of each regular file into one text, so a changed byte, a
        // missing file or a new side file all show up as a difference.
        auto listing = [&] {
            std::string all;
            for (const auto& entry : fs::recursive_directory_iterator(dir))
                all += entry.path().string() + "=" +
                       (entry.is_regular_file() ? readFile(entry.path()) : "<dir>") + "\n";
            return all;
        };
        const std::string before = listing();
        LogCapture log;
        std::string refusal;
        // A refusal is a null store with the reason in `refusal`. As the caller receives the text,
        // nothing goes to the log, which is checked below.
        EXPECT_EQ(Prefs::openFile(path, &refusal), nullptr);
        EXPECT_THAT(refusal, HasSubstr(path + " is not a preference file of this game"));
        EXPECT_THAT(refusal, HasSubstr(c.reason));
        EXPECT_THAT(refusal, HasSubstr("left it untouched"));
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
        EXPECT_TRUE(log.lines.empty()) << log.all();
        EXPECT_TRUE(listing() == before) << "the folder changed";
    }
}

// What a first start leaves when it is killed (or the disk fills) before its one transaction
// lands is the game's own store with nothing in it: it starts afresh, and keeps what it is given.
TEST_F(PrefsFile, AFirstStartCutShortStartsAfresh) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // Each row differs from a refused one by a single sign of the game. An empty file alone is
    // refused, but not with a journal or write-ahead log beside it; a database without tables is
    // refused, but not with the id. 1399025520 is 0x53636f70 in decimal, the id the last test
    // reads back.
    const Case cases[] = {
        {"empty file beside its journal",
         [](auto& p) {
             writeFile(p, "");
             writeFile(p + "-journal", std::string(512, '\0'));
         }},
        {"empty file beside its write-ahead log",
         [](auto& p) {
             writeFile(p, "");
             writeFile(p + "-wal", "");
         }},
        {"header with our id, no table",
         [](auto& p) { sql(p, "PRAGMA application_id = 1399025520;"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make(path);
        {
            std::string refusal;
            auto prefs = Prefs::openFile(path, &refusal);
            ASSERT_NE(prefs, nullptr) << refusal;
            // An empty reason means that this store saves to its file. The reopen below proves it
            // with the value written here.
            EXPECT_EQ(prefs->unsavedReason(), "");
            prefs->setInt("LevelNum", 4);
        }
        std::string refusal;
        auto reopened = Prefs::openFile(path, &refusal);
        ASSERT_NE(reopened, nullptr) << refusal;
        EXPECT_EQ(reopened->getInt("LevelNum"), 4);
    }
}

// One copy of the game owns the store: a second opener (another process, or here another open)
// plays on what the store holds, in memory, says why, and never writes over the owner's
// progress. Once the owner is gone the store opens as usual.
TEST_F(PrefsFile, ASecondCopyReadsButNeverWritesOverTheOwner) {
    // Must stay open through the block below, because ownership of the store lasts as long as this
    // object.
    auto owner = Prefs::openFile(path);
    owner->setInt("LevelNum", 5);
    ASSERT_TRUE(owner->flush());
    {
        LogCapture log;
        auto second = Prefs::openFile(path);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->getInt("LevelNum"), 5);
        EXPECT_EQ(second->unsavedReason(), "the game is open in another window");
        EXPECT_THAT(log.all(), HasSubstr("another copy of the game has it open"));
        // The owner saves after the second copy has read the file, so the second copy's 6 competes
        // with a newer 8.
        owner->setInt("LevelNum", 8);
        ASSERT_TRUE(owner->flush());
        second->setInt("LevelNum", 6);
        second->setInt("TotalMoney", 1);
        // Succeeds because the second copy's changes go to memory. It is also destroyed before the
        // owner, so its closing flush is put to the test as well.
        EXPECT_TRUE(second->flush());
    }
    // Without this, `next` would be one more second copy and would give a reason for not saving.
    owner.reset();
    auto next = Prefs::openFile(path);
    EXPECT_EQ(next->getInt("LevelNum"), 8);
    EXPECT_FALSE(next->hasKey("TotalMoney"));
    EXPECT_EQ(next->unsavedReason(), "");
}

TEST_F(PrefsFile, AnEarlierDamagedCopyIsNeverOverwritten) {
    // Number 1 is taken by a file and number 2 only by a side file. A store moved to number 2
    // would sit beside a write-ahead log that is not its own, so the first usable number is 3.
    writeFile(path + ".damaged-1", "first");
    writeFile(path + ".damaged-2-wal", "side file of the second");
    truncatedStore(path);
    const std::string second = readFile(path);
    LogCapture log;
    Prefs::openFile(path);
    EXPECT_EQ(readFile(path + ".damaged-1"), "first");
    EXPECT_TRUE(readFile(path + ".damaged-3") == second);
    EXPECT_THAT(log.all(), HasSubstr("moved aside to " + path + ".damaged-3"));
}

// Each row gives a path no file can be kept at; the game goes on with a store in memory.
// A store in a folder that is missing is made with its folder; where the folder cannot be made
// the open is refused with the reason (the command line exits 2), never a silent memory store.
TEST_F(PrefsFile, MissingFolderIsMadeOrTheOpenRefused) {
    // Two levels are missing, so making just the last folder would not be enough.
    std::string nested = (dir / "missing" / "deeper" / "prefs.db").string();
    {
        auto prefs = Prefs::openFile(nested);
        ASSERT_NE(prefs, nullptr);
        EXPECT_EQ(prefs->unsavedReason(), "");
        prefs->setInt("LevelNum", 5);
    }
    EXPECT_EQ(Prefs::openFile(nested)->getInt("LevelNum"), 5) << "kept in the made folder";

    // A regular file stands where a folder is needed, so the folder cannot be made. The file must
    // come through unchanged.
    writeFile(dir / "file", "x");
    std::string underFile = (dir / "file" / "prefs.db").string();
    std::string refusal;
    EXPECT_EQ(Prefs::openFile(underFile, &refusal), nullptr);
    EXPECT_THAT(refusal, HasSubstr("cannot make the folder of " + underFile));
    EXPECT_EQ(readFile(dir / "file"), "x");
}

namespace {

// Runs `check` where permissions hold: in a child process as "nobody" when the tests run as root
// (root writes through them). The child's log goes to its standard error.
void withoutRoot(const std::function<bool()>& check) {
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // A test failure recorded in the child would not reach the parent, so `check` returns a bool
    // that travels back as the exit status.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // The && also keeps the check from running with root's rights if either step fails.
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 && check();
        // _exit leaves at once, without unwinding into the parent's fixture, whose TearDown would
        // delete the folder still in use.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed as nobody";
}

} // namespace

// A store that cannot be written still gives the player their progress, and says that this
// run's changes will not be kept.
TEST_F(PrefsFile, StoreThatCannotBeWrittenIsReadAndPlayedInMemory) {
    // The owner bits apply when the tests run as an ordinary user, and the bits for others when
    // the check runs as nobody. In the second row the folder is open to all and only the file is
    // closed to writing.
    struct Case {
        const char* name;
        fs::perms folder, file;
    } cases[] = {
        {"read-only folder",
         fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
             fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::others_read},
        {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::others_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            auto prefs = Prefs::openFile(path);
            prefs->setInt("LevelNum", 7);
            prefs->setString("Data", "{}");
        }
        // A write-ahead log left behind would hold part of the store outside the file whose
        // permissions and bytes are handled below.
        ASSERT_FALSE(fs::exists(path + "-wal"));
        fs::permissions(path, c.file);
        fs::permissions(dir, c.folder);
        const std::string before = readFile(path);
        std::string store = path;
        withoutRoot([store] {
            std::vector<std::string> lines;
            auto previous =
                engine::Log::setSink([&](std::string_view l) { lines.emplace_back(l); });
            auto prefs = Prefs::openFile(store);
            // The null test comes first in the chain, so a refused open makes the check fail
            // instead of crashing the child.
            bool ok = prefs && prefs->getInt("LevelNum") == 7 && prefs->getString("Data") == "{}";
            if (prefs) prefs->setInt("LevelNum", 8);
            // The flush succeeds and 8 reads back because the store now lives in memory; the
            // file's bytes are compared outside, after the check.
            ok = ok && prefs->flush() && prefs->getInt("LevelNum") == 8;
            // The sink refers to `lines`, a local, so it is taken out before this function
            // returns.
            engine::Log::setSink(std::move(previous));
            ok = ok && lines.size() == 1 &&
                 lines[0].find("cannot save to " + store) != std::string::npos &&
                 lines[0].find("playing on with the progress it holds, but nothing of this run "
                               "will be kept") != std::string::npos;
            // The parent learns only pass or fail, so the lines are printed to show what the store
            // said.
            for (const auto& l : lines)
                std::fprintf(stderr, "%s\n", l.c_str());
            return ok;
        });
        // Makes the folder writable again, so the next row can remove it.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_TRUE(readFile(path) == before) << "the file changed";
    }
}

TEST_F(PrefsFile, FlushThatCannotCommitKeepsEveryChangeForTheNext) {
    auto prefs = Prefs::openFile(path);
    prefs->setInt("LevelNum", 1);
    ASSERT_TRUE(prefs->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps other connections from writing, so the
    // flush below has to fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs->setInt("LevelNum", 2);
    prefs->setInt("TotalMoney", 50);
    {
        LogCapture log;
        EXPECT_FALSE(prefs->flush());
        EXPECT_THAT(log.all(), HasSubstr("could not save to " + path));
        EXPECT_THAT(log.all(), HasSubstr("to try again at the next save, they are lost if the "
                                         "game ends first"));
    }
    // Ends the lock, so the next flush can go through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Neither change may land alone: the file still holds the 1 from the first flush.
    EXPECT_EQ(Prefs::openFile(path)->getInt("LevelNum"), 1); // nothing of the failed flush landed

    // Nothing is set again before this retry, so the 2 and the 50 can only come from the changes
    // kept after the failure.
    ASSERT_TRUE(prefs->flush());
    auto reopened = Prefs::openFile(path);
    EXPECT_EQ(reopened->getInt("LevelNum"), 2);
    EXPECT_EQ(reopened->getInt("TotalMoney"), 50);
}

TEST(PrefsDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // Null means unset. An XDG_DATA_HOME that is empty or relative counts as unset and the path
    // falls back to HOME; with neither, the result is an empty path.
    const Case cases[] = {
        {"/data", "/home/p", "/data/scooptoss/prefs.db"},
        {nullptr, "/home/p", "/home/p/.local/share/scooptoss/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/scooptoss/prefs.db"},
        {"relative/data", "/home/p", "/home/p/.local/share/scooptoss/prefs.db"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both are made inside the loop, so the real environment is back after each row.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Prefs::defaultPath(), c.expected);
    }
}

TEST_F(PrefsFile, OpenDefaultCreatesTheDataFolder) {
    // The path is a temporary that ends with this statement. That is enough, because setenv copies
    // the value and ScopedEnv keeps only the name.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    // Destroyed at the end of the statement, so the folder and the file must exist by the next
    // line.
    Prefs::openDefault()->setInt("LevelNum", 8);
    EXPECT_TRUE(fs::exists(dir / "share" / "scooptoss" / "prefs.db"));
    EXPECT_EQ(Prefs::openDefault()->getInt("LevelNum"), 8);
}

// A store made before stores carried the game's id is known by its table and gets the id, so it
// is still known as ours should its table ever be damaged.
TEST_F(PrefsFile, AnOlderStoreIsReadAndMarkedAsOurs) {
    // Written by hand with the store's table but no application id, so it can be recognised only
    // by the shape of that table.
    sql(path, kSchema + "INSERT INTO prefs VALUES ('LevelNum', 6);");
    {
        LogCapture log;
        auto prefs = Prefs::openFile(path);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->getInt("LevelNum"), 6);
        // Marking the file is done silently, as an older store is no fault to report.
        EXPECT_TRUE(log.lines.empty()) << log.all();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Read over a plain connection after the store has closed, so the id comes from the file
    // itself.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0x53636f70);
    // The statement is finalized first, because sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
}
