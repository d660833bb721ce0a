// The built-in player of --autoplay: taps to start, then drags like a finger would, through the
// same input queue a real touch screen fills. It looks a few units down the track: it dodges
// obstacles and thorns, takes the raising gate of a pair and otherwise steers for food. Logs
// each game state it passes, so a headless run reads as the road of a level.
#pragma once

#include "core/BaseBehaviour.h"
#include "core/State.h"
#include "platform/input/Input.h"

class AutoPlayer : public BaseBehaviour {
public:
    int startDelayFrames = 30; // frames in Ready before the tap
    float lookAhead = 9;       // world units down the track it plans for

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void touch(engine::InputEvent::Kind kind, engine::Vec2 at);
    // Where across the track (the ball's steering position) it wants to be.
    float chooseLane() const;
    void logState();

    GameState lastState = GameState::Ready;
    int readyFrames = 0;
    bool fingerDown = false;
    engine::Vec2 finger{0};
};
