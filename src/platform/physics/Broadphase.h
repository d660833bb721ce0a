// Bullet's tree broadphase as the physics world uses it. Everything here that reaches past
// Bullet's documented interface (its trees, stage lists and process-wide margin) stays in this
// file and Broadphase.cpp, read from the Bullet version checked below.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btScalar.h>

// The fields used here were read from Bullet 3.24. Another version may lay them out or use them
// differently: check Broadphase.cpp against it before widening this.
static_assert(BT_BULLET_VERSION == 324, "Broadphase.cpp relies on Bullet 3.24's broadphase");

namespace engine {

class Broadphase : public btDbvtBroadphase {
public:
    // Boxes of the trees' size limit: their volumes and merges stay finite (Bullet's tree
    // rebuilds compare them, and fail on two they cannot compare).
    static constexpr float limit = 1e12f;

    Broadphase();

    // Every box enters the trees through these: a box with a coordinate that is not a number
    // becomes a point at the far corner, the rest is held within the limit.
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                   void* user, int group, int mask, btDispatcher* d) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* d) override;

    // The tree of boxes moved lately and the one of boxes at rest.
    const btDbvtNode* movingRoot() const { return m_sets[0].m_root; }
    const btDbvtNode* restingRoot() const { return m_sets[1].m_root; }
    // Calls found.Process for every leaf whose box overlaps lo..hi.
    void collect(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& found) const;
    // After Bullet's collision pass: rebuilds the resting tree when the leaves that joined it
    // have made it a chain.
    void keepRestTreeShallow();
};

} // namespace engine
