// The level list: assets/levels/index.json names the level files in play order. Files that
// cannot be read are reported and left out; the game goes on with the rest.
#pragma once

#include "content/LevelFile.h"

#include <string>
#include <vector>

std::vector<LevelData> loadLevelIndex(const std::string& folder, std::vector<std::string>& errors);
