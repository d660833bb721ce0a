#include "platform/core/Object.h"
#include "platform/physics/BulletWorld.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float missed = std::numeric_limits<float>::infinity();

// Walks the broadphase trees nearer child first and clips the ray at the best hit so far:
// compaction rays meet the surface their item sits on a centimetre out, so most of the crowd
// around the ball is never visited (Bullet's own walk keeps the full ray and visits every box it
// crosses). Each candidate
// is met exactly by the ray-box slab test or the ray-sphere quadratic (our volumes are only boxes
// and spheres). Layer and trigger flag are read as they are now; a volume that contains the
// origin is not hit; parked volumes are skipped. Equal distances go to the older volume, so the
// tree's shape never decides.
class RayWalk {
public:
    RayWalk(const btVector3& from, const btVector3& unit, float length, uint32_t mask,
            bool triggers, std::vector<std::pair<const btDbvtNode*, float>>& stack)
        : from_(from), unit_(unit), length_(length), best_(length), mask_(mask),
          triggers_(triggers), stack_(stack) {
        for (int i = 0; i < 3; ++i)
            inverse_[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
    }

    void walk(const btDbvtNode* root) {
        if (!root) return;
        stack_.clear();
        stack_.emplace_back(root, enter(root->volume));
        while (!stack_.empty()) {
            auto [node, t] = stack_.back();
            stack_.pop_back();
            if (t > best_) continue; // clipped since it was pushed
            if (node->isleaf()) {
                meet(*static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            const btDbvtNode* near = node->childs[0];
            const btDbvtNode* far = node->childs[1];
            float tNear = enter(near->volume), tFar = enter(far->volume);
            if (tFar < tNear) std::swap(near, far), std::swap(tNear, tFar);
            if (tFar <= best_) stack_.emplace_back(far, tFar);
            if (tNear <= best_) stack_.emplace_back(near, tNear);
        }
    }

    PhysicsEntry* hit = nullptr;
    float distance() const { return best_; }
    btVector3 normal{0, 0, 0};

private:
    // Where the ray enters the box (negative from inside), or `missed`: the slabs of Bullet's
    // btRayAabb2 over the ray's full length, without branches.
    float enter(const btDbvtVolume& box) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        float x0 = (lo.x() - from_.x()) * inverse_.x(), x1 = (hi.x() - from_.x()) * inverse_.x();
        float y0 = (lo.y() - from_.y()) * inverse_.y(), y1 = (hi.y() - from_.y()) * inverse_.y();
        float z0 = (lo.z() - from_.z()) * inverse_.z(), z1 = (hi.z() - from_.z()) * inverse_.z();
        float tMin = std::max(std::max(std::min(x0, x1), std::min(y0, y1)), std::min(z0, z1));
        float tMax = std::min(std::min(std::max(x0, x1), std::max(y0, y1)), std::max(z0, z1));
        return tMin <= tMax && tMin < length_ && tMax > 0 ? tMin : missed;
    }

    void meet(const btBroadphaseProxy& proxy) {
        auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        auto& e = *static_cast<PhysicsEntry*>(o->getUserPointer());
        if (e.parked()) return;
        const btTransform& pose = o->getWorldTransform();
        btVector3 localFrom = pose.invXform(from_);
        btVector3 localDir = pose.getBasis().transpose() * unit_;
        float t;
        btVector3 localNormal;
        bool met = e.sphere ? sphere(localFrom, localDir, e.extent.x(), t, localNormal)
                            : box(localFrom, localDir, e.extent * 0.5f, t, localNormal);
        if (!met || t > best_ || (t == best_ && hit && hit->id < e.id)) return;
        // Only a nearer hit reads the object and the volume: most candidates are passed by or
        // contain the origin, and these live elsewhere in memory.
        if (!(layerBit(e.object->layer()) & mask_)) return;
        if (!triggers_ && e.volume->isTrigger()) return;
        best_ = t;
        hit = &e;
        normal = pose.getBasis() * localNormal;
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

    btVector3 from_, unit_, inverse_;
    float length_, best_;
    uint32_t mask_;
    bool triggers_;
    std::vector<std::pair<const btDbvtNode*, float>>& stack_;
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
    const btDbvtBroadphase& broadphase = impl_->broadphase;
    float reach = std::isfinite(maxDistance) ? maxDistance : reachOfWorld(broadphase, origin);
    RayWalk ray(btVector3(origin.x, origin.y, origin.z), btVector3(unit.x, unit.y, unit.z), reach,
                layerMask, countTriggers, impl_->rayStack);
    ray.walk(broadphase.m_sets[0].m_root); // moved lately
    ray.walk(broadphase.m_sets[1].m_root); // at rest
    if (!ray.hit) return std::nullopt;

    btVector3 n = ray.normal;
    Vec3 normal = n.length2() > 0 ? glm::normalize(Vec3(n.x(), n.y(), n.z())) : -unit;
    return RayHit{ray.hit->volume, ray.hit->object, origin + unit * ray.distance(), normal,
                  ray.distance()};
}

} // namespace engine
