#include "ball/FoodPlacement.h"

#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace {
constexpr float kBackOff = 0.01f; // world units
}

std::optional<engine::RayHit> castTowardBall(const engine::PhysicsWorld& physics, engine::Vec3 from,
                                             engine::Vec3 dir, float maxDistance) {
    float toCentre = glm::length(dir);
    if (toCentre < 1e-6f) return std::nullopt;
    uint32_t mask = ~(1u << NameCode::LayerIgnoreRaycast);
    // Seated items sit exactly on the surface they hit; a ray starting there may count as
    // starting inside it and miss it. Starting 1 cm behind the item keeps the surface in front.
    engine::Vec3 unit = dir / toCentre;
    engine::Vec3 start = from - unit * kBackOff;
    auto cast = [&](float length) {
        auto hit = physics.raycast(start, dir, length + kBackOff, mask, true);
        if (hit) hit->distance = std::max(0.0f, hit->distance - kBackOff);
        return hit;
    };
    // The nearest hit of a long ray lies before the centre whenever anything lies there, so the
    // short ray first: it finds the same hit without crossing the whole level.
    if (maxDistance > toCentre)
        if (auto hit = cast(toCentre)) return hit;
    return cast(maxDistance);
}

void seatOnBall(Food& food, const engine::RayHit& hit, engine::Vec3 dir, PlayerController& ctr,
                engine::PhysicsWorld& physics) {
    engine::Object& item = food.object();
    int layer = hit.object->layer();
    item.setLayer(layer + 1);
    item.transform().setPosition(hit.point);
    item.setParent(ctr.outers[layer - NameCode::LayerPlayer].get(), true);
    item.transform().setRotation(glm::rotation(engine::Vec3(0, 1, 0), glm::normalize(dir)));
    // The next ray of this pass must meet the item where it now sits.
    if (food.volume) physics.syncVolume(*food.volume);
}
