// The built-in player of --autoplay: taps to start, then drags like a finger would (a weaving
// pattern), through the same input queue a real touch screen fills. Logs each game state it
// passes, so a headless run reads as the road of a level.
#pragma once

#include "core/BaseBehaviour.h"
#include "core/State.h"
#include "platform/input/Input.h"

class AutoPlayer : public BaseBehaviour {
public:
    int startDelayFrames = 30; // frames in Ready before the tap

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void touch(engine::InputEvent::Kind kind, engine::Vec2 at);
    engine::Vec2 fingerAt(float seconds) const;

    GameState lastState = GameState::Ready;
    int readyFrames = 0;
    bool fingerDown = false;
    float dragSeconds = 0;
};
