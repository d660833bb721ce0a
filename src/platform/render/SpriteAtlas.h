// The UI's icons, drawn at start-up on the CPU from signed-distance shapes into one RGBA atlas
// (premultiplied alpha): coin, gear, speaker and vibration on/off, a pointing hand, star,
// circle, heart, arrow, check, cross, play, ring, sparkle, glow. No image files to ship.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct SpriteRect {
    glm::vec2 uvMin, uvMax; // uvMin is the sprite's bottom-left as drawn on screen
};

class SpriteAtlas {
public:
    static constexpr int kCell = 128; // pixels per sprite

    SpriteAtlas(); // draws every sprite

    // The named sprite, or null when there is none of that name.
    const SpriteRect* find(const std::string& name) const;
    std::vector<std::string> names() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; } // RGBA, premultiplied

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<std::string, SpriteRect> sprites_;
};

} // namespace engine
