// Root of every game component: an engine behaviour the game's helpers hang on, with its
// delayed calls. The delayed calls run as timed routines on the behaviour itself, so they stop
// when its object is deactivated or destroyed (a callback never outlives the object it uses).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routines.h"

#include <functional>

class BaseBehaviour : public engine::Behaviour {
public:
    // Calls `action` at the end of every loop of `delayedTimer` seconds, `loopTimes` loops
    // (-1 endless, 0 plays once). Loop ends keep to a fixed schedule from this call,
    // at most one per frame.
    void TarryForDelay(float delayedTimer, int loopTimes, std::function<void()> action);
    // After `delayedTimer` seconds writes "yeah" to the log once per loop; its loops take no
    // time, so `loopTimes` lines come together (one when endless). `loopTimes` is only read.
    void TarryForDelay(float delayedTimer, const int& loopTimes);
    // Waits `delaySeconds` of game time, then calls `action`. Start it on any behaviour.
    static engine::RoutineTask DelayToInvoke(std::function<void()> action, float delaySeconds);
};
