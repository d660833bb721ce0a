// The preference store: typed ints, floats and strings by key. Reads and writes work on memory at
// once; flush() commits every change since the last flush to the backend in one atomic step, and
// destruction flushes. A key holds one typed value: reading it as another type gives the caller's
// default, writing another type replaces it. Single-threaded, like the rest of the game loop.
#pragma once

#include "platform/prefs/PrefsBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    explicit Prefs(std::unique_ptr<PrefsBackend> backend);
    ~Prefs(); // flushes, so an orderly exit keeps what was written (says so when it cannot)
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The SQLite file at `path`, created if missing (its folder is not). A store of ours that is
    // damaged is moved aside and replaced by an empty one; one that cannot be written is read
    // and kept in memory; an unusable path gives an empty memory store (each reported through
    // Log::error). Anything that is not a store of ours (a folder, an empty or other file,
    // another program's database) is never touched: null, with the reason in `refusal` (logged
    // when no refusal is asked for).
    static std::unique_ptr<Prefs> openFile(const std::string& path, std::string* refusal = nullptr);
    // The file at defaultPath(), creating its folder.
    static std::unique_ptr<Prefs> openDefault(std::string* refusal = nullptr);
    static std::unique_ptr<Prefs> inMemory();
    // $XDG_DATA_HOME/scooptoss/prefs.db, else $HOME/.local/share/scooptoss/prefs.db; "" if neither.
    static std::string defaultPath();

    int32_t getInt(std::string_view key, int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value); // NaN is refused (logged), the key unchanged
    void setString(std::string_view key, std::string_view value);
    // The stored value whatever its type; null when absent.
    const PrefsValue* find(std::string_view key) const;
    void set(std::string_view key, const PrefsValue& value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Commits every write and delete since the last flush together. False (logged by the backend)
    // when none of them could be committed; they stay pending for the next flush.
    bool flush();
    // Why nothing of this run will be kept, in a few words for the player ("the disk is full");
    // "" while the store saves. Set by the factories that fall back to memory.
    const std::string& unsavedReason() const { return unsaved_; }
    void setUnsavedReason(std::string reason) { unsaved_ = std::move(reason); }

private:
    PrefsChanges changesSinceFlush() const;

    std::unique_ptr<PrefsBackend> backend_;
    PrefsMap values_;  // what reads see
    PrefsMap flushed_; // what the backend holds
    std::string unsaved_;
};

} // namespace engine
