/*
 * Sways the hand between two local x positions with a coroutine that starts itself again, while
 * the frame update watches for the press that hides the parent.
 */
#include "hints/TapToStart.h"

#include "hints/FingerTips.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kSwaySeconds = 0.8f;
constexpr float kLeftX = -122, kRightX = 138; // canvas units
} // namespace

void TapToStart::onStart() {
    startRoutine(Hand());
}

engine::RoutineTask TapToStart::Hand() {
    engine::Tweens& tweens = tweensOf(object());
    // Each wait lets one sway finish before the next begins; a full round takes 1.6 s.
    co_await engine::completion(tweens.localMoveX(object(), kLeftX, kSwaySeconds));
    co_await engine::completion(tweens.localMoveX(object(), kRightX, kSwaySeconds));
    startRoutine(Hand());
}

void TapToStart::onUpdate() {
    if (!PressBegan(scene())) return;
    if (engine::Object* parent = object().parent()) parent->setActive(false);
}
