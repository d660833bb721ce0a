#include "run/ThrowTarget.h"

#include "core/State.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

void ThrowTarget::onUpdate() {
    bool aiming = State::gameState == GameState::Throw;
    if (aiming != shown) { // not a walk and a new list every frame of the run
        for (auto* renderer : object().getAllInChildren<engine::MeshRenderer>(true))
            renderer->setEnabled(aiming);
        shown = aiming;
    }
    if (!aiming) return;
    time += scene().time().delta;
    // Never across: its width is the window the release is graded by.
    float s = 1 + breathe * std::sin(time * 6);
    transform().setLocalScale(engine::Vec3(1, s, s));
}
