/*
 * Swings a bar with an endless tween and turns a hit into a knockback. The hit sets passAt, sinks
 * the bar, stops the spline follower and plays a sequence that throws the follower back and
 * returns it. Completion restarts the follower, and once its distance reaches passAt, onUpdate
 * raises the bar and hits count again.
 */
#include "track/Obstacle.h"

#include "audio/VibratorManager.h"
#include "ball/BallClearance.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/spline/SplineFollower.h"
#include "track/KnockFood.h"

#include <algorithm>
#include <cmath>

using engine::Ease;
using engine::LoopType;

namespace {

constexpr float kSwingReach = 1, kSwingSeconds = 0.5f; // local x, each way
constexpr float kKnockBack = 2, kKnockOutSeconds = 0.5f, kKnockReturnSeconds = 1.0f;
constexpr float kPassMargin = 0.5f; // room for the ball to grow while it passes
constexpr float kSinkSeconds = 0.4f, kRiseSeconds = 0.5f; // sinks while the ball is knocked back

float largest(engine::Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

} // namespace

void Obstacle::onStart() {
    IsObstacled = false;
    float x = transform().localPosition().x;
    // Right lowers x: a bar placed at 2 swings between 2 and 1, and the yoyo brings it back to its
    // start.
    float to = direction == Direction::Right ? x - kSwingReach : x + kSwingReach;
    engine::tweensOf(scene())
        .localMoveX(object(), to, kSwingSeconds)
        .ease(Ease::InCirc)
        .loops(-1, LoopType::Yoyo);
    playerCtr = PlayerController::Instance();
    icePlayerPos = playerCtr->icePlayer->transform().localPosition();
    if (auto* clearance = playerCtr->object().get<BallClearance>()) clearance->KeepOutOf(object());
}

// Adds the bar's full depth, the ball's full width and the margin: depth 1 and a ball of radius
// 0.5 at scale 1 give 1 + 1 + 0.5 = 2.5. A sphere takes its largest scale axis, and any other
// shape is read as a box.
float Obstacle::Clearance(const engine::Volume& ball) const {
    float depth = 0;
    if (auto* box = object().get<engine::BoxVolume>())
        depth = box->size().z * std::abs(transform().lossyScale().z);
    engine::Vec3 scale = ball.object().transform().lossyScale();
    float width = ball.shape() == engine::Volume::Shape::Sphere
                      ? 2 * static_cast<const engine::SphereVolume&>(ball).radius() * largest(scale)
                      : static_cast<const engine::BoxVolume&>(ball).size().z * std::abs(scale.z);
    return depth + width + kPassMargin;
}

void Obstacle::onTriggerEnter(engine::Volume& other) {
    if (!other.object().compareTag(NameCode::Player)) return;
    engine::Object& follower = *playerCtr->object().parent();
    auto* spline = follower.get<engine::SplineFollower>();
    // The follower goes on from the distance of the hit, inside the bar's reach: until it has
    // carried the ball past, this bar lets it be.
    if (spline && spline->distance() < passAt) return;
    // A hit at distance 40 with a clearance of 2.5 lets the bar hit again from 42.5.
    if (spline) passAt = spline->distance() + Clearance(other);
    SinkUnder(true, kSinkSeconds);
    IsObstacled = true;
    VibratorManager::Trigger(1);
    // The follower must rest while the sequence moves the same object; onComplete enables it
    // again.
    if (spline) spline->setEnabled(false);
    // Ends this bar's earlier sequence, so two never pull the follower at once.
    seq.kill();

    auto& tweens = engine::tweensOf(scene());
    float z0 = follower.transform().localPosition().z;
    seq = tweens.sequence();
    seq.append(tweens.localMoveZ(follower, z0 - kKnockBack, kKnockOutSeconds).ease(Ease::OutCubic))
        .append(tweens.localMoveZ(follower, z0, kKnockReturnSeconds).ease(Ease::InCubic))
        .onComplete([spline = engine::Ref<engine::SplineFollower>(spline),
                     ice = playerCtr->icePlayer, at = icePlayerPos] {
            // The sequence may outlast these objects, so it holds Refs and tests them.
            if (spline) spline->setEnabled(true);
            if (ice) ice->transform().setLocalPosition(at);
            IsObstacled = false;
        });
    KnockFood(*this, *playerCtr, subNum);
    startRoutine(playerCtr->FoodNearPlayer());
}

void Obstacle::onUpdate() {
    if (!sunk) return;
    auto* spline = playerCtr->object().parent()->get<engine::SplineFollower>();
    // With no follower there is no distance to wait for, so the bar rises on the next update.
    if (!spline || spline->distance() >= passAt) SinkUnder(false, kRiseSeconds);
}

void Obstacle::SinkUnder(bool under, float seconds) {
    // Set even without a BallClearance, so onUpdate asks for the rise just once per hit.
    sunk = under;
    if (auto* clearance = playerCtr->object().get<BallClearance>())
        clearance->Sink(object(), under, seconds);
}
