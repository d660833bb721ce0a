/*
 * Turns the frame's touch and mouse input into button clicks and answers pointer-over-UI queries.
 * Each frame, process lays out the UI, then feeds touches, or the mouse when there are none, to
 * press, release and forget. These share presses_, which links a pointer to the button it went
 * down on until it is released or cancelled.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

#include <algorithm>

namespace engine {

std::optional<Vec2> EventSystem::pointerPosition(int pointerId) const {
    const Input* input = scene_.service<Input>();
    if (!input) return std::nullopt;
    if (pointerId == kMousePointer) return input->mousePosition();
    for (const Touch& t : input->touches())
        if (t.fingerId == pointerId) return t.position;
    return std::nullopt;
}

// Lays out on each call, ignoring layoutStale_, because callers may ask outside process, when that
// flag says nothing about later UI changes.
bool EventSystem::isPointerOverUI(int pointerId) {
    std::optional<Vec2> position = pointerPosition(pointerId);
    if (!position) return false;
    ui_.layout();
    return ui_.hitTest(*position).graphic != nullptr;
}

Button* EventSystem::pressedButton(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointer == pointerId) return p.button.get();
    return nullptr;
}

Button* EventSystem::buttonAt(Vec2 screenPixel) {
    if (layoutStale_) {
        ui_.layout();
        layoutStale_ = false;
    }
    return ui_.hitTest(screenPixel).button;
}

void EventSystem::forget(int pointer) {
    std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
}

void EventSystem::press(int pointer, Vec2 screenPixel) {
    // Dropping an older entry first keeps at most one press per pointer, which pressedButton
    // relies on as it returns the first match.
    forget(pointer);
    Button* button = buttonAt(screenPixel);
    if (button && button->acceptsPresses()) presses_.push_back({pointer, button});
}

void EventSystem::release(int pointer, Vec2 screenPixel) {
    Button* pressed = pressedButton(pointer);
    forget(pointer);
    // The null test must come first: with no press, empty space under the pointer would otherwise
    // compare equal, null to null.
    if (!pressed || buttonAt(screenPixel) != pressed || !pressed->acceptsPresses()) return;
    // Set before the handler runs, so a second finger released in the same frame is tested against
    // a fresh layout.
    layoutStale_ = true;
    pressed->onClick.invoke();
}

void EventSystem::process() {
    const Input* input = scene_.service<Input>();
    if (!input) return;
    ui_.layout();
    layoutStale_ = false;
    for (const Touch& t : input->touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            press(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
            release(t.fingerId, t.position);
            break;
        case TouchPhase::Canceled:
            forget(t.fingerId);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            break;
        }
    }
    if (input->touchCount() > 0) return;
    // Down is handled before up, so a press and release within one frame still click.
    if (input->mouseDown(0)) press(kMousePointer, input->mousePosition());
    if (input->mouseUp(0)) release(kMousePointer, input->mousePosition());
    if (input->mouseCancelled(0)) forget(kMousePointer);
}

} // namespace engine
