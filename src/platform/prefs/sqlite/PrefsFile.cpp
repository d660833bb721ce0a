// The native store's factories: the SQLite file at a given path or in the user's data folder,
// with a damaged store of ours moved aside, anything else refused untouched, and a store in
// memory when the file cannot be written or used.
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/sqlite/SqlitePrefsBackend.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/core.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite's side files travel with the store: a stale WAL left behind would be replayed into the
// fresh store, and beside the damaged copy it may still hold the player's last flushes.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool takenWithSideFiles(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) return true;
    for (const char* side : kSideFiles)
        if (fs::exists(path + side, ec) || ec) return true;
    return false;
}

// Renames the file and its side files to the first free "<path>.damaged-<n>" and returns that
// name; never deletes anything, since the player's data may be recoverable. Throws on failure.
std::string moveAside(const std::string& path) {
    std::string aside;
    for (int n = 1; aside.empty() || takenWithSideFiles(aside); ++n)
        aside = fmt::format("{}.damaged-{}", path, n);
    fs::rename(path, aside);
    for (const char* side : kSideFiles)
        if (fs::exists(path + side)) fs::rename(path + side, aside + side);
    return aside;
}

void reportMemoryFallback(const std::string& path, const std::string& reason) {
    Log::error(fmt::format("prefs: cannot use {} ({}); playing from an empty store in memory, "
                           "nothing of this run will be kept",
                           path, reason));
}

constexpr const char* kCannotWrite = "the save file cannot be written";

// Null, with `refusal` set, when the path names something that is not a store of ours. A store
// in memory comes with `unsaved` saying why.
std::unique_ptr<PrefsBackend> openFileBackend(const std::string& path, std::string& refusal,
                                              std::string& unsaved) {
    using Problem = SqlitePrefsOpened::Problem;
    SqlitePrefsOpened opened = openSqlitePrefs(path);
    switch (opened.problem) {
    case Problem::None:
        return std::move(opened.backend);
    case Problem::Foreign:
        refusal = fmt::format("{} is not a preference file of this game ({}); left it untouched",
                              path, opened.reason);
        return nullptr;
    case Problem::Unusable:
        unsaved = opened.notice;
        if (opened.readable) {
            Log::error(fmt::format("prefs: cannot save to {} ({}); playing on with the progress "
                                   "it holds, but nothing of this run will be kept",
                                   path, opened.reason));
            return std::make_unique<MemoryPrefsBackend>(std::move(*opened.readable));
        }
        reportMemoryFallback(path, opened.reason);
        return std::make_unique<MemoryPrefsBackend>();
    case Problem::Damaged:
        break;
    }
    std::string aside;
    try {
        aside = moveAside(path);
    } catch (const fs::filesystem_error& e) {
        reportMemoryFallback(path, fmt::format("damaged: {}; could not move it aside: {}",
                                               opened.reason, e.code().message()));
        unsaved = kCannotWrite;
        return std::make_unique<MemoryPrefsBackend>();
    }
    Log::error(fmt::format("prefs: {} is damaged ({}); moved aside to {}, starting with an empty "
                           "store",
                           path, opened.reason, aside));
    SqlitePrefsOpened fresh = openSqlitePrefs(path);
    if (fresh.backend) return std::move(fresh.backend);
    reportMemoryFallback(path, fresh.reason);
    unsaved = fresh.notice.empty() ? kCannotWrite : fresh.notice;
    return std::make_unique<MemoryPrefsBackend>();
}

} // namespace

std::unique_ptr<Prefs> Prefs::openFile(const std::string& path, std::string* refusal) {
    std::string reason, unsaved;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    std::unique_ptr<PrefsBackend> backend;
    if (!folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec))
        reason = fmt::format("cannot make the folder of {}: {}", path, ec.message());
    else
        backend = openFileBackend(path, reason, unsaved);
    if (backend) {
        auto prefs = std::make_unique<Prefs>(std::move(backend));
        prefs->setUnsavedReason(std::move(unsaved));
        return prefs;
    }
    if (refusal)
        *refusal = reason;
    else
        Log::error("prefs: " + reason);
    return nullptr;
}

std::unique_ptr<Prefs> Prefs::openDefault(std::string* refusal) {
    std::string path = defaultPath();
    std::error_code ec;
    if (!path.empty()) fs::create_directories(fs::path(path).parent_path(), ec);
    if (path.empty() || ec) {
        reportMemoryFallback(path.empty() ? "the user's data folder" : path,
                             path.empty() ? "neither XDG_DATA_HOME nor HOME is set"
                                          : "cannot create its folder: " + ec.message());
        auto prefs = inMemory();
        prefs->setUnsavedReason(kCannotWrite);
        return prefs;
    }
    return openFile(path, refusal);
}

std::string Prefs::defaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return fmt::format("{}/scooptoss/prefs.db", data);
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fmt::format("{}/.local/share/scooptoss/prefs.db", home);
    return {};
}

} // namespace engine
