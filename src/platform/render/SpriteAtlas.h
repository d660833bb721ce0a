// The UI's icons in one RGBA atlas (premultiplied alpha), drawn on the CPU from signed-distance
// shapes the app defines, or read back from an atlas baked at build time.
#pragma once

#include "platform/render/Bytes.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct SpriteRect {
    glm::vec2 uvMin, uvMax; // uvMin is the sprite's bottom-left as drawn on screen
};

// A signed distance in sprite space: -1..1 across the cell, y up; negative inside.
using SpriteShape = std::function<float(glm::vec2)>;

// One sprite's square of the atlas while it is drawn.
class SpriteCell {
public:
    SpriteCell(std::vector<uint8_t>& pixels, int atlasWidth, int x0, int y0)
        : pixels_(pixels), width_(atlasWidth), x0_(x0), y0_(y0) {}

    // Paints a shape "over" what is there, with a vertical colour gradient (top to bottom).
    void paint(const SpriteShape& shape, glm::vec4 top, glm::vec4 bottom);
    void paint(const SpriteShape& shape, glm::vec4 colour) { paint(shape, colour, colour); }
    // A shape with a darker outline of `width` around it, for icons shown over busy scenes.
    void outlined(const SpriteShape& shape, glm::vec4 top, glm::vec4 bottom, glm::vec4 outline,
                  float width);

private:
    std::vector<uint8_t>& pixels_;
    int width_, x0_, y0_;
};

struct SpriteDef {
    std::string name;
    std::function<void(SpriteCell&)> draw;
};

class SpriteAtlas {
public:
    static constexpr int kCell = 128; // pixels per sprite

    SpriteAtlas() = default;                                  // no sprites
    explicit SpriteAtlas(const std::vector<SpriteDef>& defs); // draws every sprite

    // The named sprite, or null when there is none of that name.
    const SpriteRect* find(const std::string& name) const;
    std::vector<std::string> names() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; } // RGBA, premultiplied

    void write(ByteWriter& out) const;
    // False when the bytes do not hold a whole atlas; the atlas is then left empty.
    bool read(ByteReader& in);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<std::string, SpriteRect> sprites_;
};

} // namespace engine
