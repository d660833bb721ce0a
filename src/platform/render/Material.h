// A material: the look of one submesh. Colours are sRGB with straight alpha. A MeshRenderer
// owns its own copies, so recolouring one item changes only that item, from the next frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Material {
    glm::vec4 colour{1, 1, 1, 1};
    glm::vec3 emissive{0, 0, 0}; // added after lighting; black is none
    bool lit = true;             // false: the flat colour, no sun or ambient
    bool transparent = false;    // alpha-blended, drawn after opaque geometry, back to front

    static Material litColour(glm::vec4 c) { return Material{c, {0, 0, 0}, true, false}; }
    static Material unlitColour(glm::vec4 c) { return Material{c, {0, 0, 0}, false, false}; }
};

// A colour from 0xRRGGBB and an alpha in 0..1.
constexpr glm::vec4 rgb(unsigned hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
            alpha};
}

} // namespace engine
