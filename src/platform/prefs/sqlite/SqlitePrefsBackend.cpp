#include "platform/prefs/sqlite/SqlitePrefsBackend.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <limits>
#include <sqlite3.h>

namespace engine {
namespace {

// A second copy of the game flushing at the same moment holds the write lock for milliseconds.
constexpr int kBusyTimeoutMs = 200;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Only these say the file itself is bad; busy, I/O or permission errors leave it alone.
bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

class SqlitePrefsBackend final : public PrefsBackend {
public:
    SqlitePrefsBackend(std::string path, Db db, PrefsMap entries, Statement upsert,
                       Statement remove)
        : path_(std::move(path)), db_(std::move(db)), entries_(std::move(entries)),
          upsert_(std::move(upsert)), remove_(std::move(remove)) {}

    PrefsMap loadAll() override { return std::exchange(entries_, {}); }

    bool commit(const PrefsChanges& changes) override {
        bool ok = exec("BEGIN IMMEDIATE");
        for (auto it = changes.begin(); ok && it != changes.end(); ++it)
            ok = apply(it->first, it->second);
        if (ok && exec("COMMIT")) return true;
        // Reported before the rollback, which would replace SQLite's message.
        Log::error(fmt::format("prefs: could not save to {} ({}); the changes stay pending", path_,
                               sqlite3_errmsg(db_.get())));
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
    Db db_;
    PrefsMap entries_; // until loadAll takes them
    Statement upsert_, remove_;
};

// Opening, step by step: each step returns false once it has recorded why the file cannot be used.
class Opener {
public:
    explicit Opener(const std::string& path) : path_(path) {}

    SqlitePrefsOpened run() {
        // Nothing writes before the file is known to be ours: a foreign one stays as found.
        bool ok = open() && checkIntegrity() && checkSchema() && loadEntries() && checkWritable() &&
                  createTableIfNew() && useWriteAheadLog() && prepareWrites();
        if (!ok) {
            db_.reset(); // closed before anyone moves the file
            return {nullptr, damaged_, reason_};
        }
        return {std::make_unique<SqlitePrefsBackend>(path_, std::move(db_), std::move(entries_),
                                                     std::move(upsert_), std::move(remove_)),
                false,
                {}};
    }

private:
    bool open() {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
        return true;
    }

    bool checkIntegrity() {
        std::string verdict;
        if (!queryText("PRAGMA quick_check", verdict)) return false;
        return verdict == "ok" || damaged("integrity check: " + verdict);
    }

    // A brand-new (empty) database is fine; anything else must hold our table, shaped as ours.
    bool checkSchema() {
        std::string objects;
        if (!queryText("SELECT count(*) FROM sqlite_schema", objects)) return false;
        isNew_ = objects == "0";
        if (isNew_) return true;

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
        if (columns.empty()) return damaged("no prefs table: not a preference file");
        if (columns == "key, value" && keyIsPrimary) return true;
        return damaged(
            fmt::format("prefs table has columns ({}), not (key, value) keyed by key", columns));
    }

    bool checkWritable() {
        return sqlite3_db_readonly(db_.get(), "main") != 1 || unusable("the file is read-only");
    }

    bool createTableIfNew() {
        // The value column has no declared type, so SQLite keeps each value's own type.
        return !isNew_ || exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                               "WITHOUT ROWID");
    }

    bool useWriteAheadLog() {
        std::string journal;
        if (!queryText("PRAGMA journal_mode = WAL", journal)) return false;
        // WAL keeps side files next to the store; where they cannot be made, no flush commits.
        if (journal != "wal")
            return unusable("cannot write its journal beside it (journal mode " + journal + ")");
        return exec("PRAGMA synchronous = FULL");
    }

    bool loadEntries() {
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
                sqlite3_int64 v = sqlite3_column_int64(s.get(), 1);
                if (v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max())
                    return damaged(
                        fmt::format("entry \"{}\" holds {}, beyond a 32-bit int", key, v));
                entries_.emplace(std::move(key), static_cast<int32_t>(v));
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
                return damaged(fmt::format("entry \"{}\" holds neither a number nor text", key));
            }
        }
        return rc == SQLITE_DONE || fail(rc);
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
        return isDamage(rc) ? damaged(std::move(reason)) : unusable(std::move(reason));
    }
    bool damaged(std::string reason) {
        damaged_ = true;
        return unusable(std::move(reason));
    }
    bool unusable(std::string reason) {
        reason_ = std::move(reason);
        return false;
    }

    const std::string& path_;
    Db db_;
    bool isNew_ = false;
    PrefsMap entries_;
    Statement upsert_, remove_;
    bool damaged_ = false;
    std::string reason_;
};

} // namespace

SqlitePrefsOpened openSqlitePrefs(const std::string& path) {
    return Opener(path).run();
}

} // namespace engine
