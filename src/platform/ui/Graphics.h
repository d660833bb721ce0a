// What a UI object shows: an image (sprite or solid colour, rounded corners, horizontal fill)
// or a text. Both fill their object's rectangle; the renderer draws them from the draw list.
#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/UiComponent.h"

#include <string>

namespace engine {

class Graphic : public UiComponent {
public:
    Vec4 color{1, 1, 1, 1};    // straight alpha, 0..1
    bool raycastTarget = true; // pointer tests and button presses see it
};

class Image : public Graphic {
public:
    UiKind uiKind() const override { return UiKind::Image; }

    std::string sprite;     // a name from the renderer's sprite table; empty: solid colour
    float fillAmount = 1;   // 0..1, the part shown from the left edge
    float cornerRadius = 0; // canvas units; above 0 a solid image is a rounded rectangle
};

enum class TextAlign : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; } // labels on buttons must not swallow the press

    UiKind uiKind() const override { return UiKind::Text; }

    std::string text;
    float fontSize = 40; // line height, canvas units
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
};

} // namespace engine
