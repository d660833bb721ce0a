// The preference store in browser storage (localStorage): every entry in one JSON text under one
// key, so a flush is one write that lands whole or not at all. A text that does not read back
// whole is copied aside ("<key>.damaged-<n>", never overwritten) and reported, and the store
// starts from the entries that were sound. Storage that cannot be used (blocked, private mode)
// gives a store in memory for the visit, reported.
#pragma once

#include "platform/prefs/PrefsBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A browser's key-value storage; text keys and values.
class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    // False when the storage cannot be used at all (the browser blocks it).
    virtual bool usable() = 0;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when the write did not happen (storage full or blocked).
    virtual bool set(const std::string& key, const std::string& value) = 0;
};

// Null storage or unusable storage: a memory backend (reported).
std::unique_ptr<PrefsBackend> openStoragePrefs(std::unique_ptr<KeyValueStorage> storage,
                                               const std::string& key);

// The page's localStorage (web build only).
std::unique_ptr<KeyValueStorage> openLocalStorage();

} // namespace engine
