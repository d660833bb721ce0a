// Turns the screen overlay (UiQuad list) and the world's text labels into textured, shaped
// vertices for one shader: rounded rectangles by signed distance, sprites from the atlas, text
// from the font's distance field. GL-free, so layout is testable without a context.
#pragma once

#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/UiDraw.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class TextLabel;

struct UiVertex {
    glm::vec3 position; // screen pixels (overlay) or world units (labels)
    glm::vec2 uv;       // sprite or font atlas
    glm::vec4 colour;   // sRGB, straight alpha
    glm::vec2 local;    // pixels from the element's centre, unrotated
    glm::vec4
        shape;  // shapes: half size, corner radius, fill edge; text: dilation, blur, -, fill edge
    float mode; // 0 shape, 1 sprite, 2 text: picks the shader, not sent to the GPU
};

class UiBatch {
public:
    UiBatch(const Font& font, const SpriteAtlas& sprites) : font_(font), sprites_(sprites) {}

    void clear() { vertices_.clear(); }
    void add(const UiQuad& quad);
    // A label at its object, its letters along `right` and `up` (world units per font pixel).
    void addLabel(const TextLabel& label, glm::vec3 origin, glm::vec3 right, glm::vec3 up);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 6); }

private:
    void push(const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
              glm::vec2 localMin, glm::vec2 localMax, glm::vec4 shape, float mode);
    void addText(const UiQuad& quad, glm::vec2 centre, glm::vec2 right, glm::vec2 up);

    const Font& font_;
    const SpriteAtlas& sprites_;
    std::vector<UiVertex> vertices_;
    std::vector<GlyphQuad> glyphs_; // scratch, reused
};

} // namespace engine
