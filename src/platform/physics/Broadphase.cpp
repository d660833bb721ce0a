#include "platform/physics/Broadphase.h"

#include <cmath>

namespace engine {
namespace {

void bound(const btVector3& lo, const btVector3& hi, btVector3& outLo, btVector3& outHi) {
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(lo[i]) || std::isnan(hi[i])) {
            outLo = outHi = btVector3(Broadphase::limit, Broadphase::limit, Broadphase::limit);
            return;
        }
    }
    btVector3 most(Broadphase::limit, Broadphase::limit, Broadphase::limit);
    outLo = lo;
    outHi = hi;
    outLo.setMax(-most);
    outLo.setMin(most);
    outHi.setMax(outLo);
    outHi.setMin(most);
}

} // namespace

Broadphase::Broadphase() {
    // Boxes pushed in one step are collided with the tree together, tree against tree: when a
    // cluster of volumes moves as one, about a quarter cheaper than one at a time
    // (bench/physics.cpp).
    m_deferedcollide = true;
    // Our boxes carry their own padding (PhysicsWorld's pushBox); Bullet's, on top, only widened
    // the rays' search. It is a process-wide setting.
    gDbvtMargin = 0;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                           void* user, int group, int mask, btDispatcher* d) {
    btVector3 a, b;
    bound(lo, hi, a, b);
    return btDbvtBroadphase::createProxy(a, b, shapeType, user, group, mask, d);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                         btDispatcher* d) {
    btVector3 a, b;
    bound(lo, hi, a, b);
    btDbvtBroadphase::setAabb(proxy, a, b, d);
}

void Broadphase::collect(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& found) const {
    btVector3 a, b;
    bound(lo, hi, a, b);
    btDbvtVolume box = btDbvtVolume::FromMM(a, b);
    for (const btDbvt& tree : m_sets)
        tree.collideTV(tree.m_root, box, found);
}

// Volumes that come to rest join the resting tree one by one, and a level laid out in order
// (track food, wall segments) grows it into a chain as long as the track, which rays and moving
// boxes near its start walked all the way down. Checked after steps in which leaves joined, by
// the depth of the newest; rebuilt top down when it is far deeper than a balanced tree.
void Broadphase::keepRestTreeShallow() {
    btDbvt& rest = m_sets[1];
    if (rest.m_leaves == 0 || m_fixedleft != rest.m_leaves) return; // none joined
    unsigned depth = 0;
    for (const btDbvtNode* n = m_stageRoots[STAGECOUNT]->leaf; n; n = n->parent)
        ++depth;
    if (static_cast<float>(depth) > 2 * std::log2(static_cast<float>(rest.m_leaves)) + 10)
        rest.optimizeTopDown(8); // small groups bottom up: that part costs the cube of their size
}

} // namespace engine
