/*
 * Starts a new walk whenever no tween runs on the object, with the time taken from the distance
 * left.
 */
#include "hints/RandomMove.h"

#include <glm/gtx/quaternion.hpp>

void RandomMove::onUpdate() {
    engine::Tweens& tweens = tweensOf(object());
    if (tweens.isTweening(object())) return;
    engine::Vec3 local = transform().localPosition();
    float d = glm::length(local);
    if (d > 0) transform().setLocalRotation(glm::quatLookAtLH(local / d, engine::Vec3(0, 1, 0)));
    // At speed 0.5, a distance of 1 takes 2 seconds.
    moveTween = tweens.localMove(object(), GetRandomPos(), d / speed).ease(engine::Ease::Linear);
}
