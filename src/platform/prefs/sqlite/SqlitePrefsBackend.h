// The preference file natively: one SQLite table of (key, value) where the value's SQLite type
// (integer, real, text) is the entry's type. WAL journal with synchronous=FULL, so a flush that
// returned survives a crash or a power cut, and a half-done one leaves the file as it was.
#pragma once

#include "platform/prefs/PrefsBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

struct SqlitePrefsOpened {
    enum class Problem {
        None,
        Unusable, // cannot serve as the store now (a missing folder, a lock, no write access)
        Damaged,  // our store, but damaged: set it aside, never reuse it
        Foreign,  // not a store of ours: never touch it
    };
    std::unique_ptr<PrefsBackend> backend; // null when the file cannot serve as the store
    Problem problem = Problem::None;
    std::string reason;               // why backend is null, for the player's log
    std::optional<PrefsMap> readable; // Unusable: the entries, where they could be read
    std::string notice;               // Unusable: why nothing will be kept, for the player
};

// Opens or creates the store at `path`; never writes to a file before it is known to be ours.
SqlitePrefsOpened openSqlitePrefs(const std::string& path);

} // namespace engine
