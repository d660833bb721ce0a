/*
 * Advances a list of animators that their own callbacks may change: removals during the loop leave
 * null slots, swept out afterwards.
 */
#include "platform/animation/Animators.h"

#include "platform/animation/Animator.h"

#include <algorithm>

namespace engine {

void Animators::advance(float deltaSeconds) {
    advancing_ = true;
    // Indexing survives a push_back that moves the storage, and n, taken up front, leaves
    // newcomers out.
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i]) a->advance(deltaSeconds);
    advancing_ = false;
    if (compactNeeded_) {
        std::erase(animators_, nullptr);
        compactNeeded_ = false;
    }
}

void Animators::add(Animator& animator) {
    animators_.push_back(&animator);
}

void Animators::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (advancing_) {
        *it = nullptr;
        // Erasing at once would shift later animators down and make the loop skip one.
        compactNeeded_ = true;
    } else {
        animators_.erase(it);
    }
}

} // namespace engine
