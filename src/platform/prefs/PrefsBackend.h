// Where the preference store keeps its entries. A backend hands over every entry once, when the
// store opens, and later applies each flush's changes all together or not at all. Backends: the
// SQLite file (sqlite/), browser storage (web/), and memory (below).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A key holds exactly one typed value.
using PrefsValue = std::variant<int32_t, float, std::string>;
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;
// One flush: every changed key with its new value, or nullopt where the key was deleted.
using PrefsChanges = std::vector<std::pair<std::string, std::optional<PrefsValue>>>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    // Every stored entry; called once, when the store opens.
    virtual PrefsMap loadAll() = 0;
    // Applies all of the changes or none; false, with the reason logged, when none were applied.
    virtual bool commit(const PrefsChanges& changes) = 0;
};

// Lives as long as the process: tests, and the fallback when no file can be written (then
// holding what could still be read from it).
class MemoryPrefsBackend final : public PrefsBackend {
public:
    explicit MemoryPrefsBackend(PrefsMap entries = {}) : entries_(std::move(entries)) {}
    PrefsMap loadAll() override { return entries_; }
    bool commit(const PrefsChanges& changes) override {
        for (const auto& [key, value] : changes) {
            if (value)
                entries_.insert_or_assign(key, *value);
            else
                entries_.erase(key);
        }
        return true;
    }

private:
    PrefsMap entries_;
};

} // namespace engine
