// The preference store in browser storage (localStorage): every entry in one JSON text under one
// key, so a flush is one write that lands whole or not at all. A flush applies this copy's own
// changes to the text as it stands in storage, so another tab's progress under keys this copy
// never touched is kept. A text that does not read back whole is copied aside
// ("<key>.damaged-<n>", never overwritten) and reported, and the store starts from the entries
// that were sound. Storage that is full is read and the visit plays on in memory; storage that
// cannot be used at all (blocked, private mode) gives an empty store in memory; both reported.
#pragma once

#include "platform/prefs/Prefs.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A browser's key-value storage; text keys and values.
class KeyValueStorage {
public:
    enum class Access {
        Usable,
        Full,    // reads work, a write is refused (the page's quota is used up)
        Blocked, // cannot be reached at all (the browser blocks it)
    };
    virtual ~KeyValueStorage() = default;
    virtual Access access() = 0;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when the write did not happen (storage full or blocked).
    virtual bool set(const std::string& key, const std::string& value) = 0;
};

// The store on `storage` under `key`; null storage counts as blocked. A store in memory says
// why in its unsavedReason().
std::unique_ptr<Prefs> openStoragePrefs(std::unique_ptr<KeyValueStorage> storage,
                                        const std::string& key);

// The page's localStorage (web build only).
std::unique_ptr<KeyValueStorage> openLocalStorage();

} // namespace engine
