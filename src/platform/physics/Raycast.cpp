#include "platform/core/Object.h"
#include "platform/physics/BulletWorld.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// The broadphase finds the volumes whose boxes the ray crosses; each is then met exactly and
// cheaply by the ray-box slab test or the ray-sphere quadratic (our volumes are only boxes and
// spheres), in place of Bullet's general convex cast. Layer and trigger flag are read as they
// are now; a volume that contains the origin is not hit.
struct ExactRayCallback : btBroadphaseRayCallback {
    ExactRayCallback(const btVector3& from, const btVector3& unit, float length, uint32_t mask,
                     bool triggers)
        : from(from), unit(unit), best(length), layerMask(mask), countTriggers(triggers) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto& e = *static_cast<PhysicsEntry*>(o->getUserPointer());
        if (!(layerBit(e.object->layer()) & layerMask)) return true;
        if (!countTriggers && e.volume->isTrigger()) return true;
        const btTransform& pose = o->getWorldTransform();
        btVector3 localFrom = pose.invXform(from);
        btVector3 localDir = pose.getBasis().transpose() * unit;
        float t;
        btVector3 localNormal;
        bool met = e.volume->shape() == Volume::Shape::Box
                       ? box(localFrom, localDir, e.extent * 0.5f, t, localNormal)
                       : sphere(localFrom, localDir, e.extent.x(), t, localNormal);
        if (met && t <= best) {
            best = t;
            hit = &e;
            normal = pose.getBasis() * localNormal;
        }
        return true;
    }

    // Slabs: entering all three at tEnter; an origin already inside every slab is inside.
    static bool box(const btVector3& o, const btVector3& d, const btVector3& half, float& t,
                    btVector3& n) {
        float tEnter = -std::numeric_limits<float>::infinity();
        float tExit = std::numeric_limits<float>::infinity();
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) return false;
                continue;
            }
            float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tEnter) tEnter = t1, axis = i;
            tExit = std::min(tExit, t2);
        }
        if (axis < 0 || tEnter > tExit || tEnter < 0) return false; // missed, or starts inside
        t = tEnter;
        n = btVector3(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        return true;
    }

    static bool sphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
        float b = o.dot(d);
        float c = o.length2() - r * r;
        if (c <= 0) return false; // starts inside
        float disc = b * b - c;
        if (b > 0 || disc < 0) return false; // moving away, or passing by
        t = -b - std::sqrt(disc);
        n = (o + d * t) / r;
        return true;
    }

    btVector3 from, unit;
    float best;
    uint32_t layerMask;
    bool countTriggers;
    PhysicsEntry* hit = nullptr;
    btVector3 normal{0, 0, 0};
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
    ExactRayCallback result(from, btVector3(unit.x, unit.y, unit.z), reach, layerMask,
                            countTriggers);
    impl_->broadphase.rayTest(from, to, result);
    if (!result.hit) return std::nullopt;

    btVector3 n = result.normal;
    Vec3 normal = n.length2() > 0 ? glm::normalize(Vec3(n.x(), n.y(), n.z())) : -unit;
    return RayHit{result.hit->volume, result.hit->object, origin + unit * result.best, normal,
                  result.best};
}

} // namespace engine
