/*
 * Elements become quads appended to one vertex list in call order. Overlay elements are measured
 * from their own centre, turned by a pair of unit axes and placed at z 0, while labels use the 3D
 * origin and axes they are given. Text is laid out into a shared scratch list and then emitted in
 * up to two passes, the soft one first. Adding never empties the vertices, so a new batch starts
 * with clear().
 */
#include "platform/render/UiBatch.h"

#include "platform/core/Log.h"
#include "platform/render/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kNoFill = 1e9f;
constexpr float kShapeMargin = 1; // pixels around shapes for their antialiased edge
} // namespace

void UiBatch::push(const glm::vec3 corners[4], glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
                   glm::vec2 localMin, glm::vec2 localMax, glm::vec4 shape, float mode) {
    // Corners in order: min, (max.x, min.y), max, (min.x, max.y).
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    const glm::vec2 locals[4] = {
        localMin, {localMax.x, localMin.y}, localMax, {localMin.x, localMax.y}};
    // Two triangles sharing the 0-2 diagonal; quadCount() relies on there being six vertices per
    // quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[i], uvs[i], colour, locals[i], shape, mode});
}

void UiBatch::add(const UiQuad& q) {
    glm::vec2 half = q.size * 0.5f;
    glm::vec2 centre = q.pos + half;
    float a = glm::radians(q.rotationDegrees);
    glm::vec2 right(std::cos(a), std::sin(a)), up(-std::sin(a), std::cos(a));
    auto place = [&](glm::vec2 local) {
        glm::vec2 p = centre + right * local.x + up * local.y;
        return glm::vec3(p, 0);
    };
    // Local x where the fill ends: 200 pixels wide at fill 0.25 gives -100 + 50 = -50. Locals are
    // unrotated, so the edge turns with the element.
    float fillEdge = -half.x + std::clamp(q.fill, 0.0f, 1.0f) * q.size.x;
    switch (q.kind) {
    case UiQuad::Kind::Solid:
    case UiQuad::Kind::Rounded: {
        // The radius is capped at half the shorter side: 50 asked for on a 200 by 40 element
        // becomes 20.
        float radius = q.kind == UiQuad::Kind::Rounded
                           ? std::clamp(q.cornerRadius, 0.0f, std::min(half.x, half.y))
                           : 0.0f;
        // Only the quad grows by the margin; the shape keeps its true half size. A 200 by 40
        // element spans locals -101..101 by -21..21 with half size (100, 20).
        glm::vec2 lo = -half - glm::vec2(kShapeMargin), hi = half + glm::vec2(kShapeMargin);
        glm::vec3 corners[4] = {place(lo), place({hi.x, lo.y}), place(hi), place({lo.x, hi.y})};
        push(corners, {0, 0}, {0, 0}, q.colour, lo, hi, {half, radius, fillEdge}, 0);
        break;
    }
    case UiQuad::Kind::Sprite: {
        const SpriteRect* rect = sprites_.find(q.sprite);
        if (!rect) {
            Log::info("ui: no sprite named '{}'", q.sprite);
            return;
        }
        glm::vec3 corners[4] = {place(-half), place({half.x, -half.y}), place(half),
                                place({-half.x, half.y})};
        push(corners, rect->uvMin, rect->uvMax, q.colour, -half, half, {0, 0, 0, fillEdge}, 1);
        break;
    }
    case UiQuad::Kind::Text:
        addText(q, centre, right, up);
        break;
    }
}

void UiBatch::addText(const UiQuad& q, glm::vec2 centre, glm::vec2 right, glm::vec2 up) {
    if (q.text.empty() || q.fontSize <= 0) return;
    glm::vec2 half = q.size * 0.5f;
    // Shift from the rectangle's centre to its left edge, right edge or middle, matching the align
    // given to layout().
    float anchor = q.align < 0 ? -half.x : q.align > 0 ? half.x : 0;
    float fillEdge = -half.x + std::clamp(q.fill, 0.0f, 1.0f) * q.size.x;
    glyphs_.clear();
    font_.layout(q.text, q.fontSize, q.align, q.bold, glyphs_);
    // A soft drop shadow under every letter first, so no shadow falls on a neighbour letter.
    glm::vec2 shadowOffset = glm::vec2(0.03f, -0.07f) * q.fontSize;
    // Scaled by the text's own alpha, so fading text takes its shadow with it.
    glm::vec4 shadowColour(0.1f, 0.06f, 0.2f, 0.35f * q.colour.w);
    for (int pass = 0; pass < 2; ++pass) {
        bool shadow = pass == 0;
        glm::vec2 offset = shadow ? shadowOffset : glm::vec2(0);
        for (const GlyphQuad& g : glyphs_) {
            glm::vec2 lo = g.min + glm::vec2(anchor, 0), hi = g.max + glm::vec2(anchor, 0);
            auto place = [&](glm::vec2 local) {
                glm::vec2 p = centre + right * (local.x + offset.x) + up * (local.y + offset.y);
                return glm::vec3(p, 0);
            };
            glm::vec3 corners[4] = {place(lo), place({hi.x, lo.y}), place(hi), place({lo.x, hi.y})};
            glm::vec4 shape =
                shadow ? glm::vec4(1.5f, 2.5f, 0, fillEdge) : glm::vec4(0, 0, 0, fillEdge);
            // lo and hi leave out the shadow offset, so a letter and its shadow carry the same
            // locals and are filled up to the same point.
            push(corners, g.uvMin, g.uvMax, shadow ? shadowColour : q.colour, lo, hi, shape, 2);
        }
    }
}

void UiBatch::addLabel(const TextLabel& label, glm::vec3 origin, glm::vec3 right, glm::vec3 up) {
    glyphs_.clear();
    // Laid out at the atlas size; `right` and `up` carry the scale to world units.
    font_.layout(label.text, Font::kBasePixels, label.align, label.bold, glyphs_);
    // An outline with alpha 0 starts at pass 1, so no halo quads are made.
    for (int pass = label.outline.w > 0 ? 0 : 1; pass < 2; ++pass) {
        bool halo = pass == 0;
        for (const GlyphQuad& g : glyphs_) {
            auto place = [&](glm::vec2 p) { return origin + right * p.x + up * p.y; };
            glm::vec3 corners[4] = {place(g.min), place({g.max.x, g.min.y}), place(g.max),
                                    place({g.min.x, g.max.y})};
            glm::vec4 shape =
                halo ? glm::vec4(3.5f, 2.5f, 0, kNoFill) : glm::vec4(0, 0, 0, kNoFill);
            push(corners, g.uvMin, g.uvMax, halo ? label.outline : label.colour, g.min, g.max,
                 shape, 2);
        }
    }
}

} // namespace engine
