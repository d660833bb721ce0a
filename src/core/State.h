// The one process-wide game phase; the flow controller, the ball and the upgrade panel read it
// every frame to decide which of their duties run.
#pragma once

#include <cstdint>

class State {
public:
    enum class GameState : int32_t {
        Ready = 0,     // level loaded, waiting for the first touch
        Playing = 1,   // the ball rolls along the track
        Throw = 2,     // end of the track: the aim swings until the finger lifts
        Throwing = 3,  // the ball flies onto the cone
        Finish = 4,    // declared, never entered
        Completed = 5, // the girl reacts; over until the next level loads
    };
    static inline GameState gameState = GameState::Ready;
};

using GameState = State::GameState;
