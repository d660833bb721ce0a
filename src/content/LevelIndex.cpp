/*
 * Reads the level file names from index.json and loads them in that order; a bad entry costs only
 * its own level, while an unreadable index gives an empty list.
 */
#include "content/LevelIndex.h"

#include "content/JsonFields.h"

#include <fmt/format.h>

std::vector<LevelData> loadLevelIndex(const std::string& folder, std::vector<std::string>& errors) {
    std::string indexPath = folder + "/index.json";
    std::optional<std::string> text = readTextFile(indexPath, LevelLimits::kFileBytes, errors);
    if (!text) return {};
    std::optional<nlohmann::json> parsed =
        parseJsonObject(*text, indexPath, LevelLimits::kJsonDepth, errors);
    if (!parsed) return {};
    const nlohmann::json& root = *parsed;
    JsonFields f(indexPath, errors);
    const auto* list = f.required(root, "", "levels", nlohmann::json::value_t::array);
    std::vector<LevelData> levels;
    if (!list) return levels;
    f.warnUnknown(root, "");
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        if (!entry.is_string()) {
            f.fail(fmt::format("levels[{}]", i), "expected a file name");
            continue;
        }
        std::string name = entry.get<std::string>();
        // The two dots are looked for anywhere in the name, so "../a.json" and "a..b.json" are
        // both turned away.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            f.fail(fmt::format("levels[{}]", i), "must be a file name inside the levels folder");
            continue;
        }
        // A level left out closes the gap: if entry 1 of three fails, entry 2 ends up at position
        // 1 of the result.
        if (auto level = loadLevel(folder + "/" + name, errors)) levels.push_back(*level);
    }
    return levels;
}
