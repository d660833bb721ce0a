// Small builders for UI objects: a rectangle under a parent, with an image or a text on it.
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace uibuild {

// A UI object anchored at `anchor` of its parent, its pivot at `pivot`, placed at `position`
// (canvas units from the anchor) with `size`.
engine::Object& node(engine::Object& parent, const std::string& name, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});
engine::Image& image(engine::Object& object, engine::Vec4 colour, float cornerRadius = 0,
                     const std::string& sprite = "");
engine::Text& text(engine::Object& object, const std::string& value, float size,
                   engine::Vec4 colour, bool bold = true);

} // namespace uibuild
