// The flat list the renderer draws the UI from: one item per image or text of every active
// canvas, in drawing order (overlay canvases by sort order, then hierarchy order: later items
// are on top). Colours already carry the canvas alpha and any disabled-button tint.
#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/Graphics.h"

#include <string>
#include <vector>

namespace engine {

enum class UiDrawKind : uint8_t {
    Solid,       // a filled rectangle in `color`
    RoundedRect, // a filled rectangle with corners of `cornerRadius` pixels
    Sprite,      // the sprite named `sprite`, tinted by `color`
    Text,        // `text` at `fontSize` pixels, placed in the box by `alignment`
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Solid;
    // False: a screen overlay item, placed by the pixel fields below. True: an item of a
    // world-space canvas, placed by `model` (the pixel fields are then left at zero).
    bool worldSpace = false;

    // Screen pixels, origin bottom left, y up: the element's box with its scale applied,
    // around the element's centre. Draw it turned by `rotationRadians` (counter-clockwise)
    // about its own centre; the turn about the pivot is already in the centre's position.
    float x = 0, y = 0, w = 0, h = 0;
    float rotationRadians = 0;

    Vec4 color{1, 1, 1, 1}; // straight alpha, 0..1
    float fillAmount = 1;   // 0..1: only the left part of the box (and of the sprite) shows
    float cornerRadius = 0; // pixels, RoundedRect only

    std::string sprite; // Sprite only
    std::string text;   // Text only
    float fontSize = 0; // pixels (line height), Text only
    TextAlign alignment = TextAlign::Center;
    bool bold = false;

    // The element's rectangle in its own space (canvas units: x, y of the lower-left corner,
    // then width, height) and the matrix from that space to screen pixels (overlay, z = 0)
    // or to world units (world space).
    Vec4 localRect{0, 0, 0, 0};
    Mat4 model{1};
    const Object* object = nullptr; // the UI object, for debugging and tests
};

using UiDrawList = std::vector<UiDrawItem>;

} // namespace engine
