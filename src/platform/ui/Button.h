// A button: a press and a release over the same button is a click (the event system decides).
// A non-interactable button ignores presses and shows its disabled look: its target image
// (the image on its own object unless set) is tinted.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Listeners.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiComponent.h"

namespace engine {

class Graphic;

class Button : public UiComponent {
public:
    UiKind uiKind() const override { return UiKind::Button; }

    bool interactable = true;
    Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f}; // multiplies the target's colour
    Ref<Graphic> target;                          // null: the image on this object
    Listeners<> onClick;

    // Interactable, enabled and on an active object.
    bool acceptsPresses() const { return interactable && isActiveAndEnabled(); }
    // The graphic that shows the disabled look (may be null).
    Graphic* targetGraphic() const;
};

} // namespace engine
