#include "platform/prefs/sqlite/SqlitePrefsBackend.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// A second copy of the game flushing at the same moment holds the write lock for milliseconds.
constexpr int kBusyTimeoutMs = 200;
// Marks a file as this game's store in the SQLite header ("Scop"); older stores carry 0 and are
// known by their table alone.
constexpr uint32_t kApplicationId = 0x53636f70;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// An advisory lock on the store for as long as this copy of the game owns it: a second copy
// (another process on the same file) reads it but never writes over the first one's progress.
// flock is apart from SQLite's own fcntl locks; it is released only after the database is
// closed, since closing any descriptor of the file drops the process's fcntl locks.
class OwnerLock {
public:
    OwnerLock() = default;
    explicit OwnerLock(int fd) : fd_(fd) {}
    OwnerLock(OwnerLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnerLock& operator=(OwnerLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~OwnerLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // False with errno set when another process holds it, or the file cannot be opened.
    static bool take(const std::string& path, OwnerLock& out) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        OwnerLock lock(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
        out = std::move(lock);
        return true;
    }

private:
    int fd_ = -1;
};

// Makes what was written to `path` durable: its data, and its entry in the folder.
void syncToDisk(const std::string& path) {
    for (const std::string& name : {path, std::filesystem::path(path).parent_path().string()}) {
        int fd = ::open(name.empty() ? "." : name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
}

// A new store is made whole under a side name of the game's own and only then linked in at
// `path`: a kill during a first start leaves no store, or a whole one, never an empty file
// that could be anyone's. link() never replaces a file another process put there meanwhile.
bool madeWhole(const std::string& path) {
    std::string side = path + "-new";
    for (const std::string& stale : {side, side + "-journal"})
        ::unlink(stale.c_str()); // a killed first start's, never the player's
    sqlite3* raw = nullptr;
    bool made = sqlite3_open_v2(side.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) == SQLITE_OK;
    Db db(raw);
    // The value column has no declared type, so SQLite keeps each value's own type.
    made = made && sqlite3_exec(db.get(),
                                fmt::format("PRAGMA synchronous = OFF; BEGIN; CREATE TABLE prefs "
                                            "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                                            "WITHOUT ROWID; PRAGMA application_id = {}; COMMIT",
                                            kApplicationId)
                                    .c_str(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    db.reset();
    if (made) syncToDisk(side);
    made = made && ::link(side.c_str(), path.c_str()) == 0;
    ::unlink(side.c_str());
    if (made) syncToDisk(path);
    return made;
}

// Only these say the file itself is bad; busy, I/O or permission errors leave it alone.
bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

class SqlitePrefsBackend final : public PrefsBackend {
public:
    SqlitePrefsBackend(std::string path, OwnerLock lock, Db db, PrefsMap entries, Statement upsert,
                       Statement remove)
        : path_(std::move(path)), lock_(std::move(lock)), db_(std::move(db)),
          entries_(std::move(entries)), upsert_(std::move(upsert)), remove_(std::move(remove)) {}

    PrefsMap loadAll() override { return std::exchange(entries_, {}); }

    bool commit(const PrefsChanges& changes) override {
        bool ok = exec("BEGIN IMMEDIATE");
        for (auto it = changes.begin(); ok && it != changes.end(); ++it)
            ok = apply(it->first, it->second);
        if (ok && exec("COMMIT")) return true;
        // Reported before the rollback, which would replace SQLite's message.
        Log::error(fmt::format("prefs: could not save to {} ({}); keeping the changes in memory "
                               "to try again at the next save, they are lost if the game ends "
                               "first",
                               path_, sqlite3_errmsg(db_.get())));
        exec("ROLLBACK");
        return false;
    }

private:
    bool apply(const std::string& key, const std::optional<PrefsValue>& value) {
        sqlite3_stmt* s = value ? upsert_.get() : remove_.get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            if (const auto* i = std::get_if<int32_t>(&*value))
                sqlite3_bind_int(s, 2, *i);
            else if (const auto* f = std::get_if<float>(&*value))
                sqlite3_bind_double(s, 2, *f);
            else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_text64(s, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s); // the bound strings belong to the caller
        return done;
    }

    // Only for fixed SQL: keys and values are always bound as parameters.
    bool exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    std::string path_;
    OwnerLock lock_; // declared before the database: released after it is closed
    Db db_;
    PrefsMap entries_; // until loadAll takes them
    Statement upsert_, remove_;
};

// Opening, step by step: each step returns false once it has recorded why the file cannot be used.
class Opener {
public:
    explicit Opener(const std::string& path) : path_(path) {}

    SqlitePrefsOpened run() {
        // Nothing writes before the file is known to be ours: anything else stays as found.
        bool ok = inspectPath() && open() && recognise() && checkIntegrity() && loadEntries() &&
                  checkWritable() && (isNew_ || takeOwnership()) && createTableIfNew() &&
                  markAsOurs() && useWriteAheadLog() && prepareWrites() &&
                  (!isNew_ || takeOwnership()); // a new file can be locked once it exists
        if (!ok) {
            upsert_.reset();
            remove_.reset();
            db_.reset(); // closed before anyone moves the file, and before the lock goes
            if (problem_ == Problem::Unusable && !read_ && !isNew_) readWithoutWriting();
            SqlitePrefsOpened failed{nullptr, problem_, reason_, std::nullopt, notice_};
            if (problem_ == Problem::Unusable && read_) failed.readable = std::move(entries_);
            return failed;
        }
        return {std::make_unique<SqlitePrefsBackend>(path_, std::move(lock_), std::move(db_),
                                                     std::move(entries_), std::move(upsert_),
                                                     std::move(remove_)),
                Problem::None,
                {},
                std::nullopt,
                {}};
    }

private:
    using Problem = SqlitePrefsOpened::Problem;

    // A folder or an empty file is not a store of ours; only a missing file is a new store.
    bool inspectPath() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::file_status status = fs::status(path_, ec);
        if (!fs::exists(status)) {
            madeWhole(path_);
            status = fs::status(path_, ec); // made, or put there by another copy meanwhile
        }
        if (!fs::exists(status)) {
            isNew_ = true; // made in place, where a side file cannot be linked in
            return true;
        }
        if (fs::is_directory(status)) return foreign("it is a folder");
        if (!fs::is_regular_file(status)) return foreign("it is not a regular file");
        if (fs::file_size(path_, ec) == 0 && !ec) return emptyFile();
        return readHeader();
    }

    // A first start killed (or out of disk) before its one transaction landed leaves an empty
    // file beside SQLite's journal: our own, with nothing in it yet, so it starts afresh. An
    // empty file alone could be anyone's.
    bool emptyFile() {
        std::error_code ec;
        for (const char* side : {"-journal", "-wal"})
            if (std::filesystem::exists(path_ + side, ec)) {
                Log::error(fmt::format("prefs: {} was left empty by an interrupted first start; "
                                       "starting afresh",
                                       path_));
                isNew_ = true;
                return true;
            }
        return foreign("it is an empty file");
    }

    // The header's first 100 bytes: SQLite's magic text, and the application id at 68, big-endian.
    bool readHeader() {
        std::ifstream in(path_, std::ios::binary);
        char header[100] = {};
        if (!in.read(header, sizeof header) ||
            std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16))
            return in || in.eof() ? foreign("not a SQLite database")
                                  : unusable("cannot read its header");
        for (int i = 68; i < 72; ++i)
            appId_ = (appId_ << 8) | static_cast<unsigned char>(header[i]);
        return true;
    }

    bool open(int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, const std::string& uri = {}) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(uri.empty() ? path_.c_str() : uri.c_str(), &raw, flags, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        return true;
    }

    // Ours: the header carries our id, or the only table is the prefs table shaped as ours. A
    // file whose header or schema cannot be read is ours only by the id.
    bool recognise() {
        if (isNew_) return true;
        bool byId = appId_ == kApplicationId;
        std::string tables;
        if (!queryText("SELECT group_concat(name, ', ') FROM sqlite_schema WHERE type = 'table'",
                       tables))
            return byId ? false : notOurs("a damaged SQLite database");
        // Our id and no table yet: a first start that never finished; made afresh.
        if (byId && tables.empty()) return isNew_ = true;
        if (tables != "prefs")
            return byId ? damaged(fmt::format("its tables are ({}), not (prefs)", tables))
                        : foreign(
                              tables.empty()
                                  ? "a SQLite database without tables"
                                  : fmt::format("a SQLite database with the tables ({})", tables));
        std::string shape;
        if (!tableShape(shape)) return false;
        if (shape.empty()) return true;
        return byId ? damaged(shape) : foreign(shape);
    }

    // "" when the prefs table is (key, value) keyed by key; else what it is.
    bool tableShape(std::string& problem) {
        Statement info = prepare("SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
        if (!info) return false;
        std::string columns;
        bool keyIsPrimary = false;
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            std::string name = text(info.get(), 0);
            if (name == "key") keyIsPrimary = sqlite3_column_int(info.get(), 1) == 1;
            columns += (columns.empty() ? "" : ", ") + name;
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (columns != "key, value" || !keyIsPrimary)
            problem =
                fmt::format("prefs table has columns ({}), not (key, value) keyed by key", columns);
        return true;
    }

    // A store that cannot be opened for writing (in a read-only folder SQLite cannot make the
    // journal's side files) may still be read as it lies on disk, so the player keeps their
    // progress. Not when a journal with flushes in it is beside it: they would be missed (an
    // empty one, as SQLite leaves it on a full disk, holds nothing).
    void readWithoutWriting() {
        std::error_code ec;
        std::string wal = path_ + "-wal";
        if (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) != 0) return;
        if (ec) return;
        std::string uri = "file:";
        for (char c : path_)
            uri += c == '?' || c == '#' || c == '%' ? fmt::format("%{:02X}", c) : std::string(1, c);
        std::string reason = reason_, notice = notice_;
        read_ = open(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, uri + "?immutable=1") && recognise() &&
                checkIntegrity() && loadEntries();
        db_.reset();
        if (problem_ == Problem::Foreign) return;
        problem_ = Problem::Unusable; // a damaged file is set aside only by the writable open
        reason_ = std::move(reason);
        notice_ = std::move(notice);
        if (!read_) entries_.clear();
    }

    bool checkIntegrity() {
        std::string verdict;
        if (!queryText("PRAGMA quick_check", verdict)) return false;
        if (verdict == "ok") return true;
        std::replace(verdict.begin(), verdict.end(), '\n', ';'); // one line for the log
        return damaged("integrity check: " + verdict);
    }

    bool checkWritable() {
        return sqlite3_db_readonly(db_.get(), "main") != 1 ||
               unusable("the file is read-only", "the save file is read-only");
    }

    bool createTableIfNew() {
        // The value column has no declared type, so SQLite keeps each value's own type. One
        // transaction, so the file never holds a header without the table, and without a sync
        // of its own: an empty store lost to a power cut loses nothing, and syncToDisk makes
        // it durable once it is whole.
        return !isNew_ ||
               exec(fmt::format("PRAGMA synchronous = OFF; BEGIN; CREATE TABLE prefs (key TEXT "
                                "PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; PRAGMA "
                                "application_id = {}; COMMIT",
                                kApplicationId)
                        .c_str());
    }

    // An older store of ours gets the id too. Only a help for later recognition: a write lock
    // held by another copy of the game must not cost this run its store, so failing is fine.
    bool markAsOurs() {
        if (!isNew_ && appId_ != kApplicationId)
            sqlite3_exec(db_.get(),
                         fmt::format("PRAGMA application_id = {}", kApplicationId).c_str(), nullptr,
                         nullptr, nullptr);
        return true;
    }

    bool useWriteAheadLog() {
        std::string journal;
        if (!queryText("PRAGMA journal_mode = WAL", journal)) return false;
        // WAL keeps side files next to the store; where they cannot be made, no flush commits.
        if (journal != "wal")
            return unusable("cannot write its journal beside it (journal mode " + journal + ")");
        if (!exec("PRAGMA synchronous = FULL")) return false;
        if (isNew_) syncToDisk(path_);
        return true;
    }

    bool takeOwnership() {
        if (OwnerLock::take(path_, lock_)) return true;
        if (errno == EWOULDBLOCK)
            return unusable("another copy of the game has it open; that one keeps the progress",
                            "the game is open in another window");
        return unusable(std::string("cannot lock it: ") + std::strerror(errno));
    }

    bool loadEntries() {
        read_ = isNew_;
        if (isNew_) return true;
        Statement s = prepare("SELECT key, value FROM prefs");
        if (!s) return false;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT)
                return damaged("an entry's key is not text");
            std::string key = text(s.get(), 0);
            switch (sqlite3_column_type(s.get(), 1)) {
            case SQLITE_INTEGER: {
                // One odd entry must not cost the rest of the progress: a number too large
                // for an int reaches the game as text, whose checked reads report it.
                sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
                if (v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max()) {
                    entries_.emplace(std::move(key), static_cast<int32_t>(v));
                    break;
                }
                Log::error(fmt::format("prefs: {}: entry \"{}\" holds {}, beyond a 32-bit int; "
                                       "read as text",
                                       path_, key, v));
                entries_.emplace(std::move(key), std::to_string(v));
                break;
            }
            case SQLITE_FLOAT:
                entries_.emplace(std::move(key),
                                 static_cast<float>(sqlite3_column_double(s.get(), 1)));
                break;
            case SQLITE_TEXT:
                entries_.emplace(std::move(key), text(s.get(), 1));
                break;
            default:
                Log::error(fmt::format("prefs: {}: entry \"{}\" holds neither a number nor "
                                       "text; left out, and kept in the file until the game "
                                       "stores that key",
                                       path_, key));
            }
        }
        read_ = rc == SQLITE_DONE;
        return read_ || fail(rc);
    }

    bool prepareWrites() {
        upsert_ = prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        remove_ = prepare("DELETE FROM prefs WHERE key = ?1");
        return upsert_ && remove_;
    }

    // The first column of a one-row query, as text.
    bool queryText(const char* sql, std::string& out) {
        Statement s = prepare(sql);
        if (!s) return false;
        int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return fail(rc);
        out = text(s.get(), 0);
        return true;
    }

    Statement prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) fail(rc);
        return Statement(s);
    }

