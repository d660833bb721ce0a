// The animators of a scene (a scene service, set by the world): every enabled Animator, in the
// order they were enabled, advanced once per frame after the tweens.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Animator;

class Animators {
public:
    // Phase 8: scaled seconds of this frame. Animators enabled by a state callback start next
    // frame; those disabled by one are skipped at once.
    void advance(float deltaSeconds);

    void add(Animator& animator);
    void remove(Animator& animator);
    size_t size() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_; // null: removed while advancing
    bool advancing_ = false;
    bool compactNeeded_ = false;
};

} // namespace engine
