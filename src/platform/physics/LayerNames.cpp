/*
 * Keeps the layer names in one fixed table, read by index or searched by name; names are not
 * checked for duplicates, and a search returns the lowest layer that matches.
 */
#include "platform/physics/LayerNames.h"

#include "platform/physics/PhysicsWorld.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, PhysicsWorld::layerCount>& table() {
    static std::array<std::string, PhysicsWorld::layerCount> names{"Default"};
    return names;
}
bool valid(int layer) {
    return layer >= 0 && layer < PhysicsWorld::layerCount;
}
} // namespace

int nameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < PhysicsWorld::layerCount; ++layer)
        if (table()[static_cast<size_t>(layer)] == name) return layer;
    return -1;
}

std::string layerToName(int layer) {
    return valid(layer) ? table()[static_cast<size_t>(layer)] : std::string();
}

void setLayerName(int layer, const std::string& name) {
    if (valid(layer)) table()[static_cast<size_t>(layer)] = name;
}

} // namespace engine
