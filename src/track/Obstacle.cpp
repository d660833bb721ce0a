#include "track/Obstacle.h"

#include "audio/Feedback.h"
#include "audio/VibratorManager.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplineFollower.h"

using engine::Ease;
using engine::LoopType;

void Obstacle::onStart() {
    IsObstacled = false;
    float x = transform().localPosition().x;
    float to = direction == Direction::Right ? x - 1 : x + 1;
    engine::tweensOf(scene())
        .localMoveX(object(), to, 0.5f)
        .ease(Ease::InCirc)
        .loops(-1, LoopType::Yoyo);
    playerCtr = PlayerController::Instance();
    icePlayerPos = playerCtr->icePlayer->transform().localPosition();
}

void Obstacle::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    IsObstacled = true;
    VibratorManager::Trigger(1);
    Feedback::Hit(playerCtr->icePlayer->transform().position());
    engine::Object& follower = *playerCtr->object().parent();
    auto* spline = follower.get<engine::SplineFollower>();
    if (spline) spline->setEnabled(false);
    seq.kill();

    auto& tweens = engine::tweensOf(scene());
    float z0 = follower.transform().localPosition().z;
    seq = tweens.sequence();
    seq.append(tweens.localMoveZ(follower, z0 - 2, 0.5f).ease(Ease::OutCubic))
        .append(tweens.localMoveZ(follower, z0, 1.0f).ease(Ease::InCubic))
        .onComplete([spline = engine::Ref<engine::SplineFollower>(spline),
                     ice = playerCtr->icePlayer, at = icePlayerPos] {
            if (spline) spline->setEnabled(true);
            if (ice) ice->transform().setLocalPosition(at);
            IsObstacled = false;
        });
    startRoutine(playerCtr->FallFoodByObstacle(subNum));
    startRoutine(playerCtr->FoodNearPlayer());
}
