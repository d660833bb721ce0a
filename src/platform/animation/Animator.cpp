/*
 * Steps one state machine per animator: advance moves the clock of the current state, follows
 * ready transitions and hands the resulting time to the pose function. State callbacks may reset
 * or disable the animator in the middle of an advance, so exitState and enterState compare epoch_
 * around each call and make advance stop when it has moved. A state_ of -1 means that no state has
 * been entered yet.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/Animators.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>

namespace engine {
namespace {

// A state graph whose exits chain forever (exit time 0 both ways) stops after this many hops.
constexpr int kMaxTransitionsPerAdvance = 8;

// currentStateName returns a reference, so its answer for no state needs a string that outlives
// the call.
const std::string kNoState;

} // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    reset();
}

void Animator::reset() {
    ++epoch_;
    state_ = -1;
    stateSeconds_ = 0;
    triggers_.assign(controller_ ? controller_->triggers().size() : 0, false);
}

void Animator::onEnable() {
    reset();
    if (Animators* animators = scene().service<Animators>()) animators->add(*this);
}

void Animator::onDisable() {
    // Moving the epoch lets a disable from inside a state callback end the running advance. The
    // state and triggers are cleared by the reset in onEnable.
    ++epoch_;
    if (Animators* animators = scene().service<Animators>()) animators->remove(*this);
}

void Animator::setTrigger(const std::string& name) {
    int index = controller_ ? controller_->triggerIndex(name) : -1;
    if (index < 0) {
        Log::error(
            fmt::format("animator on \"{}\": unknown trigger \"{}\"", object().name(), name));
        return;
    }
    // The flags were sized at the last reset; a trigger added to the controller since then has an
    // index past their end.
    if (static_cast<size_t>(index) >= triggers_.size()) triggers_.resize(index + 1, false);
    triggers_[index] = true;
}

void Animator::resetTrigger(const std::string& name) {
    int index = controller_ ? controller_->triggerIndex(name) : -1;
    if (triggerOn(index)) triggers_[index] = false;
}

bool Animator::isTriggerSet(const std::string& name) const {
    int index = controller_ ? controller_->triggerIndex(name) : -1;
    return triggerOn(index);
}

bool Animator::triggerOn(int index) const {
    return index >= 0 && static_cast<size_t>(index) < triggers_.size() && triggers_[index];
}

const std::string& Animator::currentStateName() const {
    return state_ < 0 ? kNoState : controller_->states()[state_].def.name;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    float length = controller_->states()[state_].def.lengthSeconds;
    return length > 0 ? stateSeconds_ / length : 1; // a state without length is over at once
}

void Animator::advance(float deltaSeconds) {
    if (!controller_ || controller_->states().empty()) return;
    if (state_ < 0) {
        if (!enterState(controller_->defaultState())) return;
    } else {
        stateSeconds_ = std::max(0.0f, stateSeconds_ + deltaSeconds * speed);
    }
    for (int hop = 0; hop < kMaxTransitionsPerAdvance; ++hop) {
        const AnimatorController::Transition* t = readyTransition();
        if (!t) break;
        // Consumed before the callbacks run, so a callback that sets the same trigger again leaves
        // it set for the next check.
        if (t->trigger >= 0) triggers_[t->trigger] = false;
        // t points into the controller, which a callback may replace, so t->to is read after
        // exitState has found the epoch unchanged.
        if (!exitState() || !enterState(t->to)) return;
    }
    const AnimatorStateDef& def = controller_->states()[state_].def;
    if (!def.pose) return;
    float t = normalizedTime();
    // At 2.5 lengths a looping state is posed at 0.5, a non-looping one at 1.
    def.pose(object(), def.loop ? t - std::floor(t) : std::min(t, 1.0f));
}

const AnimatorController::Transition* Animator::readyTransition() const {
    for (const auto& t : controller_->transitions()) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.trigger >= 0 && !triggerOn(t.trigger)) continue;
        if (t.exitTime && normalizedTime() < *t.exitTime) continue;
        return &t;
    }
    return nullptr;
}

bool Animator::exitState() {
    uint32_t epoch = epoch_;
    for (const auto& b : controller_->states()[state_].behaviours) {
        b->onStateExit(*this);
        if (epoch_ != epoch) return false;
    }
    return true;
}

bool Animator::enterState(int state) {
    state_ = state;
    stateSeconds_ = 0;
    uint32_t epoch = epoch_;
    for (const auto& b : controller_->states()[state_].behaviours) {
        b->onStateEnter(*this);
        if (epoch_ != epoch) return false;
    }
    return true;
}

} // namespace engine
