// Pointer events on the UI: the pointer-over-UI test per pointer, and button presses and
// clicks in the frame's UI phase. Pointers are touch finger ids and the mouse as -1. While any
// touch is down the mouse is left out, so a mouse emulating a finger (or a finger emulating
// the mouse) counts once.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <optional>
#include <vector>

namespace engine {

class Button;
class Scene;
class Ui;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    EventSystem(Scene& scene, Ui& ui) : scene_(scene), ui_(ui) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // True when the pointer is over a raycast target of an active overlay canvas now. A finger
    // that is not down is over nothing.
    bool isPointerOverUI(int pointerId = kMousePointer);
    // UI phase: a press starts on the topmost raycast target's button if it is interactable;
    // a release over the same button clicks it. Anything on top of a button (a panel's image)
    // blocks it, and a non-interactable button swallows the press without a click.
    void process();
    // The button a pointer is holding down, or null.
    Button* pressedButton(int pointerId) const;

private:
    struct Press {
        int pointer;
        Ref<Button> button;
    };
    std::optional<Vec2> pointerPosition(int pointerId) const;
    Button* buttonAt(Vec2 screenPixel);
    void press(int pointer, Vec2 screenPixel);
    void release(int pointer, Vec2 screenPixel);
    void forget(int pointer);

    Scene& scene_;
    Ui& ui_;
    std::vector<Press> presses_;
    bool layoutStale_ = false; // a click handler may have changed the UI
};

} // namespace engine
