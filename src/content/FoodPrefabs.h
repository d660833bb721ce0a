// The food kinds on the tracks: small sweets and fruit, and a few big items that only a grown
// ball can take. Each is a template with its attraction value and size.
#pragma once

#include "platform/core/Scene.h"

#include <string>
#include <vector>

struct FoodLook;

// One row per kind (FoodPrefabs.cpp): the loader, the author command, the templates and the
// tests all read it.
struct FoodKind {
    std::string name; // as level files and --kinds spell it
    int attractNum;
    float adsorbedScale;
    FoodLook (*look)(); // its mesh, materials and pickup box, built once per kind
};

const std::vector<FoodKind>& foodKinds();
// nullptr when no kind has that name.
const FoodKind* findFoodKind(const std::string& name);
engine::Template foodTemplate(const FoodKind& kind);
// How high above the road the item's centre sits when it lies there, world units.
float foodRestHeight(const FoodKind& kind);
