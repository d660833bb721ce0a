/*
 * Keeps a live map of preferences next to a copy of what the backend last accepted. Setters and
 * deletes touch just the live map, so nothing records individual edits. A flush compares the two
 * maps, sends the differences as one batch and, once the backend accepts, makes the copy match. A
 * key set and then put back between flushes therefore costs no commit.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"

#include <cmath>
#include <cstring>
#include <fmt/core.h>

namespace engine {
namespace {

// Null both for an absent key and for one holding another type, so a getter on a stored 2.5f read
// as int32_t returns the fallback, with no conversion.
template <class T> const T* typed(const PrefsMap& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Floats compare by bits, so writing -0 over 0 is a change that reaches the backend.
bool sameValue(const PrefsValue& a, const PrefsValue& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return std::memcmp(fa, fb, sizeof(float)) == 0;
    // Values of different types compare unequal, so replacing int 1 with float 1.0f is written
    // out.
    return a == b;
}

} // namespace

// Relies on the members' declaration order: backend_ must be set before loadAll() runs, and
// values_ filled before flushed_ copies it.
Prefs::Prefs(std::unique_ptr<PrefsBackend> backend)
    : backend_(std::move(backend)), values_(backend_->loadAll()), flushed_(values_) {}

Prefs::~Prefs() {
    if (!flush()) Log::error("prefs: the changes since the last save could not be kept");
}

std::unique_ptr<Prefs> Prefs::inMemory() {
    return std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>());
}

int32_t Prefs::getInt(std::string_view key, int32_t fallback) const {
    const int32_t* v = typed<int32_t>(values_, key);
    return v ? *v : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    const float* v = typed<float>(values_, key);
    return v ? *v : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const std::string* v = typed<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

void Prefs::setInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

void Prefs::setFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which no store can read back; one NaN would block every flush.
    if (std::isnan(value)) {
        Log::error(fmt::format("prefs: refused to store NaN under \"{}\"", key));
        return;
    }
    values_.insert_or_assign(std::string(key), value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

const PrefsValue* Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Prefs::set(std::string_view key, const PrefsValue& value) {
    // Floats go through setFloat so that NaN is refused on this path too.
    if (const float* f = std::get_if<float>(&value))
        setFloat(key, *f);
    else
        values_.insert_or_assign(std::string(key), value);
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Prefs::deleteAll() {
    values_.clear();
}

bool Prefs::flush() {
    PrefsChanges changes = changesSinceFlush();
    if (changes.empty()) return true;
    // Returning before flushed_ is updated keeps the changes pending: the next flush finds the
    // same differences again.
    if (!backend_->commit(changes)) return false;
    flushed_ = values_;
    return true;
}

// Both maps are sorted by key, so one walk over them finds every write and every delete.
PrefsChanges Prefs::changesSinceFlush() const {
    PrefsChanges changes;
    auto now = values_.begin();
    auto was = flushed_.begin();
    while (now != values_.end() || was != flushed_.end()) {
        // The end checks come before either iterator is read. With a=1, c=3 now and a=1, b=2
        // before: a is skipped, b becomes a delete, then c a write.
        if (was == flushed_.end() || (now != values_.end() && now->first < was->first)) {
            changes.emplace_back(now->first, now->second);
            ++now;
        } else if (now == values_.end() || was->first < now->first) {
            changes.emplace_back(was->first, std::nullopt);
            ++was;
        } else {
            if (!sameValue(now->second, was->second)) changes.emplace_back(now->first, now->second);
            ++now;
            ++was;
        }
    }
    return changes;
}

} // namespace engine
