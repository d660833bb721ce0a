/*
 * Each late update turns a stored heading towards the target's by a limited step, eases the height
 * and places the camera behind the target along that heading. Only heading and height lag; the
 * distance is exact.
 */
#include "run/CameraFollow.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves `from` towards `to` by at most `step` degrees, the shorter way round.
float moveTowardsAngle(float from, float to, float step) {
    // The remainder lies within -180 to 180: from 350 to 10 the difference -340 becomes 20, so the
    // turn passes through 360.
    float delta = std::remainder(to - from, 360.0f);
    if (std::fabs(delta) <= step) return to;
    return from + (delta > 0 ? step : -step);
}

} // namespace

void CameraFollow::onStart() {
    headingDegrees = transform().eulerAngles().y;
}

void CameraFollow::onLateUpdate() {
    if (!target) return;
    if (!lootAt) lootAt = target;
    const float dt = scene().time().delta;
    const engine::Transform& t = target->transform();
    headingDegrees = moveTowardsAngle(headingDegrees, t.eulerAngles().y, rotationDamping * dt);
    engine::Vec3 own = transform().position();
    float h =
        own.y + (t.position().y + height - own.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    float radians = glm::radians(headingDegrees);
    engine::Vec3 back(std::sin(radians), 0, std::cos(radians));
    engine::Vec3 at = t.position() - back * distance;
    at.y = h;
    transform().setPosition(at);
}
