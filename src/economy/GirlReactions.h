// The girl's reactions to the throw, as behaviours of her animator's reaction states. Entering
// one ends the run (Completed) and switches the level's mood effects; leaving it (the reaction
// has played) returns the run camera to its run framing and shows the victory screen.
#pragma once

#include "platform/animation/AnimatorController.h"

#include <functional>

// The reactions sit below the run flow: the scene assembly points this at the flow
// controller's return to its run framing.
struct GirlReactionHooks {
    static inline std::function<void()> RestoreRunCamera;
};

class HappyAnim : public engine::StateBehaviour {
public:
    void onStateEnter(engine::Animator&) override;
    void onStateExit(engine::Animator&) override;
};

class SickAnim : public engine::StateBehaviour {
public:
    void onStateEnter(engine::Animator&) override;
    void onStateExit(engine::Animator&) override;
};

class CryingAnim : public engine::StateBehaviour {
public:
    void onStateEnter(engine::Animator&) override;
    void onStateExit(engine::Animator&) override;
};
