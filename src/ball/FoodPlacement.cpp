#include "ball/FoodPlacement.h"

#include "ball/PlayerController.h"
#include "core/NameCode.h"

#include <glm/gtx/quaternion.hpp>

std::optional<engine::RayHit> castTowardBall(engine::Scene& scene, engine::Vec3 from,
                                             engine::Vec3 dir, float maxDistance) {
    if (glm::length(dir) < 1e-6f) return std::nullopt;
    auto* physics = scene.service<engine::PhysicsWorld>();
    physics->syncTransforms(); // items seated earlier in this pass must block the rays
    uint32_t mask = ~(1u << NameCode::LayerIgnoreRaycast);
    return physics->raycast(from, dir, maxDistance, mask, true);
}

void seatOnBall(engine::Object& item, const engine::RayHit& hit, engine::Vec3 dir,
                PlayerController& ctr) {
    int layer = hit.object->layer();
    item.setLayer(layer + 1);
    item.transform().setPosition(hit.point);
    item.setParent(ctr.outers[layer - NameCode::LayerPlayer].get(), true);
    item.transform().setRotation(glm::rotation(engine::Vec3(0, 1, 0), glm::normalize(dir)));
}
