/*
 * Runs a camera pan as two chained tween sequences. Follow disables the virtual camera, moves out
 * and holds, then its callback starts FollowPlay, which moves back in the same costTime and
 * enables the virtual camera again.
 */
#include "run/MainCameraController.h"

#include "platform/tween/Tweens.h"

namespace {
constexpr float kHoldSeconds = 0.5f;
constexpr float kRestoredOrthographicSize = 5;
} // namespace

void MainCameraController::onStart() {
    if (viewrig) viewrig->lens.nearClip = nearClipPlane;
}

void MainCameraController::Follow(engine::Vec3 vector3) {
    engine::Vec3 p = player->transform().position();
    engine::Vec3 o = transform().position();
    // A point 2.6 units from the player at speed 1.3 takes 2 s.
    costTime = glm::distance(p, vector3) / speed;
    viewrig->setEnabled(false);
    engine::Tweens& tweens = tweensOf(object());
    engine::Ref<MainCameraController> self(this);
    tweens.sequence()
        .append(tweens.move(object(), o + (vector3 - p), costTime).ease(engine::Ease::Linear))
        .interval(kHoldSeconds)
        .callback([self, vector3] {
            if (self) self->FollowPlay(vector3);
        });
}

// The way back is measured from the player's present position, so the camera lands where it began
// only if the player stood still.
void MainCameraController::FollowPlay(engine::Vec3 vector3) {
    engine::Vec3 p = player->transform().position();
    engine::Vec3 o = transform().position();
    engine::Tweens& tweens = tweensOf(object());
    engine::Ref<MainCameraController> self(this);
    tweens.sequence()
        .append(tweens.move(object(), o - (vector3 - p), costTime).ease(engine::Ease::Linear))
        .onComplete([self] {
            if (!self || !self->viewrig) return;
            self->viewrig->lens.orthographicSize = kRestoredOrthographicSize;
            self->viewrig->setEnabled(true);
        });
}
