#include "platform/core/Object.h"
#include "platform/physics/BulletWorld.h"

#include <cmath>

namespace engine {
namespace {

// Filters by the object's layer and the volume's trigger flag as they are now, even when
// changed since the last step (the default filter also has a group of its own that skips most
// layers).
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), countTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto& e = *static_cast<const PhysicsEntry*>(o->getUserPointer());
        return (layerBit(e.object->layer()) & layerMask) &&
               (countTriggers || !e.volume->isTrigger());
    }

    uint32_t layerMask;
    bool countTriggers;
};

// An unlimited ray ends just past the farthest corner of everything in the world; a ray of
// astronomic length would lose the distance's precision.
float reachOfWorld(const btBroadphaseInterface& broadphase, Vec3 origin) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    Vec3 far(std::max(std::abs(lo.x() - origin.x), std::abs(hi.x() - origin.x)),
             std::max(std::abs(lo.y() - origin.y), std::abs(hi.y() - origin.y)),
             std::max(std::abs(lo.z() - origin.z), std::abs(hi.z() - origin.z)));
    return glm::length(far) + 1.0f;
}

} // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool countTriggers) const {
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
    Vec3 unit = direction / length;
    float reach =
        std::isfinite(maxDistance) ? maxDistance : reachOfWorld(impl_->broadphase, origin);
    Vec3 end = origin + unit * reach;
    btVector3 from(origin.x, origin.y, origin.z), to(end.x, end.y, end.z);
    LayerRayCallback result(from, to, layerMask, countTriggers);
    impl_->world.rayTest(from, to, result);
    if (!result.hasHit()) return std::nullopt;

    auto& e = *static_cast<PhysicsEntry*>(result.m_collisionObject->getUserPointer());
    float distance = result.m_closestHitFraction * reach;
    btVector3 n = result.m_hitNormalWorld;
    Vec3 normal = n.length2() > 0 ? glm::normalize(Vec3(n.x(), n.y(), n.z())) : -unit;
    return RayHit{e.volume, e.object, origin + unit * distance, normal, distance};
}

} // namespace engine
