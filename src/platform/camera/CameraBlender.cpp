/*
 * Chooses a live virtual camera each update and writes its pose and lens to this object. A change
 * of live camera records the shown pose as the starting point, and later updates mix from there to
 * the new camera's current pose, so a moving target is followed during the blend.
 */
#include "platform/camera/CameraBlender.h"

#include "platform/camera/Cameras.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <glm/gtx/compatibility.hpp>

namespace engine {
namespace {

VirtualCamera* pickLive(const std::vector<VirtualCamera*>& candidates) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : candidates) {
        // With priorities 10, 10 and 5 raised in the order 1, 3 and 4, the second wins: raise
        // order counts only between equal priorities.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->raisedOrder() > best->raisedOrder()))
            best = c;
    }
    return best;
}

float easeInOut(float t) {
    // Smoothstep: 0, 0.5 and 1 map to themselves, with zero slope at both ends. A quarter of the
    // way through the time, the blend has covered about 0.16.
    return t * t * (3 - 2 * t);
}

Lens mix(const Lens& a, const Lens& b, float t) {
    return {glm::lerp(a.fieldOfView, b.fieldOfView, t), glm::lerp(a.nearClip, b.nearClip, t),
            glm::lerp(a.farClip, b.farClip, t),
            glm::lerp(a.orthographicSize, b.orthographicSize, t)};
}

} // namespace

void CameraBlender::onEnable() {
    if (Cameras* cameras = scene().service<Cameras>()) cameras->add(*this);
}

void CameraBlender::onDisable() {
    if (Cameras* cameras = scene().service<Cameras>()) cameras->remove(*this);
}

void CameraBlender::update(float deltaSeconds, const std::vector<VirtualCamera*>& candidates) {
    VirtualCamera* next = pickLive(candidates);
    if (!next) {
        // Forgetting the live camera means that the next one to appear is cut to, not blended to.
        live_.reset();
        blending_ = false;
        return;
    }
    if (next != live_.get()) {
        // Time does not advance on the frame a blend starts, so that frame still shows the
        // starting pose.
        startBlend(*next);
    } else if (blending_) {
        elapsedSeconds_ += deltaSeconds;
        blending_ = elapsedSeconds_ < durationSeconds_;
    }

    Pose pose = poseOf(*next);
    if (blending_) {
        // While the outgoing camera can be reached its pose is read afresh; after that the last
        // one read stays in use.
        if (const VirtualCamera* from = from_.get()) fromPose_ = poseOf(*from);
        // A blend runs only with a duration above zero, so this division is safe from zero.
        float t = easeInOut(elapsedSeconds_ / durationSeconds_);
        pose = {glm::mix(fromPose_.position, pose.position, t),
                glm::slerp(fromPose_.rotation, pose.rotation, t),
                mix(fromPose_.lens, pose.lens, t)};
    }
    apply(pose);
}

// The blend starts from what is on screen: the outgoing camera keeps moving during it, unless
// it was itself blending in (then the mixed view at this moment is held instead).
void CameraBlender::startBlend(VirtualCamera& next) {
    bool hadLive = static_cast<bool>(live_);
    // The old blending_ and live_ and the pose on screen are read before the lines below overwrite
    // them.
    from_ = blending_ ? nullptr : live_;
    fromPose_ = shownPose();
    live_ = &next;
    elapsedSeconds_ = 0;
    // Copied, so changing defaultBlendSeconds affects the next blend and not the running one.
    durationSeconds_ = defaultBlendSeconds;
    blending_ = hadLive && durationSeconds_ > 0;
}

CameraBlender::Pose CameraBlender::poseOf(const VirtualCamera& camera) {
    return {camera.transform().position(), camera.transform().rotation(), camera.lens};
}

CameraBlender::Pose CameraBlender::shownPose() const {
    const Camera* camera = object().get<Camera>();
    return {transform().position(), transform().rotation(), camera ? camera->lens : Lens{}};
}

void CameraBlender::apply(const Pose& pose) {
    transform().setPosition(pose.position);
    transform().setRotation(pose.rotation);
    if (Camera* camera = object().get<Camera>()) camera->lens = pose.lens;
}

} // namespace engine
