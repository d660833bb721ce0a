#include "devtools/AutoPlayer.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <cmath>

namespace {

const char* stateName(GameState s) {
    switch (s) {
    case GameState::Ready: return "Ready";
    case GameState::Playing: return "Playing";
    case GameState::Throw: return "Throw";
    case GameState::Throwing: return "Throwing";
    case GameState::Finish: return "Finish";
    case GameState::Completed: return "Completed";
    }
    return "?";
}

} // namespace

void AutoPlayer::onStart() {
    lastState = State::gameState;
    engine::Log::info("autoplay: state {}", stateName(lastState));
}

void AutoPlayer::touch(engine::InputEvent::Kind kind, engine::Vec2 at) {
    scene().service<engine::Input>()->push({kind, 0, engine::Key::None, at});
}

// A finger weaving left and right over the middle of the screen, as a player chasing food.
engine::Vec2 AutoPlayer::fingerAt(float seconds) const {
    const auto* screen = scene().service<engine::Screen>();
    float w = static_cast<float>(screen->width), h = static_cast<float>(screen->height);
    float sway = std::sin(seconds * 1.3f) * 0.18f + std::sin(seconds * 0.47f) * 0.1f;
    return {w * (0.5f + sway), h * 0.55f};
}

void AutoPlayer::onUpdate() {
    using Kind = engine::InputEvent::Kind;
    if (State::gameState != lastState) {
        lastState = State::gameState;
        engine::Log::info("autoplay: state {}", stateName(lastState));
        if (lastState == GameState::Ready) readyFrames = 0;
    }
    switch (State::gameState) {
    case GameState::Ready:
        if (++readyFrames == startDelayFrames && !fingerDown) {
            dragSeconds = 0;
            touch(Kind::TouchDown, fingerAt(0));
            fingerDown = true;
        }
        break;
    case GameState::Playing:
        if (fingerDown) {
            dragSeconds += scene().time().delta;
            touch(Kind::TouchMove, fingerAt(dragSeconds));
        }
        break;
    default:
        break;
    }
}
