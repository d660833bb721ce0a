/*
 * Places a virtual camera from its follow and look-at targets. The damped tracked point is updated
 * first, then the view direction is taken from it, and the position last, as it depends on both. A
 * shared counter stamps each raise, which lets blenders order cameras of equal priority.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/Cameras.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <cmath>

namespace engine {
namespace {

// Damping seconds close this share of a gap: 1 - 0.01 (ln 100 = 4.605).
constexpr float kLogResidual = -4.60517019f;
// Aim and tracked points closer than this give no direction to look along.
constexpr float kMinAimDistance = 1e-4f;

uint64_t nextRaisedOrder = 0;

// Share of a gap still open after deltaSeconds with the given damping.
float remaining(float dampingSeconds, float deltaSeconds) {
    // With 1 second of damping, 0.5 s leaves 0.1 of the gap and another 0.5 s leaves 0.01, the
    // same as one 1 s step, so the result does not hang on the frame rate.
    return dampingSeconds > 0 ? std::exp(kLogResidual * deltaSeconds / dampingSeconds) : 0;
}

Quat lookRotation(Vec3 forward) {
    Vec3 up(0, 1, 0);
    // Within about 0.8 degrees of straight up or down, the usual up vector is nearly parallel to
    // the view and gives no usable sideways axis.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = Vec3(0, 0, 1);
    return glm::quatLookAtLH(forward, up);
}

Vec3 targetPoint(const Object& target, Vec3 offset) {
    return target.transform().position() + target.transform().rotation() * offset;
}

} // namespace

void VirtualCamera::setPriority(int priority) {
    priority_ = priority;
    raise();
}

void VirtualCamera::raise() {
    raisedOrder_ = ++nextRaisedOrder;
}

void VirtualCamera::onEnable() {
    raise();
    // The target may have moved far while the camera was disabled, so the next placement snaps to
    // it.
    tracking_ = false;
    if (Cameras* cameras = scene().service<Cameras>()) cameras->add(*this);
}

void VirtualCamera::onDisable() {
    if (Cameras* cameras = scene().service<Cameras>()) cameras->remove(*this);
}

void VirtualCamera::updatePose(float deltaSeconds) {
    Vec3 position = transform().position();
    Quat rotation = transform().rotation();
    const Object* followed = follow.get();
    const Object* aimed = lookAt.get();
    if (followed) {
        // Damping uses the axes of the previous placement, since the new rotation is worked out
        // from the tracked point.
        trackTowards(targetPoint(*followed, body.trackedObjectOffset), rotation, deltaSeconds);
    } else {
        tracking_ = false;
    }

    Vec3 forward = rotation * Vec3(0, 0, 1);
    if (aimed) {
        Vec3 toAim =
            targetPoint(*aimed, aim.trackedObjectOffset) - (followed ? trackedPoint_ : position);
        float distance = glm::length(toAim);
        if (distance > kMinAimDistance) {
            forward = toAim / distance;
            rotation = lookRotation(forward);
        }
    }
    // A tracked point at (0, 1, 0) and an aim point at (0, 1, 5) look along +z; a distance of 10
    // then puts the camera at (0, 1, -10).
    if (followed) position = trackedPoint_ - forward * body.cameraDistance;

    transform().setPosition(position);
    transform().setRotation(rotation);
}

void VirtualCamera::trackTowards(Vec3 target, Quat rotation, float deltaSeconds) {
    if (!tracking_) {
        trackedPoint_ = target;
        tracking_ = true;
        return;
    }
    // The gap in the camera's own axes, each closed at its own rate.
    Vec3 gap = glm::conjugate(rotation) * (target - trackedPoint_);
    // Each axis keeps the share to move now: zero damping takes the whole gap, even when
    // deltaSeconds is 0.
    gap.x *= 1 - remaining(body.xDamping, deltaSeconds);
    gap.y *= 1 - remaining(body.yDamping, deltaSeconds);
    gap.z *= 1 - remaining(body.zDamping, deltaSeconds);
    trackedPoint_ += rotation * gap;
}

} // namespace engine
