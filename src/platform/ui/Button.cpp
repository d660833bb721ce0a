/*
 * Picks the graphic to tint: the assigned target, else the object's own Image.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/ui/Graphics.h"

namespace engine {

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target.get()) return g;
    return object().get<Image>();
}

} // namespace engine
