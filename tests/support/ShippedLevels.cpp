/*
 * Reads the level list from index.json, giving an empty list for a missing or malformed index.
 */
#include "support/ShippedLevels.h"

#include <fstream>
#include <nlohmann/json.hpp>

std::string shippedLevelFolder() {
    return std::string(SCOOPTOSS_ASSETS) + "/levels";
}

std::vector<std::string> shippedLevelFiles() {
    std::ifstream in(shippedLevelFolder() + "/index.json");
    nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> files;
    // Indexing a missing key adds a null, which is not an array, so the list stays empty.
    if (index.is_object() && index["levels"].is_array())
        for (const auto& f : index["levels"])
            files.push_back(f.get<std::string>());
    return files;
}
