// Names of the physics layers, so scene data and tools can ask for a layer by name. One table
// for the process; the game fills it when it builds its scene. Layer 0 is "Default".
#pragma once

#include <string>

namespace engine {

// The layer of that name, or -1 when no layer has it.
int nameToLayer(const std::string& name);
// The layer's name; empty when it has none (or is out of 0..31).
std::string layerToName(int layer);
// Ignored for layers outside 0..31.
void setLayerName(int layer, const std::string& name);

} // namespace engine
