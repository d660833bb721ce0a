// The "items" list of a level file: food, gates, pools, obstacles and thorns. A bad item is
// reported (file, item index, field) and left out; the rest of the level stays playable.
#pragma once

#include "content/JsonFields.h"
#include "content/LevelFile.h"

// The track's length that item distances are checked against: its control points' polyline.
float polylineLength(const std::vector<glm::vec3>& points);

void readItems(JsonFields& f, const nlohmann::json& root, LevelData& level);
