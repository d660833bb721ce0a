// The rectangle of a UI object, relative to its parent's rectangle (in canvas units).
// The object's transform stays the source of placement: its local position is the anchor
// reference point plus the anchored position, so position tweens on UI objects just work,
// and its local scale and rotation scale and turn the rectangle (and its children) about the
// pivot.
#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/UiComponent.h"

namespace engine {

// An axis-aligned rectangle: position of the lower-left corner and size.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Size and pivot of the rectangle children lay out in.
struct UiFrame {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
};

class RectTransform : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Rect; }

    // Anchors are fractions (0..1) of the parent rectangle; equal min and max pin a point,
    // different ones stretch the rectangle with the parent.
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    // The point (fraction of the own rectangle) that sits at the anchored position and that
    // scale and rotation turn about.
    Vec2 pivot() const { return pivot_; }
    // Size beyond the anchors' span, canvas units (the plain size when the anchors meet).
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Pivot relative to the anchor reference point, canvas units (z is the local z).
    Vec3 anchoredPosition3D() const;
    Vec2 anchoredPosition() const { return Vec2(anchoredPosition3D()); }

    // Setters keep the anchored position (the object moves with its new anchors).
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchoredPosition3D(Vec3 p);
    void setAnchoredPosition(Vec2 p);
    // Stretches over the whole parent with the given insets (canvas units).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Size of the rectangle in canvas units.
    Vec2 rectSize() const;
    // The rectangle in the object's own space (canvas units, pivot at the origin).
    UiRect localRect() const;
    UiRect localRect(Vec2 size) const { return {-pivot_ * size, size}; }

    // The frame this object lays out in: its parent's rectangle, the root overlay canvas, or
    // none (zero size) for an object without a UI parent.
    static UiFrame parentFrame(const Object& object);
    // Own size for a parent frame of the given size.
    Vec2 sizeIn(const UiFrame& parent) const {
        return (anchorMax_ - anchorMin_) * parent.size + sizeDelta_;
    }
    // Re-places the object for its parent's current frame; the layout pass calls it top-down
    // (never on a root overlay canvas, which places itself).
    void layout(const UiFrame& parent) const;

private:
    Vec2 anchorRef(const UiFrame& parent) const;
    void sync() const;
    void reanchor(Vec3 anchored);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchor reference point the local position was last placed against, and the parent
    // it belonged to; a new parent adopts the local position as it is (it kept its place).
    mutable Vec2 lastRef_{0, 0};
    mutable HandleId lastParent_;
    mutable bool placed_ = false;
};

} // namespace engine
