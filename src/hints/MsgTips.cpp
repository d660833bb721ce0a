/*
 * Runs after each frame's updates: first turns and places the message, then starts a scale tween
 * towards a size worked out from the distance to the target. The distance is measured from this
 * object, not from the message it scales.
 */
#include "hints/MsgTips.h"

#include "ball/PlayerController.h"
#include "platform/camera/Camera.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace {
constexpr float kScaleSeconds = 0.5f;

engine::Object* mainCameraObject(const engine::Scene& scene) {
    engine::Camera* camera = engine::Camera::main(scene);
    return camera ? &camera->object() : nullptr;
}
} // namespace

void MsgTips::onEnable() {
    if (UI) UI->setActive(true);
}

void MsgTips::onLateUpdate() {
    ShowMsgTips();
    SetScale();
}

void MsgTips::ShowMsgTips() {
    if (!UI) return;
    // Copying the camera's rotation keeps the message parallel to the screen instead of aimed at
    // the camera's position.
    if (engine::Object* camera = mainCameraObject(scene()))
        UI->transform().setRotation(camera->transform().rotation());
    if (uiPos) UI->transform().setPosition(uiPos->transform().position());
}

void MsgTips::SetScale() {
    if (!target)
        if (PlayerController* ball = PlayerController::Instance()) target = &ball->object();
    if (!UI || !target) return;
    float s = Calculate(glm::distance(transform().position(), target->transform().position()));
    tweensOf(object()).scale(*UI, engine::Vec3(s), kScaleSeconds);
}

// With the default values, distance 2 gives 0.2 / 4 = 0.05, the cap, and 2.5 gives 0.2 / 6.25 =
// 0.032. Very small distances are held at the cap.
float MsgTips::Calculate(float dis) const {
    if (dis > maxDis) return 0;
    return std::clamp(k / (dis * dis), 0.0f, maxScale);
}
