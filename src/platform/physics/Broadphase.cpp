#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <bit>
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

// Bullet's stage lists, as its broadphase links and unlinks them.
void unlink(btDbvtProxy* p, btDbvtProxy*& list) {
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        list = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
}

void link(btDbvtProxy* p, btDbvtProxy*& list) {
    p->links[0] = nullptr;
    p->links[1] = list;
    if (list) list->links[0] = p;
    list = p;
}

// Adds the pairs of overlapping leaves to the shared pair cache, as Bullet's own collider does.
struct PairAdder : btDbvt::ICollide {
    btDbvtBroadphase& owner;
    explicit PairAdder(btDbvtBroadphase& o) : owner(o) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        owner.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                              static_cast<btDbvtProxy*>(b->data));
        ++owner.m_newpairs;
    }
};

// Volumes that come to rest join the resting tree one by one, and a level laid out in order
// (track food, wall segments) grows it into a chain as long as the track, which rays and moving
// boxes near its start walked all the way down. Checked after steps in which leaves joined, by
// the depth of the newest; rebuilt top down when it is far deeper than a balanced tree.
void keepShallow(btDbvtBroadphase& b) {
    btDbvt& rest = b.m_sets[1];
    if (rest.m_leaves == 0 || b.m_fixedleft != rest.m_leaves) return; // none joined
    unsigned depth = 0;
    for (const btDbvtNode* n = b.m_stageRoots[btDbvtBroadphase::STAGECOUNT]->leaf; n; n = n->parent)
        ++depth;
    if (static_cast<float>(depth) > 2 * std::log2(static_cast<float>(rest.m_leaves)) + 10)
        rest.optimizeTopDown(8); // small groups bottom up: that part costs the cube of their size
}

} // namespace

Broadphase::Broadphase() : apart_(m_paircache) {
    // Boxes pushed in one step are collided with the tree together, tree against tree: when a
    // cluster of volumes moves as one, about a quarter cheaper than one at a time
    // (bench/physics.cpp).
    m_deferedcollide = true;
    apart_.m_deferedcollide = true;
    // Our boxes carry their own padding (PhysicsWorld's pushBox); Bullet's, on top, only widened
    // the rays' search. It is a process-wide setting.
    gDbvtMargin = 0;
}

uint32_t Broadphase::apartLayers(const std::array<uint32_t, 32>& masks) {
    uint32_t candidates = 0;
    for (int l = 0; l < 32; ++l)
        if (!(masks[l] & (1u << l))) candidates |= 1u << l;
    std::array<int, 32> order{}, degree{};
    for (int l = 0; l < 32; ++l) {
        order[l] = l;
        degree[l] = std::popcount(masks[l] & candidates);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return degree[a] < degree[b]; });
    uint32_t chosen = 0;
    for (int l : order)
        if ((candidates & (1u << l)) && !(masks[l] & chosen)) chosen |= 1u << l;
    return chosen;
}

btDbvtBroadphase& Broadphase::ownerOf(const btBroadphaseProxy* proxy) {
    const btDbvtNode* n = static_cast<const btDbvtProxy*>(proxy)->leaf;
    while (n->parent)
        n = n->parent;
    return n == apart_.m_sets[0].m_root || n == apart_.m_sets[1].m_root ? apart_ : *this;
}

void Broadphase::regroup(btBroadphaseProxy* proxy) {
    btDbvtBroadphase& from = ownerOf(proxy);
    btDbvtBroadphase& to = proxy->m_collisionFilterGroup & apartGroups_ ? apart_ : *this;
    if (&from == &to) return;
    auto* p = static_cast<btDbvtProxy*>(proxy);
    from.m_sets[p->stage == STAGECOUNT ? 1 : 0].remove(p->leaf);
    unlink(p, from.m_stageRoots[p->stage]);
    // As a box that moved this step: the next pass collides it with the trees it may meet.
    p->leaf = to.m_sets[0].insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    p->stage = to.m_stageCurrent;
    link(p, to.m_stageRoots[p->stage]);
    from.m_needcleanup = to.m_needcleanup = true;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                           void* user, int group, int mask, btDispatcher* d) {
    btVector3 a, b;
    bound(lo, hi, a, b);
    if (!(static_cast<uint32_t>(group) & apartGroups_))
        return btDbvtBroadphase::createProxy(a, b, shapeType, user, group, mask, d);
    btBroadphaseProxy* proxy = apart_.createProxy(a, b, shapeType, user, group, mask, d);
    proxy->m_uniqueId = ++m_gid; // the pair cache keys pairs by ids unique across both
    return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                         btDispatcher* d) {
    btVector3 a, b;
    bound(lo, hi, a, b);
    btDbvtBroadphase& owner = ownerOf(proxy);
    if (&owner == this)
        btDbvtBroadphase::setAabb(proxy, a, b, d);
    else
        owner.setAabb(proxy, a, b, d);
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* d) {
    btDbvtBroadphase& owner = ownerOf(proxy);
    if (&owner == this)
        btDbvtBroadphase::destroyProxy(proxy, d);
    else
        owner.destroyProxy(proxy, d);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* d) {
    btDbvtBroadphase::calculateOverlappingPairs(d);
    // The apart boxes settle into their resting tree without meeting each other (Bullet's pass
    // collides a tree with itself only when deferred)...
    apart_.m_deferedcollide = false;
    apart_.collide(d);
    apart_.m_deferedcollide = true;
    // ...and the ones moved lately meet all the others, as the others moved lately meet them.
    PairAdder adder(*this);
    const btDbvtNode* apartMoving = apart_.m_sets[0].m_root;
    m_sets[0].collideTTpersistentStack(apartMoving, m_sets[0].m_root, adder);
    m_sets[0].collideTTpersistentStack(apartMoving, m_sets[1].m_root, adder);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, apart_.m_sets[1].m_root, adder);
}

void Broadphase::getBroadphaseAabb(btVector3& lo, btVector3& hi) const {
    btDbvtVolume box = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvtNode* root : roots()) {
        if (!root) continue;
        if (any)
            Merge(box, root->volume, box);
        else
            box = root->volume;
        any = true;
    }
    lo = box.Mins();
    hi = box.Maxs();
}

void Broadphase::aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& cb) {
    btDbvtBroadphase::aabbTest(lo, hi, cb);
    apart_.aabbTest(lo, hi, cb);
}

void Broadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb,
                         const btVector3& lo, const btVector3& hi) {
    btDbvtBroadphase::rayTest(from, to, cb, lo, hi);
    apart_.rayTest(from, to, cb, lo, hi);
}

void Broadphase::collect(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& found) const {
    btVector3 a, b;
    bound(lo, hi, a, b);
    btDbvtVolume box = btDbvtVolume::FromMM(a, b);
    for (const btDbvtNode* root : roots())
        m_sets[0].collideTV(root, box, found);
}

void Broadphase::keepRestTreeShallow() {
    keepShallow(*this);
    keepShallow(apart_);
}

} // namespace engine
