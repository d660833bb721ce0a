// The common base of the UI components, so the layout pass can sort an object's components
// with one cast each instead of one per UI type.
#pragma once

#include "platform/core/Component.h"

namespace engine {

enum class UiKind : uint8_t { Canvas, Rect, Image, Text, Button };

class UiComponent : public Component {
public:
    virtual UiKind uiKind() const = 0;
};

} // namespace engine
