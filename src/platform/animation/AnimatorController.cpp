/*
 * Builds the tables an Animator plays from, turning names into indexes as entries are added.
 * Lookups are linear searches that give -1 for an unknown name, so states and triggers have to be
 * added before the transitions, behaviours or default that name them. States and triggers are
 * appended and not removed, which keeps the indexes stored in transitions valid.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <fmt/core.h>

namespace engine {

// Controllers are authored in code; a bad name is reported and the entry left out, so the
// animator plays on without it instead of indexing past its tables.

void AnimatorController::addState(AnimatorStateDef def) {
    if (stateIndex(def.name) >= 0) {
        Log::error(fmt::format("animator: state \"{}\" added twice", def.name));
        return;
    }
    states_.push_back({std::move(def), {}});
}

void AnimatorController::setDefaultState(const std::string& name) {
    int index = stateIndex(name);
    if (index < 0) {
        Log::error(fmt::format("animator: unknown default state \"{}\"", name));
        return;
    }
    defaultState_ = index;
}

void AnimatorController::addTrigger(std::string name) {
    // A repeated name keeps its first index, so one name never gets two flags in an animator.
    if (triggerIndex(name) < 0) triggers_.push_back(std::move(name));
}

void AnimatorController::addTransition(const AnimatorTransition& t) {
    // For from and trigger, -1 means "any" or "none" but also a name not found, so the checks
    // below look at the original strings to tell them apart.
    Transition compiled{t.from.empty() ? -1 : stateIndex(t.from), stateIndex(t.to),
                        t.trigger.empty() ? -1 : triggerIndex(t.trigger), t.exitTime};
    const char* fault = nullptr;
    if (!t.from.empty() && compiled.from < 0) fault = "from an unknown state";
    if (compiled.to < 0) fault = "to an unknown state";
    if (!t.trigger.empty() && compiled.trigger < 0) fault = "on an unknown trigger";
    // With neither condition it would be ready at every check. When several faults apply, the last
    // one found is logged.
    if (t.trigger.empty() && !t.exitTime) fault = "without a trigger or an exit time";
    if (fault) {
        Log::error(fmt::format("animator: transition \"{}\" -> \"{}\" {}",
                               t.from.empty() ? "any state" : t.from, t.to, fault));
        return;
    }
    // Any-state transitions stay ahead of the others.
    auto at = compiled.from < 0 ? std::find_if(transitions_.begin(), transitions_.end(),
                                               [](const Transition& x) { return x.from >= 0; })
                                : transitions_.end();
    // With from values -1, -1, 0, 2 in the list, a new any-state entry goes in at position 2, one
    // from state 1 at the end.
    transitions_.insert(at, compiled);
}

void AnimatorController::addBehaviour(const std::string& state,
                                      std::shared_ptr<StateBehaviour> behaviour) {
    int index = stateIndex(state);
    if (index < 0) {
        Log::error(fmt::format("animator: behaviour on unknown state \"{}\"", state));
        return;
    }
    states_[index].behaviours.push_back(std::move(behaviour));
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].def.name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::triggerIndex(const std::string& name) const {
    for (size_t i = 0; i < triggers_.size(); ++i)
        if (triggers_[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
