/*
 * Picks a local axis once at start, then adds a small turn about it in each physics step. The bob
 * is a separate coroutine that uses the start height as its resting point, so it relies on the
 * start step having run.
 */
#include "hints/BaseRotation.h"

#include "platform/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

namespace {
constexpr float kBobSeconds = 0.9f;
}

void BaseRotation::onStart() {
    switch (direction) {
    case DirectionEnum::Z:
        vDir = {0, 0, 1};
        break;
    case DirectionEnum::Y:
        vDir = {0, 1, 0};
        break;
    // The negative axis: X spins the other way round from Y and Z.
    case DirectionEnum::X:
        vDir = {-1, 0, 0};
        break;
    default:
        vDir = {0, 0, 0};
        break;
    }
    posY = transform().position().y;
}

void BaseRotation::onFixedUpdate() {
    // The axis is zero before the start step and for an unknown direction, and then nothing turns.
    if (stop || vDir == engine::Vec3(0)) return;
    // At speed 100 and a step of 0.02 s this is 2 degrees.
    float degrees = speed * scene().time().fixedDelta;
    engine::Quat turn = glm::angleAxis(glm::radians(degrees), vDir);
    // Multiplying on the right turns about the object's own axis, not its parent's.
    transform().setLocalRotation(transform().localRotation() * turn);
}

engine::RoutineTask BaseRotation::MoneyMove() {
    engine::Tweens& tweens = tweensOf(object());
    float up = transform().position().y + offest;
    co_await engine::completion(
        tweens.moveY(object(), up, kBobSeconds).ease(engine::Ease::OutCubic));
    co_await engine::completion(
        tweens.moveY(object(), posY, kBobSeconds).ease(engine::Ease::InCubic));
    // Each round ends by starting the next one, so the bob has no end of its own.
    startRoutine(MoneyMove());
}