    // Only for fixed SQL: keys and values are always bound as parameters.
    bool exec(const char* sql) {
        int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    static std::string text(sqlite3_stmt* s, int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
        return std::string(bytes ? bytes : "", sqlite3_column_bytes(s, column));
    }

    bool fail(int rc) {
        std::string reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
        if (isDamage(rc)) return damaged(std::move(reason));
        return (rc & 0xff) == SQLITE_FULL ? unusable(std::move(reason), "the disk is full")
                                          : unusable(std::move(reason));
    }
    bool damaged(std::string reason) {
        problem_ = Problem::Damaged;
        reason_ = std::move(reason);
        return false;
    }
    bool foreign(std::string reason) {
        problem_ = Problem::Foreign;
        reason_ = std::move(reason);
        return false;
    }
    // A query that failed before the file was known to be ours: unreadable as SQLite is
    // foreign, a lock or an I/O error leaves the verdict open.
    bool notOurs(const std::string& what) {
        return problem_ == Problem::Damaged ? foreign(what + ": " + reason_) : false;
    }
    bool unusable(std::string reason, const char* notice = "the save file cannot be written") {
        problem_ = Problem::Unusable;
        reason_ = std::move(reason);
        notice_ = notice;
        return false;
    }

    const std::string& path_;
    OwnerLock lock_;
    Db db_;
    bool isNew_ = false;
    uint32_t appId_ = 0;
    bool read_ = false; // entries_ holds every stored entry
    PrefsMap entries_;
    Statement upsert_, remove_;
    Problem problem_ = Problem::None;
    std::string reason_, notice_;
};

} // namespace

SqlitePrefsOpened openSqlitePrefs(const std::string& path) {
    return Opener(path).run();
}

} // namespace engine
