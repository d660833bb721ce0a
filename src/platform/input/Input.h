// Per-frame input state: touches, mouse buttons and position, keys. A backend (SDL, browser,
// a script) feeds raw events between frames; update() at the start of a frame turns them into
// this frame's state. Positions are screen pixels, origin bottom left, y up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

// In rows, as the names below are listed.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Return, Left, Right, Up, Down,
    Count
};
// clang-format on
// "a".."z", "0".."9", "space", "escape", "return", "left", "right", "up", "down".
const char* keyName(Key key);
Key keyFromName(const std::string& name); // either case; Key::None for no key
std::string keyNameList();                // the valid names, for an error line

// One raw event, as a backend or an input script delivers it.
struct InputEvent {
    enum class Kind : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        MouseCancel // the button was let go without a release (the game was paused under it)
    };
    Kind kind;
    int id = 0; // finger id, mouse button (0 primary, 1 right, 2 middle)
    Key key = Key::None;
    glm::vec2 position{0};
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    // Queries for this frame.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouseDown(int button) const { return valid(button) && mouse_[button].down; }
    bool mouseHeld(int button) const { return valid(button) && mouse_[button].held; }
    bool mouseUp(int button) const { return valid(button) && mouse_[button].up; }
    // Let go this frame without a release: neither a click nor a throw.
    bool mouseCancelled(int button) const { return valid(button) && mouse_[button].cancelled; }
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool keyDown(Key k) const { return keys_[static_cast<int>(k)].down; }
    bool keyHeld(Key k) const { return keys_[static_cast<int>(k)].held; }
    bool keyUp(Key k) const { return keys_[static_cast<int>(k)].up; }

    // Emulations for the platform the game runs on: the mouse's primary button acts as finger 0;
    // the first finger acts as the primary button. Each physical pointer counts once.
    void setMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    void setTouchAsMouse(bool on) { touchAsMouse_ = on; }

    // Backend side: queue a raw event for the next frame.
    void push(const InputEvent& e);
    // Start of a frame: the queued events become this frame's state.
    void update();
    // Called for every event pushed (the recorder listens here).
    std::function<void(const InputEvent&)> onEvent;

    // While the game is paused the backend's events are held back: none is queued or recorded.
    // What is held down as the hold begins is let go (a cancelled finger or button, a lifted
    // key, recorded), so no finger the player has lifted meanwhile steers after it, and none
    // throws or clicks when play goes on.
    void holdBack(bool on);
    // A tap made while held back (a finger or button pressed and lifted, a key pressed);
    // cleared by holdBack().
    bool tappedWhileHeld() const { return tapped_; }

private:
    struct Button {
        bool down = false, held = false, up = false, cancelled = false;
    };
    static bool valid(int b) { return b >= 0 && b < kMouseButtons; }
    void apply(const InputEvent& e);
    void track(const InputEvent& e);
    void touchEvent(InputEvent::Kind kind, int id, glm::vec2 pos);
    void mouseEvent(InputEvent::Kind kind, int button, glm::vec2 pos);
    Touch* findTouch(int id);

    std::vector<InputEvent> queue_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_; // fingers that began and ended within one frame
    std::array<Button, kMouseButtons> mouse_{};
    std::array<Button, static_cast<int>(Key::Count)> keys_{};
    glm::vec2 mousePosition_{0};
    int primaryFinger_ = -1; // the finger that drives the emulated mouse
    // What the backend holds down, as pushed (the state above lags it by a frame).
    std::vector<std::pair<int, glm::vec2>> fingersDown_;
    std::array<bool, kMouseButtons> buttonsDown_{};
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    glm::vec2 pointer_{0};
    bool heldBack_ = false, pressed_ = false, tapped_ = false;
    bool mouseAsTouch_ = false;
    bool touchAsMouse_ = false;
};

} // namespace engine
