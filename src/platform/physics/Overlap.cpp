#include "platform/physics/Overlap.h"

#include "platform/physics/BulletWorld.h"

#include <cmath>

namespace engine {
namespace {

bool spheres(const btVector3& a, float ra, const btVector3& b, float rb) {
    return (a - b).length2() < (ra + rb) * (ra + rb);
}

// The sphere's centre against the nearest point of the box.
bool sphereBox(const btVector3& centre, float r, const btTransform& box, const btVector3& half) {
    btVector3 local = box.invXform(centre);
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    return (local - nearest).length2() < r * r;
}

// Separating axes: the three faces of each box, then the nine crossings of their edges, all in
// a's frame. A pose that is not a number separates.
bool boxes(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis()); // r[i][j]: a's axis i . b's axis j
    btMatrix3x3 abs = r.absolute();
    btVector3 t = a.invXform(b.getOrigin());
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(t[i]) < ha[i] + hb.dot(abs[i]))) return false;
    for (int j = 0; j < 3; ++j)
        if (!(std::abs(t.dot(r.getColumn(j))) < ha.dot(abs.getColumn(j)) + hb[j])) return false;
    // Nearly parallel edges cross to a near-zero axis, on which rounding alone would separate.
    constexpr float slack = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        int i0 = (i + 1) % 3, i1 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j0 = (j + 1) % 3, j1 = (j + 2) % 3;
            float distance = std::abs(t[i1] * r[i0][j] - t[i0] * r[i1][j]);
            float reachA = ha[i0] * (abs[i1][j] + slack) + ha[i1] * (abs[i0][j] + slack);
            float reachB = hb[j0] * (abs[i][j1] + slack) + hb[j1] * (abs[i][j0] + slack);
            if (!(distance < reachA + reachB)) return false;
        }
    }
    return true;
}

} // namespace

bool volumesOverlap(const PhysicsEntry& a, const PhysicsEntry& b) {
    const btTransform& pa = a.current().getWorldTransform();
    const btTransform& pb = b.current().getWorldTransform();
    // Most pairs the padded boxes propose lie well apart, which their bounding spheres tell at
    // once (a hair wider, so that rounding never parts two that the exact tests join).
    float reach = (a.reach + b.reach) * 1.0001f;
    if (!((pa.getOrigin() - pb.getOrigin()).length2() < reach * reach)) return false;
    if (!a.sphere && !b.sphere) return boxes(pa, a.extent * 0.5f, pb, b.extent * 0.5f);
    if (!a.sphere) return sphereBox(pb.getOrigin(), b.extent.x(), pa, a.extent * 0.5f);
    if (!b.sphere) return sphereBox(pa.getOrigin(), a.extent.x(), pb, b.extent * 0.5f);
    return spheres(pa.getOrigin(), a.extent.x(), pb.getOrigin(), b.extent.x());
}

} // namespace engine
