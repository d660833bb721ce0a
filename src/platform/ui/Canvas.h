// A UI canvas: the root of a tree of UI objects. A screen overlay canvas covers the screen and
// is scaled from a portrait reference size; it places its own object at the screen centre with
// that scale, so world positions below it are screen pixels. A world-space canvas is placed in
// the 3D world by its object's transform; its size is its rectangle's size delta.
#pragma once

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiComponent.h"

namespace engine {

enum class CanvasMode : uint8_t { ScreenOverlay, WorldSpace };

class Canvas : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Canvas; }

    CanvasMode mode = CanvasMode::ScreenOverlay;
    Vec2 referenceSize{1080, 1920}; // canvas units the layout was designed for (portrait)
    int sortOrder = 0;              // overlay canvases draw in this order (higher on top)
    float alpha = 1;                // multiplies the alpha of everything drawn on the canvas

    // Screen pixels per canvas unit. Chosen so the whole reference area always fits: a taller
    // phone gets extra canvas height, a wider screen extra width, and nothing designed for
    // 1080x1920 is ever cut off. 540x960 gives 0.5; 1080x2400 gives 1 (canvas 1080x2400).
    static float scaleFor(Vec2 screenPixels, Vec2 referenceSize);
    float scaleFactor() const;
    // Overlay: the screen in canvas units. World space: the own rectangle's size delta.
    Vec2 canvasSize() const;
    // Screen size in pixels (the reference size when the scene has no screen).
    Vec2 screenSize() const;
    // No canvas above it: it drives its tree (a nested canvas is a plain group).
    bool isRoot() const;
    bool isRootOverlay() const { return mode == CanvasMode::ScreenOverlay && isRoot(); }
    // Overlay: puts the object at the screen centre with the scale factor; only writes the
    // transform when it changed, so children keep their cached matrices.
    void drive() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
