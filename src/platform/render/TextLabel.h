// Text in the 3D world (a name over a character, "+10" over a pickup): a line of UTF-8 text,
// centred on its object, turned toward the camera or lying in the object's own xy plane.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class TextLabel : public Component, public Drawable {
public:
    explicit TextLabel(std::string text = {}, float size = 0.5f, glm::vec4 colour = {1, 1, 1, 1})
        : text(std::move(text)), size(size), colour(colour) {}

    std::string text;
    float size;       // height of a line, world units (times world scale)
    glm::vec4 colour; // sRGB, straight alpha
    glm::vec4 outline{0.2f, 0.15f, 0.3f, 0.55f}; // soft halo behind the letters; alpha 0 for none
    bool faceCamera = true; // false: lies in the object's xy plane, reading along +x
    int align = 0;          // -1 text starts at the object, 0 centred, 1 ends there
    bool bold = true;

    void submit(DrawList& list) const override {
        if (!text.empty()) list.addLabel(*this);
    }
};

} // namespace engine
