#include "platform/prefs/web/StoragePrefsBackend.h"

#include "platform/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// An entry is {"i": int}, {"f": float} or {"s": text}: the type survives the round trip.
json entryJson(const PrefsValue& value) {
    // The double braces make an object with one member; single braces would make the array ["i",
    // 5].
    if (auto* i = std::get_if<int32_t>(&value)) return {{"i", *i}};
    if (auto* f = std::get_if<float>(&value)) return {{"f", *f}};
    return {{"s", std::get<std::string>(value)}};
}

std::optional<PrefsValue> entryValue(const json& entry) {
    // Only begin() is read below, so a second member would go unnoticed: {"i": 5, "f": 1} is
    // turned down here.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& type = entry.begin().key();
    const json& v = entry.begin().value();
    if (type == "i" && v.is_number_integer()) {
        // Read as 64 bits so the range is checked before narrowing: 3000000000 falls through to
        // nullopt instead of wrapping to a negative int.
        auto n = v.get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) return PrefsValue(static_cast<int32_t>(n));
    } else if (type == "f" && v.is_number()) {
        auto x = v.get<double>();
        if (std::isfinite(x)) return PrefsValue(static_cast<float>(x));
    } else if (type == "s" && v.is_string()) {
        return PrefsValue(v.get<std::string>());
    }
    return std::nullopt;
}

std::string textOf(const PrefsMap& entries) {
    // Starts as an object so that an empty map is written as "{}"; a default json would be written
    // as null, which loadAll reports as damaged.
    json all = json::object();
    for (const auto& [key, value] : entries)
        all[key] = entryJson(value);
    // Invalid UTF-8 in a text value is replaced, never a reason to lose the whole flush.
    return all.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The entries of a stored text; nullopt when it is no JSON object, `problem` naming the first
// entry that did not read.
std::optional<PrefsMap> entriesOf(const std::string& text, std::string& problem) {
    json all = json::parse(text, nullptr, false);
    if (all.is_discarded() || !all.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    PrefsMap entries;
    for (const auto& [key, entry] : all.items()) {
        if (auto value = entryValue(entry))
            entries.insert_or_assign(key, *value);
        else if (problem.empty())
            problem = fmt::format("entry \"{}\" is not an int, float or text", key);
    }
    return entries;
}

class StoragePrefsBackend final : public PrefsBackend {
public:
    StoragePrefsBackend(std::unique_ptr<KeyValueStorage> storage, std::string key)
        : storage_(std::move(storage)), key_(std::move(key)) {}

    PrefsMap loadAll() override {
        std::optional<std::string> text = storage_->get(key_);
        if (!text) return {};
        std::string problem;
        if (std::optional<PrefsMap> entries = entriesOf(*text, problem)) entries_ = *entries;
        if (!problem.empty()) keepAside(*text, problem);
        return entries_;
    }

    bool commit(const PrefsChanges& changes) override {
        // Over what storage holds now: another tab may have saved since this one read it.
        PrefsMap next = entries_;
        std::string problem;
        if (std::optional<std::string> text = storage_->get(key_))
            if (std::optional<PrefsMap> stored = entriesOf(*text, problem);
                stored && problem.empty())
                next = std::move(*stored);
        for (const auto& [key, value] : changes) {
            if (value)
                next.insert_or_assign(key, *value);
            else
                next.erase(key);
        }
        if (!storage_->set(key_, textOf(next))) {
            Log::error(fmt::format("prefs: browser storage refused the write of \"{}\" (full or "
                                   "blocked); the changes stay pending",
                                   key_));
            return false;
        }
        entries_ = std::move(next);
        return true;
    }

private:
    // The damaged text goes to the first free "<key>.damaged-<n>"; nothing is overwritten.
    void keepAside(const std::string& text, const std::string& problem) {
        // With "<key>.damaged-1" taken, the copy goes to "<key>.damaged-2". A refused write ends
        // the search, and so does reaching 999 taken names; both end in the second message.
        for (int n = 1; n < 1000; ++n) {
            std::string aside = fmt::format("{}.damaged-{}", key_, n);
            if (storage_->get(aside)) continue;
            if (storage_->set(aside, text)) {
                Log::error(fmt::format("prefs: stored \"{}\" is damaged ({}); kept it as \"{}\"",
                                       key_, problem, aside));
                return;
            }
            break;
        }
        // Nowhere to keep it: leave the text where it is until this visit writes.
        Log::error(fmt::format("prefs: stored \"{}\" is damaged ({}) and could not be copied "
                               "aside",
                               key_, problem));
    }

    std::unique_ptr<KeyValueStorage> storage_;
    std::string key_;
    PrefsMap entries_; // what the storage holds
};

std::unique_ptr<Prefs> inMemory(PrefsMap entries, const char* reason) {
    auto prefs = std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>(std::move(entries)));
    prefs->setUnsavedReason(reason);
    return prefs;
}

} // namespace

std::unique_ptr<Prefs> openStoragePrefs(std::unique_ptr<KeyValueStorage> storage,
                                        const std::string& key) {
    using Access = KeyValueStorage::Access;
    Access access = storage ? storage->access() : Access::Blocked;
    if (access == Access::Blocked) {
        Log::error("prefs: browser storage is blocked; keeping preferences in memory for this "
                   "visit");
        return inMemory({}, "browser storage is blocked");
    }
    auto backend = std::make_unique<StoragePrefsBackend>(std::move(storage), key);
    if (access == Access::Usable) return std::make_unique<Prefs>(std::move(backend));
    // Full: what is stored still reads, and the player plays on from it.
    Log::error("prefs: browser storage is full; playing on with the progress it holds, but "
               "nothing of this visit will be kept");
    return inMemory(backend->loadAll(), "browser storage is full");
}

} // namespace engine
