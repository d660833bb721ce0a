#include "run/FinaleFraming.h"

#include "ball/PlayerController.h"
#include "core/LevelMessage.h"
#include "core/State.h"
#include "platform/core/Scene.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

constexpr float kFaceHeight = 2.1f;
constexpr float kLabelGap = 0.5f;          // world units between the scoop and the label
constexpr float kMargin = 1.15f;           // room around what must be seen
constexpr float kLabelScreenShare = 0.86f; // of the view's width at the label's depth
constexpr float kHudShare = 0.2f;          // of the framed height, kept clear at the top
// From in front of her (she faces down the track, -z), a little to the side and above. A ball
// that missed falls in front of her: then the view comes from the other side and from higher,
// past the ball to her face.
const Vec3 kViewDirection = glm::normalize(Vec3(0.3f, -0.15f, 1));
const Vec3 kPastTheBall = glm::normalize(Vec3(0.7f, -0.4f, 1));

void blend(Vec3& value, Vec3 target, float k) {
    value += (target - value) * k;
}

} // namespace

void FinaleFraming::onLateUpdate() {
    if (State::gameState != GameState::Completed || !runCamera || !mainCamera) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->victoryShow && ui->victoryShow->object().activeInHierarchy()) return;
    LevelMessage* level = LevelMessage::Instance();
    PlayerController* ball = PlayerController::Instance();
    if (!level || !ball || !level->girlAnim || !ball->icePlayer) return;

    Vec3 girl = level->girlAnim->transform().position();
    Vec3 centre = ball->icePlayer->transform().position();
    float radius = ball->ShellRadius();
    float scoopTop = std::max(centre.y + radius, girl.y + kFaceHeight + 1);

    bool fallen = centre.y < girl.y + kFaceHeight;
    Vec3 view = kViewDirection;
    if (fallen) view = kPastTheBall * Vec3(centre.x >= girl.x ? 1 : -1, 1, 1);
    float aspect = mainCamera->aspect();
    float tanV = std::tan(glm::radians(mainCamera->lens.fieldOfView) / 2);
    float tanH = tanV * aspect;

    // The label goes over the scoop (or over her, when the scoop missed the cone).
    engine::TextLabel* label = level->textPro.get();
    float size = labelSize;
    float top = scoopTop + kLabelGap + size;
    float left = std::min(centre.x - radius, girl.x - kGirlHalfWidth);
    float right = std::max(centre.x + radius, girl.x + kGirlHalfWidth);
    float bottom = girl.y + 0.3f;
    top += kHudShare * (top - bottom); // the label stays below the money and level pills
    Vec3 look((left + right) / 2, (top + bottom) / 2, girl.z);
    float distance = kMargin * std::max((top - bottom) / 2 / tanV, (right - left) / 2 / tanH);
    if (label && label->object().activeInHierarchy()) {
        Vec3 at(look.x, scoopTop + kLabelGap + size / 2, girl.z);
        float depth = glm::dot(at - (look - view * distance), view);
        float fits = kLabelScreenShare * 2 * tanH * depth / LabelWidth(label->text, 1);
        label->size = std::min(size, fits);
        label->transform().setPosition(at);
    }

    // Tracked point just before the look point, so the camera sits `distance` back from it.
    constexpr float kLead = 0.5f;
    const engine::Transform& target = ball->transform();
    engine::Quat toLocal = glm::inverse(target.rotation());
    Vec3 body = toLocal * (look - view * kLead - target.position());
    Vec3 aim = toLocal * (look - target.position());
    float k = std::clamp(scene().time().delta * blendRate, 0.0f, 1.0f);
    blend(runCamera->body.trackedObjectOffset, body, k);
    blend(runCamera->aim.trackedObjectOffset, aim, k);
    float d = runCamera->body.cameraDistance;
    runCamera->body.cameraDistance = d + (distance - kLead - d) * k;
}
