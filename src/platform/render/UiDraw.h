// One element of the screen overlay as the UI model hands it to the renderer. A frame's list is
// drawn over the 3D scene in list order (later on top). Pixels, origin bottom-left, y up.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct UiQuad {
    enum class Kind { Solid, Rounded, Sprite, Text } kind = Kind::Solid;
    glm::vec2 pos{0}, size{0}; // screen pixels, origin bottom-left, pos = bottom-left corner
    float rotationDegrees = 0; // about the centre; positive turns counter-clockwise on screen
    glm::vec4 colour{1};       // sRGB, straight alpha; tints sprites and text
    float cornerRadius = 0;    // pixels
    float fill = 1;            // 0..1 horizontal fill from the left
    std::string sprite;        // atlas name: "coin", "gear", "star", ... (Sprite)
    std::string text;          // UTF-8 (Text), centred vertically in the rectangle
    float fontSize = 32;       // pixels
    int align = 0;             // -1 left, 0 centre, 1 right
    bool bold = false;
};

} // namespace engine
