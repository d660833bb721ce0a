#include "platform/core/Object.h"
#include "platform/physics/BulletWorld.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float missed = std::numeric_limits<float>::infinity();

const PhysicsEntry& entryOf(const btBroadphaseProxy& proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return *static_cast<const PhysicsEntry*>(o->getUserPointer());
}

// Walks the broadphase trees nearer child first and clips the ray at the best hit so far:
// compaction rays meet the surface their item sits on a centimetre out, so most of the crowd
// around the ball is never visited (Bullet's own walk keeps the full ray and visits every box it
// crosses), or walks the cells of a focus grid. Each candidate is met exactly by the ray-box slab
// test or the ray-sphere quadratic (our volumes are only boxes and spheres). Layer and trigger
// flag are read as they are now; a volume that contains the origin is not hit; parked volumes are
// skipped. Equal distances go to the older volume, so neither the tree's shape nor the grid
// decides.
class RayWalk {
public:
    RayWalk(const btVector3& from, const btVector3& unit, float length, uint32_t mask,
            bool triggers)
        : from_(from), unit_(unit), length_(length), best_(length), mask_(mask),
          triggers_(triggers) {
        for (int i = 0; i < 3; ++i)
            inverse_[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
    }

    void walk(const btDbvtNode* root, std::vector<std::pair<const btDbvtNode*, float>>& stack) {
        if (!root) return;
        stack.clear();
        stack.emplace_back(root, enter(root->volume.Mins(), root->volume.Maxs()));
        while (!stack.empty()) {
            auto [node, t] = stack.back();
            stack.pop_back();
            if (t > best_) continue; // clipped since it was pushed
            if (node->isleaf()) {
                meet(entryOf(*static_cast<const btBroadphaseProxy*>(node->data)));
                continue;
            }
            const btDbvtNode* near = node->childs[0];
            const btDbvtNode* far = node->childs[1];
            float tNear = enter(near->volume.Mins(), near->volume.Maxs());
            float tFar = enter(far->volume.Mins(), far->volume.Maxs());
            if (tFar < tNear) std::swap(near, far), std::swap(tNear, tFar);
            if (tFar <= best_) stack.emplace_back(far, tFar);
            if (tNear <= best_) stack.emplace_back(near, tNear);
        }
    }

    // Cell by cell along the ray (the ray lies inside the grid's box), each item once, until a
    // cell ends beyond the best hit: nothing farther on can be nearer.
    void walk(FocusGrid& grid) {
        if (++grid.rays == 0) { // wrapped: every item would look met already
            std::fill(grid.seen.begin(), grid.seen.end(), 0);
            grid.rays = 1;
        }
        int at[3], step[3];
        float next[3], delta[3];
        for (int i = 0; i < 3; ++i) {
            at[i] = grid.cellOf(from_, i);
            float edge = grid.lo[i] + static_cast<float>(at[i]) * grid.cell[i];
            if (unit_[i] > 0) {
                step[i] = 1;
                next[i] = (edge + grid.cell[i] - from_[i]) * inverse_[i];
                delta[i] = grid.cell[i] * inverse_[i];
            } else if (unit_[i] < 0) {
                step[i] = -1;
                next[i] = (edge - from_[i]) * inverse_[i];
                delta[i] = -grid.cell[i] * inverse_[i];
            } else {
                step[i] = 0;
                next[i] = delta[i] = missed;
            }
        }
        uint32_t* seen = grid.seen.data();
        const uint32_t ray = grid.rays;
        PhysicsEntry* const* items = grid.items.data();
        const btVector3* boxes = grid.boxes.data();
        const FocusGrid::Reach* reaches = grid.reaches.data();
        const uint8_t* parked = grid.parked.data();
        for (;;) {
            size_t c = (static_cast<size_t>(at[2]) * grid.dims[1] + at[1]) * grid.dims[0] + at[0];
            for (int i : grid.cells[c]) {
                if (seen[i] == ray || parked[i]) continue;
                seen[i] = ray;
                const PhysicsEntry* e = items[i];
                if (e && enter(boxes[2 * i], boxes[2 * i + 1]) <= best_ && !settled(reaches[i]))
                    meet(*e);
            }
            int axis =
                next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
            if (next[axis] > best_) return;
            at[axis] += step[axis];
            if (at[axis] < 0 || at[axis] >= grid.dims[axis]) return;
            next[axis] += delta[axis];
        }
    }

    const PhysicsEntry* hit = nullptr;
    float distance() const { return best_; }
    btVector3 normal{0, 0, 0};

private:
    // Where the ray enters the box (negative from inside), or `missed`: the slabs of Bullet's
    // btRayAabb2 over the ray's full length, without branches.
    float enter(const btVector3& lo, const btVector3& hi) const {
        float x0 = (lo.x() - from_.x()) * inverse_.x(), x1 = (hi.x() - from_.x()) * inverse_.x();
        float y0 = (lo.y() - from_.y()) * inverse_.y(), y1 = (hi.y() - from_.y()) * inverse_.y();
        float z0 = (lo.z() - from_.z()) * inverse_.z(), z1 = (hi.z() - from_.z()) * inverse_.z();
        float tMin = std::max(std::max(std::min(x0, x1), std::min(y0, y1)), std::min(z0, z1));
        float tMax = std::min(std::min(std::max(x0, x1), std::max(y0, y1)), std::max(z0, z1));
        return tMin <= tMax && tMin < length_ && tMax > 0 ? tMin : missed;
    }

    // The exact test would refuse it: the ray starts well inside the item, or passes well
    // outside the sphere round it, or meets that sphere only beyond the best hit. The margins
    // are far above the rounding of either test; what is not a number is never settled here.
    bool settled(const FocusGrid::Reach& r) const {
        btVector3 v = r.centre - from_;
        float along = v.dot(unit_);
        float far2 = v.length2();
        float slack = 1e-4f * (1 + r.outer + std::sqrt(far2));
        float inner = r.inner - slack;
        if (inner > 0 && far2 < inner * inner) return true;
        float outer = r.outer + slack;
        if (along + outer < 0 || along - outer > best_) return true;
        return (v - unit_ * along).length2() > outer * outer;
    }

    void meet(const PhysicsEntry& e) {
        if (e.parked()) return;
        const btTransform& pose = e.current().getWorldTransform();
        btVector3 localFrom = pose.invXform(from_);
        btVector3 localDir = pose.getBasis().transpose() * unit_;
        float t;
        btVector3 localNormal;
        bool met = e.sphere ? sphere(localFrom, localDir, e.extent.x(), t, localNormal)
                            : box(localFrom, localDir, e.extent * 0.5f, t, localNormal);
        if (!met || !(t <= best_) || (t == best_ && hit && hit->id < e.id))
            return; // NaN: a bad pose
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
    const Broadphase& broadphase = impl_->broadphase;
    btVector3 from(origin.x, origin.y, origin.z), along(unit.x, unit.y, unit.z);
    bool focused =
        std::isfinite(maxDistance) && impl_->focus.holds(from, from + along * maxDistance);
    if (!focused) impl_->pushDeferredBoxes(); // the trees are walked
    float reach = std::isfinite(maxDistance) ? maxDistance : reachOfWorld(broadphase, origin);
    RayWalk ray(from, along, reach, layerMask, countTriggers);
    FocusGrid& grid = impl_->focus;
    // One that starts in the focused box and leaves it meets the grid first: the grid holds
    // every volume in the box, so a hit before the ray leaves the box is the nearest.
    bool fromFocus = !focused && grid.holds(from, from);
    if (focused || fromFocus) ray.walk(grid);
    if (!focused && !(fromFocus && ray.hit && ray.distance() <= grid.exit(from, along))) {
        for (const btDbvtNode* root : broadphase.roots())
            ray.walk(root, impl_->rayStack);
    }
    if (!ray.hit) return std::nullopt;

    btVector3 n = ray.normal;
    Vec3 normal = n.length2() > 0 ? glm::normalize(Vec3(n.x(), n.y(), n.z())) : -unit;
    return RayHit{ray.hit->volume, ray.hit->object, origin + unit * ray.distance(), normal,
                  ray.distance()};
}

} // namespace engine
