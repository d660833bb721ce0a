// Bullet's tree broadphase as the physics world uses it. Everything here that reaches past
// Bullet's documented interface (its trees, stage lists and process-wide margin) stays in this
// file and Broadphase.cpp, read from the Bullet version checked below.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btScalar.h>
#include <array>
#include <cstdint>

// The fields used here were read from Bullet 3.24. Another version may lay them out or use them
// differently: check Broadphase.cpp against it before widening this.
static_assert(BT_BULLET_VERSION == 324, "Broadphase.cpp relies on Bullet 3.24's broadphase");

namespace engine {

// Boxes of layers that never meet each other (the food stuck round the ball, hundreds of boxes
// in one heap) live in trees of their own, `apart`: colliding one tree against itself walks every
// pair of boxes that overlap, and in that heap almost all of them would be thrown away by the
// layer filter. Apart boxes are collided with the others' trees only.
class Broadphase : public btDbvtBroadphase {
public:
    // Boxes of the trees' size limit: their volumes and merges stay finite (Bullet's tree
    // rebuilds compare them, and fail on two they cannot compare).
    static constexpr float limit = 1e12f;

    Broadphase();

    // Of the layers that do not meet themselves, as many as can be that never meet each other,
    // those meeting the fewest of the others first; as bits. `masks` says which layers each meets.
    static uint32_t apartLayers(const std::array<uint32_t, 32>& masks);
    // Boxes whose filter group has one of these bits go to the apart trees, from now on and when
    // `regroup` is called for them.
    void setApartGroups(uint32_t groups) { apartGroups_ = groups; }
    // After a proxy's filter group changed: moves it between the trees if its kind changed.
    void regroup(btBroadphaseProxy* proxy);

    // Every box enters the trees through these: a box with a coordinate that is not a number
    // becomes a point at the far corner, the rest is held within the limit.
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType,
                                   void* user, int group, int mask, btDispatcher* d) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* d) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* d) override;
    void calculateOverlappingPairs(btDispatcher* d) override;
    void getBroadphaseAabb(btVector3& lo, btVector3& hi) const override;
    void aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& cb) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& cb,
                 const btVector3& lo, const btVector3& hi) override;

    // The trees of boxes moved lately and of boxes at rest, of both kinds (roots may be null).
    std::array<const btDbvtNode*, 4> roots() const {
        return {m_sets[0].m_root, m_sets[1].m_root, apart_.m_sets[0].m_root,
                apart_.m_sets[1].m_root};
    }
    // Calls found.Process for every leaf whose box overlaps lo..hi.
    void collect(const btVector3& lo, const btVector3& hi, btDbvt::ICollide& found) const;
    // After Bullet's collision pass: rebuilds a resting tree when the leaves that joined it
    // have made it a chain.
    void keepRestTreeShallow();

private:
    btDbvtBroadphase& ownerOf(const btBroadphaseProxy* proxy);

    btDbvtBroadphase apart_; // shares our pair cache; its proxies take ids from our count
    uint32_t apartGroups_ = 0;
};

} // namespace engine
