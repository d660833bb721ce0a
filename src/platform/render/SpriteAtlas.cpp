#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

using glm::vec2;
using glm::vec4;
constexpr float kPi = glm::pi<float>();

// Signed distances in sprite space: -1..1 across the cell, y up; negative inside.
float circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
float roundBox(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
vec2 rotate(vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// A star of `points` points, outer radius r, inner radius r * inner.
float star(vec2 p, float r, float inner, int points) {
    float sector = 2 * kPi / points;
    float a = std::atan2(p.x, p.y);
    a = std::fmod(std::fmod(a, sector) + sector, sector) - sector / 2;
    vec2 q = glm::length(p) * vec2(std::abs(std::sin(a)), std::cos(a));
    vec2 tip(0, r), valley(r * inner * std::sin(sector / 2), r * inner * std::cos(sector / 2));
    vec2 e = valley - tip;
    vec2 d = q - tip;
    float h = std::clamp(glm::dot(d, e) / glm::dot(e, e), 0.0f, 1.0f);
    float dist = glm::length(d - e * h);
    float side = e.x * d.y - e.y * d.x; // which side of the edge
    return side < 0 ? -dist : dist;
}
float heart(vec2 p) {
    p.x = std::abs(p.x);
    float lobe = circle(p, {0.3f, 0.22f}, 0.36f);
    // The point: a rotated box whose corner makes the bottom tip.
    vec2 q = rotate(p - vec2(0, -0.12f), -kPi / 4);
    float tip = roundBox(q, {0, 0}, {0.42f, 0.42f}, 0.06f);
    return std::min(lobe, std::max(tip, -p.y - 0.78f));
}
float ring(vec2 p, vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width / 2;
}
float unite(float a, float b) {
    return std::min(a, b);
}
float cut(float a, float b) {
    return std::max(a, -b);
}

using Shape = std::function<float(vec2)>;

class Cell {
public:
    Cell(std::vector<uint8_t>& pixels, int atlasWidth, int x0, int y0)
        : pixels_(pixels), width_(atlasWidth), x0_(x0), y0_(y0) {}

    // Paints a shape "over" what is there, with a vertical colour gradient (top to bottom).
    void paint(const Shape& shape, vec4 top, vec4 bottom) {
        const float pixel = 2.0f / SpriteAtlas::kCell;
        for (int y = 0; y < SpriteAtlas::kCell; ++y)
            for (int x = 0; x < SpriteAtlas::kCell; ++x) {
                vec2 p((x + 0.5f) * pixel - 1, 1 - (y + 0.5f) * pixel);
                float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                if (coverage <= 0) continue;
                vec4 c = glm::mix(bottom, top, (p.y + 1) / 2);
                float a = c.w * coverage;
                uint8_t* d = &pixels_[((y0_ + y) * width_ + x0_ + x) * 4];
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<uint8_t>(std::lround(c[k] * a * 255 + d[k] * (1 - a)));
                d[3] = static_cast<uint8_t>(std::lround(a * 255 + d[3] * (1 - a)));
            }
    }
    void paint(const Shape& shape, vec4 colour) { paint(shape, colour, colour); }
    // A shape with a darker outline of `width` around it, for icons shown over busy scenes.
    void outlined(const Shape& shape, vec4 top, vec4 bottom, vec4 outline, float width) {
        paint([&](vec2 p) { return shape(p) - width; }, outline);
        paint(shape, top, bottom);
    }

private:
    std::vector<uint8_t>& pixels_;
    int width_, x0_, y0_;
};

const vec4 kWhite{1, 1, 1, 1};
const vec4 kSoftWhite{0.93f, 0.94f, 0.97f, 1};
const vec4 kGold{1.0f, 0.84f, 0.26f, 1}, kGoldDeep{0.93f, 0.62f, 0.11f, 1};
const vec4 kInk{0.24f, 0.20f, 0.33f, 1};

float speakerBody(vec2 p) {
    float box = roundBox(p, {-0.52f, 0}, {0.16f, 0.2f}, 0.05f);
    // The cone: a trapezoid widening to the right.
    float t = std::clamp((p.x + 0.42f) / 0.4f, 0.0f, 1.0f);
    float halfHeight = 0.2f + t * 0.32f;
    float cone = std::max(std::abs(p.y) - halfHeight, std::max(-0.42f - p.x, p.x + 0.02f));
    return unite(box, cone) - 0.02f;
}
float speakerWaves(vec2 p) {
    float arcs = unite(ring(p, {-0.05f, 0}, 0.34f, 0.1f), ring(p, {-0.05f, 0}, 0.6f, 0.1f));
    // Only the right-hand part of the rings, inside a wedge.
    float wedge = std::abs(p.y) - (p.x + 0.05f) * 0.95f;
    return std::max(arcs, std::max(wedge, 0.05f - p.x));
}
float cross(vec2 p, vec2 c, float size, float width) {
    return unite(segment(p, c - vec2(size), c + vec2(size), width),
                 segment(p, c + vec2(-size, size), c + vec2(size, -size), width));
}
float phone(vec2 p) {
    float body = roundBox(p, {0, 0}, {0.26f, 0.46f}, 0.1f);
    float screen = roundBox(p, {0, 0.03f}, {0.17f, 0.32f}, 0.03f);
    return cut(body, screen);
}
float vibrationWaves(vec2 p) {
    vec2 q(std::abs(p.x), p.y);
    float near = segment(q, {0.42f, -0.2f}, {0.42f, 0.2f}, 0.045f);
    float far = segment(q, {0.6f, -0.12f}, {0.6f, 0.12f}, 0.045f);
    return unite(near, far);
}
float gear(vec2 p) {
    float body = circle(p, {0, 0}, 0.56f);
    float teeth = 1e9f;
    for (int i = 0; i < 8; ++i) {
        vec2 q = rotate(p, i * kPi / 4);
        teeth = unite(teeth, roundBox(q, {0, 0.66f}, {0.13f, 0.2f}, 0.05f));
    }
    return cut(unite(body, teeth), circle(p, {0, 0}, 0.24f));
}
float hand(vec2 p) {
    float finger = segment(p, {-0.12f, -0.05f}, {-0.12f, 0.72f}, 0.14f);
    float palm = roundBox(p, {0.05f, -0.3f}, {0.31f, 0.3f}, 0.16f);
    float knuckles = unite(segment(p, {0.1f, -0.02f}, {0.1f, -0.08f}, 0.12f),
                           segment(p, {0.3f, -0.07f}, {0.3f, -0.12f}, 0.11f));
    float thumb = segment(p, {-0.26f, -0.34f}, {-0.46f, -0.08f}, 0.12f);
    return unite(unite(finger, palm), unite(knuckles, thumb));
}
float arrow(vec2 p) {
    float shaft = roundBox(p, {-0.2f, 0}, {0.42f, 0.13f}, 0.06f);
    vec2 q(p.x - 0.12f, std::abs(p.y));
    float head = std::max(q.x + q.y * 0.95f - 0.55f, -q.x - 0.1f);
    return unite(shaft, head - 0.02f);
}

struct SpriteDef {
    const char* name;
    std::function<void(Cell&)> draw;
};

std::vector<SpriteDef> definitions() {
    return {
        {"circle",
         [](Cell& c) {
             c.paint([](vec2 p) { return circle(p, {0, 0}, 0.92f); }, kWhite);
         }},
        {"ring",
         [](Cell& c) {
             c.paint([](vec2 p) { return ring(p, {0, 0}, 0.8f, 0.18f); }, kWhite);
         }},
        {"glow",
         [](Cell& c) {
             // Soft falloff: concentric translucent discs.
             for (int i = 0; i < 12; ++i) {
                 float r = 0.95f - i * 0.075f;
                 c.paint([r](vec2 p) { return circle(p, {0, 0}, r); }, vec4(1, 1, 1, 0.12f));
             }
         }},
        {"coin",
         [](Cell& c) {
             c.paint([](vec2 p) { return circle(p, {0, 0}, 0.9f); }, kGoldDeep);
             c.paint(
                 [](vec2 p) {
                     return circle(p, {0, 0.03f}, 0.84f);
                 },
                 vec4(1, 0.9f, 0.42f, 1), kGold);
             c.paint([](vec2 p) { return ring(p, {0, 0.03f}, 0.66f, 0.07f); }, kGoldDeep);
             c.paint([](vec2 p) { return star(p - vec2(0, 0.03f), 0.42f, 0.48f, 5); }, kGoldDeep);
             c.paint(
                 [](vec2 p) {
                     return segment(p, {-0.5f, 0.3f}, {-0.25f, 0.56f}, 0.07f);
                 },
                 vec4(1, 1, 0.9f, 0.7f));
         }},
        {"star",
         [](Cell& c) {
             c.paint([](vec2 p) { return star(p + vec2(0, 0.04f), 0.92f, 0.5f, 5) - 0.02f; },
                     kGoldDeep);
             c.paint([](vec2 p) { return star(p + vec2(0, 0.02f), 0.8f, 0.5f, 5); },
                     vec4(1, 0.93f, 0.45f, 1), kGold);
         }},
        {"heart",
         [](Cell& c) {
             c.paint([](vec2 p) { return heart(p * 1.05f) - 0.03f; }, vec4(0.86f, 0.22f, 0.38f, 1));
             c.paint([](vec2 p) { return heart(p * 1.12f); }, vec4(1, 0.5f, 0.6f, 1),
                     vec4(0.96f, 0.3f, 0.45f, 1));
         }},
        {"gear", [](Cell& c) { c.paint(gear, kWhite, kSoftWhite); }},
        {"speaker_on",
         [](Cell& c) {
             c.paint(speakerBody, kWhite, kSoftWhite);
             c.paint(speakerWaves, kWhite, kSoftWhite);
         }},
        {"speaker_off",
         [](Cell& c) {
             c.paint(speakerBody, kWhite, kSoftWhite);
             c.paint([](vec2 p) { return cross(p, {0.42f, 0}, 0.2f, 0.07f); }, kWhite, kSoftWhite);
         }},
        {"vibration_on",
         [](Cell& c) {
             c.paint(phone, kWhite, kSoftWhite);
             c.paint(vibrationWaves, kWhite, kSoftWhite);
         }},
        {"vibration_off",
         [](Cell& c) {
             // The phone with a gap cut around the slash, so the slash reads over it.
             auto slash = [](vec2 p, float width) {
                 return segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, width);
             };
             c.paint([&](vec2 p) { return cut(phone(p), slash(p, 0.14f)); }, kWhite, kSoftWhite);
             c.paint([&](vec2 p) { return slash(p, 0.065f); }, kWhite, kSoftWhite);
         }},
        {"hand",
         [](Cell& c) {
             c.outlined(hand, kWhite, vec4(0.98f, 0.92f, 0.86f, 1), kInk, 0.06f);
             c.paint(
                 [](vec2 p) {
                     return roundBox(p, {0.05f, -0.74f}, {0.3f, 0.1f}, 0.05f);
                 },
                 vec4(0.45f, 0.75f, 1, 1));
         }},
        {"arrow", [](Cell& c) { c.paint(arrow, kWhite, kSoftWhite); }},
        {"check",
         [](Cell& c) {
             c.paint(
                 [](vec2 p) {
                     return unite(segment(p, {-0.55f, 0.02f}, {-0.18f, -0.38f}, 0.12f),
                                  segment(p, {-0.18f, -0.38f}, {0.58f, 0.45f}, 0.12f));
                 },
                 kWhite, kSoftWhite);
         }},
        {"cross",
         [](Cell& c) {
             c.paint([](vec2 p) { return cross(p, {0, 0}, 0.48f, 0.13f); }, kWhite, kSoftWhite);
         }},
        {"play",
         [](Cell& c) {
             c.paint(
                 [](vec2 p) {
                     vec2 q(p.x + 0.1f, std::abs(p.y));
                     return std::max(q.x * 0.5f + q.y * 0.866f - 0.36f, -q.x - 0.4f) - 0.06f;
                 },
                 kWhite, kSoftWhite);
         }},
        {"sparkle",
         [](Cell& c) { c.paint([](vec2 p) { return star(p, 0.92f, 0.22f, 4); }, kWhite); }},
    };
}

} // namespace

SpriteAtlas::SpriteAtlas() {
    std::vector<SpriteDef> defs = definitions();
    const int columns = 8;
    int rows = (static_cast<int>(defs.size()) + columns - 1) / columns;
    width_ = columns * kCell;
    height_ = rows * kCell;
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (size_t i = 0; i < defs.size(); ++i) {
        int x0 = static_cast<int>(i % columns) * kCell, y0 = static_cast<int>(i / columns) * kCell;
        Cell cell(pixels_, width_, x0, y0);
        defs[i].draw(cell);
        // Rows run top to bottom in the atlas, so the sprite's bottom is the larger v.
        sprites_[defs[i].name] = {{float(x0) / width_, float(y0 + kCell) / height_},
                                  {float(x0 + kCell) / width_, float(y0) / height_}};
    }
}

const SpriteRect* SpriteAtlas::find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, rect] : sprites_)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
