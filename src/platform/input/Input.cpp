/*
 * Turns raw pointer and key events into the state a game reads for one frame. push() notes what is
 * now held down, tells the listener and queues the event; update() later drops the marks that last
 * a single frame and applies the queue in order. So two pictures exist side by side: what the
 * backend holds at this moment, and what the current frame shows, which catches up at the next
 * update(). holdBack() relies on the first to release everything through the same queue before it
 * shuts push() off.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum. The assertion below
// checks only the count: two swapped names would still compile.
constexpr const char* kKeyNames[] = {
    "none", "a", "b", "c", "d",     "e",      "f",      "g",    "h",     "i",  "j",
    "k",    "l", "m", "n", "o",     "p",      "q",      "r",    "s",     "t",  "u",
    "v",    "w", "x", "y", "z",     "0",      "1",      "2",    "3",     "4",  "5",
    "6",    "7", "8", "9", "space", "escape", "return", "left", "right", "up", "down"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

} // namespace

const char* keyName(Key key) {
    return kKeyNames[static_cast<int>(key)];
}

Key keyFromName(const std::string& name) {
    std::string lower = name;
    // The cast matters: tolower is undefined for a negative char other than EOF, which a non-ASCII
    // byte can be.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        if (lower == kKeyNames[i]) return static_cast<Key>(i);
    return Key::None;
}

// Relies on the letters and digits each being contiguous in Key, with Space first after them; keys
// added at the end are listed by themselves.
std::string keyNameList() {
    std::string list = std::string(keyName(Key::A)) + ".." + keyName(Key::Z) + ", " +
                       keyName(Key::Num0) + ".." + keyName(Key::Num9);
    for (int i = static_cast<int>(Key::Space); i < static_cast<int>(Key::Count); ++i)
        list += std::string(", ") + kKeyNames[i];
    return list;
}

void Input::push(const InputEvent& e) {
    using K = InputEvent::Kind;
    // Held events return before track(), so a finger pressed during the hold stays unknown, and
    // its later moves and lift are ignored once play resumes.
    if (heldBack_) {
        // A lift counts only after a press while held: not a finger lifted as the pause began.
        if (e.kind == K::TouchDown || e.kind == K::MouseDown) pressed_ = true;
        if ((pressed_ && (e.kind == K::TouchUp || e.kind == K::MouseUp)) || e.kind == K::KeyDown)
            tapped_ = true;
        return;
    }
    track(e);
    if (onEvent) onEvent(e);
    queue_.push_back(e);
}

void Input::track(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto finger = std::find_if(fingersDown_.begin(), fingersDown_.end(),
                               [&](const auto& f) { return f.first == e.id; });
    switch (e.kind) {
    case K::TouchDown:
        // A repeated down for a known finger keeps the existing entry, as touchEvent() does.
        if (finger == fingersDown_.end()) fingersDown_.emplace_back(e.id, e.position);
        break;
    case K::TouchMove:
        if (finger != fingersDown_.end()) finger->second = e.position;
        break;
    case K::TouchUp:
    case K::TouchCancel:
        if (finger != fingersDown_.end()) fingersDown_.erase(finger);
        break;
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseCancel:
        if (valid(e.id)) buttonsDown_[e.id] = e.kind == K::MouseDown;
        pointer_ = e.position;
        break;
    case K::MouseMove:
        pointer_ = e.position;
        break;
    case K::KeyDown:
    case K::KeyUp:
        keysDown_[static_cast<int>(e.key)] = e.kind == K::KeyDown;
        break;
    }
}

void Input::holdBack(bool on) {
    using K = InputEvent::Kind;
    // Reset even when the hold state does not change, so calling this again during a hold starts a
    // fresh wait for a tap.
    tapped_ = pressed_ = false;
    if (on == heldBack_) return;
    if (on) {
        // Iterates over a copy because each push() erases that finger from fingersDown_ through
        // track().
        auto fingers = fingersDown_;
        for (const auto& [id, at] : fingers)
            push({K::TouchCancel, id, Key::None, at});
        for (int b = 0; b < kMouseButtons; ++b)
            if (buttonsDown_[b]) push({K::MouseCancel, b, Key::None, pointer_});
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            if (keysDown_[k]) push({K::KeyUp, 0, static_cast<Key>(k), {0, 0}});
    }
    // Set only after the releases are pushed; earlier, push() would swallow them and the game
    // would keep seeing held input.
    heldBack_ = on;
}

Touch* Input::findTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::update() {
    // Last frame's ended touches go; the rest settle to stationary until they move again.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Follows the removal and the reset above, so the ended phase lasts one full frame. Down and
    // up both queued before frame 5 show Began in 5, Ended in 6, and the touch is gone in 7.
    for (int id : endNextFrame_)
        if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
    endNextFrame_.clear();
    // Only the one-frame marks are cleared; held carries over until a release or cancel. A press
    // and release in the same queue leave down and up both true, with held false.
    for (auto& b : mouse_)
        b.down = b.up = b.cancelled = false;
    for (auto& k : keys_)
        k.down = k.up = false;

    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events)
        apply(e);
}

void Input::apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
        touchEvent(e.kind, e.id, e.position);
        if (touchAsMouse_) {
            // Chosen before the comparison below, so the same down event also presses the mouse. A
            // second finger already down is not promoted when the first lifts; the next new down
            // takes over.
            if (e.kind == K::TouchDown && primaryFinger_ < 0) primaryFinger_ = e.id;
            if (e.id == primaryFinger_) {
                K mk = e.kind == K::TouchDown     ? K::MouseDown
                       : e.kind == K::TouchMove   ? K::MouseMove
                       : e.kind == K::TouchCancel ? K::MouseCancel
                                                  : K::MouseUp;
                mouseEvent(mk, 0, e.position);
                if (e.kind == K::TouchUp || e.kind == K::TouchCancel) primaryFinger_ = -1;
            }
        }
        break;
    case K::MouseDown:
    case K::MouseUp:
    case K::MouseCancel:
    case K::MouseMove:
        mouseEvent(e.kind, e.id, e.position);
        // The mouse state is already updated here, so a move reaches the touch only while button 0
        // is held. Calling touchEvent() directly, not apply(), keeps the two emulations from
        // feeding each other.
        if (mouseAsTouch_ && (e.id == 0 || e.kind == K::MouseMove)) {
            bool pressed = mouse_[0].held || e.kind == K::MouseUp;
            if (e.kind == K::MouseDown)
                touchEvent(K::TouchDown, 0, e.position);
            else if (e.kind == K::MouseUp)
                touchEvent(K::TouchUp, 0, e.position);
            else if (e.kind == K::MouseCancel)
                touchEvent(K::TouchCancel, 0, e.position);
            else if (pressed)
                touchEvent(K::TouchMove, 0, e.position);
        }
        break;
    case K::KeyDown: {
        auto& k = keys_[static_cast<int>(e.key)];
        // Repeated key-down events while the key is held do not raise down again.
        if (!k.held) k.down = true;
        k.held = true;
        break;
    }
    case K::KeyUp: {
        auto& k = keys_[static_cast<int>(e.key)];
        if (k.held) k.up = true;
        k.held = false;
        break;
    }
    }
}

void Input::touchEvent(InputEvent::Kind kind, int id, glm::vec2 pos) {
    using K = InputEvent::Kind;
    Touch* t = findTouch(id);
    if (kind == K::TouchDown) {
        if (t) return; // a finger already down cannot go down again
        touches_.push_back({id, pos, {0, 0}, TouchPhase::Began});
        return;
    }
    if (!t) return;
    if (kind == K::TouchMove) {
        // Sums all moves of the frame: x going 10, 14, 20 gives 4 + 6 = 10.
        t->deltaPosition += pos - t->position;
        t->position = pos;
        // Began is left alone, so a finger that lands and moves in one frame is still seen as new.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        return;
    }
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A finger that began this frame shows Began now and ends next frame, so no tap is lost.
    if (t->phase == TouchPhase::Began) {
        endNextFrame_.push_back(id);
        return;
    }
    t->phase = kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
}

void Input::mouseEvent(InputEvent::Kind kind, int button, glm::vec2 pos) {
    using K = InputEvent::Kind;
    // Stored before the button check, so the position follows even an event whose button is out of
    // range.
    mousePosition_ = pos;
    if (!valid(button)) return;
    Button& b = mouse_[button];
    if (kind == K::MouseDown && !b.held) {
        b.down = true;
        b.held = true;
    } else if (kind == K::MouseUp && b.held) {
        b.up = true;
        b.held = false;
    } else if (kind == K::MouseCancel && b.held) {
        b.cancelled = true;
        b.held = false;
    }
}

} // namespace engine
