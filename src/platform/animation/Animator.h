// Plays an AnimatorController on its object. Each advance (the animator phase of the frame):
//   1. the first advance after being enabled enters the default state;
//   2. otherwise the state's clock moves by delta x speed;
//   3. transitions are checked (any-state ones first, then the state's own, in the order added);
//      the first whose conditions hold fires: its trigger is consumed, the old state's
//      behaviours get onStateExit, then the new state's get onStateEnter, and the new state
//      starts at its beginning. Checking repeats, so chained exits fire in the same frame;
//   4. the current state's pose function runs.
// Triggers stay set until a transition consumes them or resetTrigger clears them. Being
// disabled forgets the state and the triggers; enabled again, it starts over.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    float speed = 1; // playback speed: 2 plays every state in half its length

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Unknown names are reported on the error log and ignored.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;

    // Empty before the first advance.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const { return currentStateName() == name; }
    // Lengths played in the current state (not wrapped: 2.5 is halfway through a third loop).
    float normalizedTime() const;

    // Plays deltaSeconds (scaled game time) of the state machine.
    void advance(float deltaSeconds);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void reset();
    bool triggerOn(int index) const;
    const AnimatorController::Transition* readyTransition() const;
    // Runs the callbacks; false if one of them disabled this animator (then stop at once).
    bool exitState();
    bool enterState(int state);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> triggers_;
    int state_ = -1;
    float stateSeconds_ = 0;
    uint32_t epoch_ = 0; // bumped by reset and disable, so callbacks that do either are seen
};

} // namespace engine
