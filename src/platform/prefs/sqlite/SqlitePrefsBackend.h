// The preference file natively: one SQLite table of (key, value) where the value's SQLite type
// (integer, real, text) is the entry's type. WAL journal with synchronous=FULL, so a flush that
// returned survives a crash or a power cut, and a half-done one leaves the file as it was.
#pragma once

#include "platform/prefs/PrefsBackend.h"

#include <memory>
#include <string>

namespace engine {

struct SqlitePrefsOpened {
    std::unique_ptr<PrefsBackend> backend; // null when the file cannot serve as the store
    bool damaged = false;                  // not a preference file: set it aside, never reuse it
    std::string reason;                    // why backend is null, for the player's log
};

// Opens or creates the store at `path`; leaves a damaged or foreign file untouched.
SqlitePrefsOpened openSqlitePrefs(const std::string& path);

} // namespace engine
