/*
 * Creates UI objects in two steps, a placed rectangle first and then a graphic on it, and returns
 * references so callers can adjust what was made.
 */
#include "content/UiBuild.h"

#include "platform/core/Scene.h"

namespace uibuild {

engine::Object& node(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
    engine::Object& o = parent.scene().create(name, &parent);
    auto& rect = o.add<engine::RectTransform>();
    // With both anchors at one point the rectangle does not stretch with its parent, so the size
    // delta is its full size.
    rect.setAnchors(anchor, anchor);
    rect.setPivot(pivot);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return o;
}

engine::Image& image(engine::Object& object, engine::Vec4 colour, float cornerRadius,
                     const std::string& sprite) {
    auto& img = object.add<engine::Image>();
    img.color = colour;
    img.cornerRadius = cornerRadius;
    // An empty name is passed on as it is, for plain coloured rectangles.
    img.sprite = sprite;
    return img;
}

engine::Text& text(engine::Object& object, const std::string& value, float size,
                   engine::Vec4 colour, bool bold) {
    auto& t = object.add<engine::Text>();
    t.text = value;
    t.fontSize = size;
    t.color = colour;
    t.bold = bold;
    return t;
}

} // namespace uibuild
