#include "ball/BallClearance.h"

#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "platform/physics/Body.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

// Half the edges of a box volume in world units, along the box's own axes.
Vec3 halfExtents(const engine::BoxVolume& box) {
    return 0.5f * box.size() * glm::abs(box.object().transform().lossyScale());
}

Vec3 worldCentre(const engine::BoxVolume& box) {
    return box.object().transform().transformPoint(box.centre());
}

// The sphere around what is drawn of an item.
struct Drawn {
    Vec3 centre;
    float radius;
};
Drawn drawnOf(const engine::MeshRenderer& drawn) {
    const engine::Transform& t = drawn.transform();
    Vec3 scale = glm::abs(t.lossyScale());
    return {t.position() + t.rotation() * (drawn.mesh()->boundsCentre() * scale),
            drawn.mesh()->boundsRadius() * std::max({scale.x, scale.y, scale.z})};
}

constexpr float kLargestItem = 3;  // no item is drawn further than this from its origin
constexpr float kUnderRoad = 0.3f; // below the road, sunk hazards are out of sight

// How far a hazard must sink for the top of its box, and all that is drawn of it, to be under
// the road.
float depthUnder(const engine::BoxVolume& box) {
    float top = (box.centre().y + 0.5f * box.size().y) * std::abs(box.transform().lossyScale().y);
    return top + kUnderRoad;
}

// The push that moves a ball of `radius` at world `centre` out of `box`, the least of: back or
// on along the box's depth, aside along its width. Zero when clear.
Vec3 pushOutOf(const engine::BoxVolume& box, Vec3 centre, float radius) {
    engine::Quat turn = box.object().transform().rotation();
    Vec3 half = halfExtents(box);
    Vec3 p = glm::inverse(turn) * (centre - worldCentre(box));
    Vec3 reach = half + Vec3(radius);
    if (std::abs(p.x) >= reach.x || std::abs(p.y) >= reach.y || std::abs(p.z) >= reach.z)
        return Vec3(0);
    // Each way out, in the box's axes, along the road: lifted over a hazard, the ball would be
    // seen floating. The hazard sinks instead once it has hit the ball.
    Vec3 ways[] = {{std::copysign(reach.x - std::abs(p.x), p.x), 0, 0},
                   {0, 0, std::copysign(reach.z - std::abs(p.z), p.z)}};
    Vec3 least = *std::min_element(std::begin(ways), std::end(ways),
                                   [](Vec3 a, Vec3 b) { return glm::length(a) < glm::length(b); });
    return turn * least;
}

// The move along `aside` that takes an item's sphere out of the ball's. Zero when clear.
Vec3 partAside(Vec3 ball, float radius, Vec3 item, float itemRadius, Vec3 aside) {
    Vec3 d = item - ball;
    float need = radius + itemRadius;
    if (glm::length(d) >= need) return Vec3(0);
    float across = glm::dot(d, aside);
    Vec3 rest = d - across * aside;
    float to = std::sqrt(std::max(0.0f, need * need - glm::dot(rest, rest)));
    return (std::copysign(to, across) - across) * aside;
}

} // namespace

void BallClearance::KeepOutOf(engine::Object& hazard) {
    if (auto* box = hazard.get<engine::BoxVolume>()) hazards.push_back({box});
}

void BallClearance::Sink(const engine::Object& hazard, bool under, float seconds) {
    auto it = std::find_if(hazards.begin(), hazards.end(),
                           [&](const Hazard& h) { return h.box && &h.box->object() == &hazard; });
    if (it == hazards.end()) return;
    it->sinking.kill();
    size_t at = static_cast<size_t>(it - hazards.begin());
    it->sinking = engine::tweensOf(object()).value(
        it->sunk, under ? depthUnder(*it->box) : 0, seconds,
        [self = engine::Ref<BallClearance>(this), at](float depth) {
            if (self) self->hazards[at].sunk = depth;
        });
    it->sinking.target(engine::Ref<engine::Object>(&object()));
}

void BallClearance::Part(Food& food) {
    trackFood.emplace_back(&food);
}

void BallClearance::TakeBack() {
    for (const auto& nudge : nudges) {
        if (!nudge.object) continue;
        // One placed anew since it was drawn stays where it was put.
        auto& t = nudge.object->transform();
        if (t.localPosition() == nudge.drawn) t.setLocalPosition(nudge.drawn - nudge.local);
    }
    nudges.clear();
}

void BallClearance::Move(engine::Object& o, Vec3 worldDelta) {
    auto& t = o.transform();
    Vec3 to = t.position() + worldDelta;
    Vec3 local = t.parent() ? t.parent()->inverseTransformPoint(to) : to;
    nudges.push_back({&o, local - t.localPosition(), local});
    t.setLocalPosition(local);
}

void BallClearance::onLateUpdate() {
    auto* ctr = object().get<PlayerController>();
    if (!ctr || !ctr->icePlayer) return;
    SinkHazards();
    PushBallOut(*ctr);
    PartFood(*ctr);
}

void BallClearance::SinkHazards() {
    for (const auto& hazard : hazards)
        if (hazard.box && hazard.sunk > 0) Move(hazard.box->object(), Vec3(0, -hazard.sunk, 0));
}

// A fallen ball lies where its body put it; a ball on the track is drawn clear of every hazard.
void BallClearance::PushBallOut(PlayerController& ctr) {
    engine::Object& ice = *ctr.icePlayer;
    if (ice.get<engine::Body>()) return;
    float radius = ctr.ShellRadius();
    Vec3 push(0);
    for (const auto& hazard : hazards) {
        if (!hazard.box || !hazard.box->object().activeInHierarchy()) continue;
        push += pushOutOf(*hazard.box, ice.transform().position() + push, radius);
    }
    if (push != Vec3(0)) Move(ice, push);
}

void BallClearance::PartFood(const PlayerController& ctr) {
    Vec3 ball = ctr.icePlayer->transform().position();
    float radius = ctr.ShellRadius();
    Vec3 right = ctr.transform().right();
    Vec3 aside = glm::normalize(Vec3(right.x, 0, right.z));
    for (const auto& ref : trackFood) {
        Food* food = ref.get();
        // Only items still lying on the track: a stuck one rides the ball, a fallen one the
        // physics.
        if (!food || food->isByAdsorb || !food->volume || !food->volume->isTrigger()) continue;
        if (!food->object().activeInHierarchy()) continue;
        if (glm::distance(food->transform().position(), ball) > radius + kLargestItem) continue;
        auto* drawn = food->object().get<engine::MeshRenderer>();
        if (!drawn || !drawn->mesh()) continue;
        Drawn item = drawnOf(*drawn);
        Vec3 part = partAside(ball, radius, item.centre, item.radius, aside);
        if (part != Vec3(0)) Move(food->object(), part);
    }
}
