/*
 * Waits for a target, then after each frame's updates places itself one unit from the ball towards
 * the target and turns to face along the line between them.
 */
#include "hints/Guide.h"

#include "ball/PlayerController.h"
#include "platform/tween/Tweens.h"

#include <glm/gtx/quaternion.hpp>

void Guide::ShowGuid(engine::Object& newTarget) {
    target = &newTarget;
    tweensOf(object()).scale(object(), engine::Vec3(1), scaleTime);
}

void Guide::onLateUpdate() {
    if (!target) return;
    // Looked up here because the ball may not exist yet; until it does, each frame tries again.
    if (!player)
        if (PlayerController* ball = PlayerController::Instance()) player = &ball->object();
    if (!player) return;
    engine::Vec3 p = player->transform().position();
    engine::Vec3 t = target->transform().position();
    if (glm::distance(p, t) < distance)
        tweensOf(object()).scale(object(), engine::Vec3(0), scaleTime);
    engine::Vec2 flat(p.x - t.x, p.z - t.z);
    // A zero vector can't be normalised, so the old position stays when the ball is straight above
    // or below the target.
    if (glm::length(flat) > 0) {
        // Ball at (0, 0) and target at (3, 4) give n = (-0.6, -0.8), so the pointer stands at
        // (0.6, 0.8).
        engine::Vec2 n = glm::normalize(flat);
        engine::Vec3 at = transform().position();
        transform().setPosition({p.x - n.x, at.y, p.z - n.y});
    }
    engine::Vec3 ahead = t - p;
    if (glm::length(ahead) > 0)
        transform().setRotation(glm::quatLookAtLH(glm::normalize(ahead), engine::Vec3(0, 1, 0)));
}
