// Animator state machines: a shared controller of named states (a length, looping or not, and
// a pose function that moves child transforms procedurally), triggers and transitions, played
// by an Animator component on each animated object. State behaviours get callbacks when their
// state is entered and left. Animators advance in their own frame phase, after the tweens; the
// Animators scene service runs them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Animator;
class Object;

// Attached to a state; one instance serves every animator playing the controller, so keep
// per-animator data on the animator's object, not here.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator&) {}
    virtual void onStateExit(Animator&) {}
};

// Poses the animated object's children at a point of the state: 0 at its start, 1 at its end
// (a looping state wraps back to 0 every length; a non-looping one holds 1).
using PoseFunction = std::function<void(Object& root, float normalizedTime)>;

struct AnimatorStateDef {
    std::string name;
    float lengthSeconds = 1; // at playback speed 1
    bool loop = false;
    PoseFunction pose; // optional
};

// Fires when every condition it has holds: its trigger is set (the transition consumes it), and
// the state has played to exitTime (normalized: 1 = its whole length, counting loops beyond).
struct AnimatorTransition {
    std::string from; // the state it leaves; empty: any state (checked before the state's own)
    std::string to;
    std::string trigger;             // empty: none needed
    std::optional<float> exitTime{}; // none: no exit time
};

class AnimatorController {
public:
    struct State {
        AnimatorStateDef def;
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        int trigger; // -1: none
        std::optional<float> exitTime;
    };

    // The first state added is the default one unless setDefaultState names another.
    void addState(AnimatorStateDef def);
    void setDefaultState(const std::string& name);
    void addTrigger(std::string name);
    // Names states and triggers added before; checked in the order added. A bad name is
    // reported on the error log and the entry left out.
    void addTransition(const AnimatorTransition& transition);
    void addBehaviour(const std::string& state, std::shared_ptr<StateBehaviour> behaviour);

    int stateIndex(const std::string& name) const;   // -1 if absent
    int triggerIndex(const std::string& name) const; // -1 if absent
    const std::vector<State>& states() const { return states_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    // Any-state transitions first, then those from states, each in the order added.
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

private:
    std::vector<State> states_;
    std::vector<std::string> triggers_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

} // namespace engine
