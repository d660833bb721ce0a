/*
 * Keeps unusable stored values under fresh keys and limits error lines to one per key until Use
 * clears the set.
 */
#include "persistence/PlayerPrefs.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

std::string PlayerPrefs::SetAside(const std::string& key, const engine::PrefsValue& value) {
    std::string aside = key + ".damaged";
    // Numbering starts at 2, as the unnumbered name is the first.
    for (int n = 2; store_->hasKey(aside); ++n)
        aside = fmt::format("{}.damaged-{}", key, n);
    store_->set(aside, value);
    return aside;
}

void PlayerPrefs::ReportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) engine::Log::error(line);
}
