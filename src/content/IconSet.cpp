/*
 * Builds a list of named sprites, each paired with a function that paints its picture into a cell.
 * The pictures come from shape functions that take a point and return a float whose sign tells
 * inside from outside, so unite, cut and a constant taken off the result are enough to join, carve
 * and grow them. Small primitives feed composed shapes such as gear and bag, and iconSet passes
 * these, or lambdas around them, to the cell. Building the list draws nothing; the painting
 * happens when an entry's function is called. Icons with several layers paint them from back to
 * front.
 */
#include "content/IconSet.h"

#include "platform/core/Pi.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::kPi;
using glm::vec2;
using glm::vec4;

// Signed distances in sprite space: -1..1 across the cell, y up; negative inside.
float circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The half size already includes the rounded corner: the box is shrunk by r, measured, then grown
// by r again. With half 0.2 and r 0.05 the side still lies 0.2 from the centre. This holds while r
// is no larger than the smaller half.
float roundBox(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    // The clamp keeps the nearest point between a and b, which gives the stroke round ends of
    // radius r. The ends must differ, or this divides zero by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Turns the point clockwise, so a shape measured at the result appears turned anticlockwise: (0,
// 1) at a quarter turn becomes (1, 0).
vec2 rotate(vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// A star of `points` points, outer radius r, inner radius r * inner.
float star(vec2 p, float r, float inner, int points) {
    float sector = 2 * kPi / points;
    float a = std::atan2(p.x, p.y);
    // Folds each direction into one sector centred on zero; the abs below then folds that in half,
    // so a single edge from tip to valley stands for the whole outline. The second fmod is needed
    // because fmod keeps the sign of a negative angle.
    a = std::fmod(std::fmod(a, sector) + sector, sector) - sector / 2;
    vec2 q = glm::length(p) * vec2(std::abs(std::sin(a)), std::cos(a));
    vec2 tip(0, r), valley(r * inner * std::sin(sector / 2), r * inner * std::cos(sector / 2));
    vec2 e = valley - tip;
    vec2 d = q - tip;
    float h = std::clamp(glm::dot(d, e) / glm::dot(e, e), 0.0f, 1.0f);
    float dist = glm::length(d - e * h);
    float side = e.x * d.y - e.y * d.x; // which side of the edge
    // At the centre d is (0, -r), so side is -e.x * r, below zero: negative means inside.
    return side < 0 ? -dist : dist;
}
float heart(vec2 p) {
    // Mirroring x lets one circle serve as both lobes.
    p.x = std::abs(p.x);
    float lobe = circle(p, {0.3f, 0.22f}, 0.36f);
    // The point: a rotated box whose corner makes the bottom tip.
    vec2 q = rotate(p - vec2(0, -0.12f), -kPi / 4);
    float tip = roundBox(q, {0, 0}, {0.42f, 0.42f}, 0.06f);
    return std::min(lobe, std::max(tip, -p.y - 0.78f));
}
// The width is the full band, half on each side of r: r 0.8 and width 0.18 cover 0.71 to 0.89.
float ring(vec2 p, vec2 c, float r, float width) {
    return std::abs(glm::length(p - c) - r) - width / 2;
}
float unite(float a, float b) {
    return std::min(a, b);
}
float cut(float a, float b) {
    return std::max(a, -b);
}

const vec4 kWhite{1, 1, 1, 1};
const vec4 kSoftWhite{0.93f, 0.94f, 0.97f, 1};
const vec4 kGold{1.0f, 0.84f, 0.26f, 1}, kGoldDeep{0.93f, 0.62f, 0.11f, 1};
const vec4 kInk{0.24f, 0.20f, 0.33f, 1};

float speakerBody(vec2 p) {
    float box = roundBox(p, {-0.52f, 0}, {0.16f, 0.2f}, 0.05f);
    // The cone: a trapezoid widening to the right.
    float t = std::clamp((p.x + 0.42f) / 0.4f, 0.0f, 1.0f);
    // Half the height grows from 0.2, matching the box, to 0.52 at the right end. The cone starts
    // at x = -0.42, inside the box's right side at -0.36, so no seam shows.
    float halfHeight = 0.2f + t * 0.32f;
    float cone = std::max(std::abs(p.y) - halfHeight, std::max(-0.42f - p.x, p.x + 0.02f));
    return unite(box, cone) - 0.02f;
}
float speakerWaves(vec2 p) {
    float arcs = unite(ring(p, {-0.05f, 0}, 0.34f, 0.1f), ring(p, {-0.05f, 0}, 0.6f, 0.1f));
    // Only the right-hand part of the rings, inside a wedge.
    float wedge = std::abs(p.y) - (p.x + 0.05f) * 0.95f;
    // The wedge has its apex at the rings' centre and opens a little under 45 degrees each way,
    // leaving two arcs.
    return std::max(arcs, std::max(wedge, 0.05f - p.x));
}
// Here width is the radius of each stroke, unlike in ring: 0.07 draws a bar 0.14 thick.
float cross(vec2 p, vec2 c, float size, float width) {
    return unite(segment(p, c - vec2(size), c + vec2(size), width),
                 segment(p, c + vec2(-size, size), c + vec2(size, -size), width));
}
float phone(vec2 p) {
    float body = roundBox(p, {0, 0}, {0.26f, 0.46f}, 0.1f);
    // Raised by 0.03, the screen leaves 0.17 of body below it and 0.11 above. It is a hole, not a
    // second colour.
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
    // Starts far outside everything so that the first tooth replaces it. Teeth reach from 0.46 to
    // 0.86, overlapping the body's 0.56 radius.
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
    // The slanted side meets the axis at x = 0.67 and the back edge stands at x = 0.02, inside the
    // shaft, which runs on to 0.22.
    float head = std::max(q.x + q.y * 0.95f - 0.55f, -q.x - 0.1f);
    return unite(shaft, head - 0.02f);
}

// A shopping bag with its handle: what the ball can carry.
float bag(vec2 p) {
    float body = roundBox(p, {0, -0.22f}, {0.62f, 0.5f}, 0.2f);
    // Keeps the ring above y = 0.24, just under the body's top at 0.28, so handle and body join.
    float handle = std::max(ring(p, {0, 0.28f}, 0.3f, 0.13f), 0.24f - p.y);
    float fold = roundBox(p, {0, 0.08f}, {0.62f, 0.03f}, 0.01f);
    return unite(cut(body, fold), handle);
}

} // namespace

std::vector<engine::SpriteDef> iconSet() {
    return {
        {"circle",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return circle(p, {0, 0}, 0.92f); }, kWhite);
         }},
        {"ring",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return ring(p, {0, 0}, 0.8f, 0.18f); }, kWhite);
         }},
        {"glow",
         [](engine::SpriteCell& c) {
             // Soft falloff: concentric translucent discs.
             for (int i = 0; i < 12; ++i) {
                 // Radii run from 0.95 down to 0.125, so the outer edge is covered by one disc and
                 // the middle by all twelve.
                 float r = 0.95f - i * 0.075f;
                 c.paint([r](vec2 p) { return circle(p, {0, 0}, r); }, vec4(1, 1, 1, 0.12f));
             }
         }},
        {"coin",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return circle(p, {0, 0}, 0.9f); }, kGoldDeep);
             // The face is smaller than the disc behind it and sits 0.03 higher, so the rim shows
             // 0.09 at the bottom and 0.03 at the top.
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
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return star(p + vec2(0, 0.04f), 0.92f, 0.5f, 5) - 0.02f; },
                     kGoldDeep);
             c.paint([](vec2 p) { return star(p + vec2(0, 0.02f), 0.8f, 0.5f, 5); },
                     vec4(1, 0.93f, 0.45f, 1), kGold);
         }},
        {"heart",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return heart(p * 1.05f) - 0.03f; }, vec4(0.86f, 0.22f, 0.38f, 1));
             // Scaling the point up shrinks the shape: 1.12 gives about 0.89 of the size. The
             // layer behind uses 1.05 and is grown by 0.03, which leaves a rim.
             c.paint([](vec2 p) { return heart(p * 1.12f); }, vec4(1, 0.5f, 0.6f, 1),
                     vec4(0.96f, 0.3f, 0.45f, 1));
         }},
        {"gear", [](engine::SpriteCell& c) { c.paint(gear, kWhite, kSoftWhite); }},
        {"speaker_on",
         [](engine::SpriteCell& c) {
             c.paint(speakerBody, kWhite, kSoftWhite);
             c.paint(speakerWaves, kWhite, kSoftWhite);
         }},
        {"speaker_off",
         [](engine::SpriteCell& c) {
             c.paint(speakerBody, kWhite, kSoftWhite);
             c.paint([](vec2 p) { return cross(p, {0.42f, 0}, 0.2f, 0.07f); }, kWhite, kSoftWhite);
         }},
        {"vibration_on",
         [](engine::SpriteCell& c) {
             c.paint(phone, kWhite, kSoftWhite);
             c.paint(vibrationWaves, kWhite, kSoftWhite);
         }},
        {"vibration_off",
         [](engine::SpriteCell& c) {
             // The phone with a gap cut around the slash, so the slash reads over it.
             auto slash = [](vec2 p, float width) {
                 return segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, width);
             };
             // The gap's radius of 0.14 against the slash's 0.065 leaves 0.075 clear on each side.
             // Both shapes hold slash by reference, so paint has to evaluate them before it
             // returns.
             c.paint([&](vec2 p) { return cut(phone(p), slash(p, 0.14f)); }, kWhite, kSoftWhite);
             c.paint([&](vec2 p) { return slash(p, 0.065f); }, kWhite, kSoftWhite);
         }},
        {"hand",
         [](engine::SpriteCell& c) {
             c.outlined(hand, kWhite, vec4(0.98f, 0.92f, 0.86f, 1), kInk, 0.06f);
             c.paint(
                 [](vec2 p) {
                     return roundBox(p, {0.05f, -0.74f}, {0.3f, 0.1f}, 0.05f);
                 },
                 vec4(0.45f, 0.75f, 1, 1));
         }},
        {"arrow", [](engine::SpriteCell& c) { c.paint(arrow, kWhite, kSoftWhite); }},
        {"bag", [](engine::SpriteCell& c) { c.paint(bag, kWhite, kSoftWhite); }},
        {"check",
         [](engine::SpriteCell& c) {
             c.paint(
                 [](vec2 p) {
                     return unite(segment(p, {-0.55f, 0.02f}, {-0.18f, -0.38f}, 0.12f),
                                  segment(p, {-0.18f, -0.38f}, {0.58f, 0.45f}, 0.12f));
                 },
                 kWhite, kSoftWhite);
         }},
        {"cross",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return cross(p, {0, 0}, 0.48f, 0.13f); }, kWhite, kSoftWhite);
         }},
        {"play",
         [](engine::SpriteCell& c) {
             c.paint(
                 [](vec2 p) {
                     vec2 q(p.x + 0.1f, std::abs(p.y));
                     // The slanted side's normal (0.5, 0.866) lies at 60 degrees, which makes the
                     // triangle equilateral.
                     return std::max(q.x * 0.5f + q.y * 0.866f - 0.36f, -q.x - 0.4f) - 0.06f;
                 },
                 kWhite, kSoftWhite);
         }},
        {"sparkle",
         [](engine::SpriteCell& c) {
             c.paint([](vec2 p) { return star(p, 0.92f, 0.22f, 4); }, kWhite);
         }},
    };
}
