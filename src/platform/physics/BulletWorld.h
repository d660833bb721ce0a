// Inside the physics service: the Bullet world and one entry per registered volume. Only the
// physics .cpp files include this (it pulls in Bullet).
#pragma once

#include "platform/core/Handle.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;
class Transform;

// A registered volume: its Bullet shape and the collision object that carries it. A volume is a
// plain (static) collision object that we move by hand, or a rigid body while the simulation owns
// its object's pose.
struct PhysicsEntry {
    static constexpr size_t unlisted = SIZE_MAX;

    // What a ray reads of every candidate first, together (candidates cost cache misses).
    btVector3 extent{0, 0, 0}; // box edge lengths or sphere radius (x), as applied to the shape
    float reach = 0;           // radius of its bounding sphere
    Volume* volume;
    Object* object;
    uint32_t id; // registration order; pairs sort by it
    bool sphere; // else a box
    // Its object went inactive since the last step: still in Bullet but skipped by rays; the
    // next step drops it unless it was enabled again. Index in Impl::parked.
    size_t parkedAt = unlisted;
    bool parked() const { return parkedAt != unlisted; }

    Transform* transform;
    size_t slot; // index in Impl::entries and Impl::watches
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject still;
    std::unique_ptr<btRigidBody> body;
    btVector3 centre{0, 0, 0}; // of its bounding box at the last sync: how far it moved since
    uint32_t pushes = 0;       // boxes given to the broadphase
    int layer = 0;
    bool inWorld = false;
    // Meets nothing until the next step, which ends the pairs it had and gives it its layer's
    // filter (parked, or its layer or the matrix changed). Index in Impl::regrouped.
    size_t regroupAt = unlisted;
    bool regroupedByPark = false; // and by nothing else since the step
    size_t focusAt = unlisted;    // index in FocusGrid::items while rays are focused
    size_t shakenAt = unlisted;   // index in Impl::shaken: solid, moved or changed since the step
    size_t unboxedAt = unlisted;  // index in Impl::unboxed: moved, its box not yet pushed
    uint32_t posedAt = 0;         // the step whose count was current when it was last posed
    uint32_t namedAt = 0;         // ... and when it took its id

    btCollisionObject& current() { return body ? *body : still; }
    const btCollisionObject& current() const { return body ? *body : still; }
};

// What every step polls for each volume, packed apart from the Bullet objects: with thousands of
// volumes the poll is bound by cache misses.
struct Watch {
    PhysicsEntry* entry;
    const Transform* transform;
    const Object* object;
    uint32_t transformVersion = 0;
    uint32_t layerVersion = 0;
    bool settingsDirty = true; // a setter ran: re-pose and resize
    bool bodyDirty = true;     // re-decide between still object and rigid body
};

// Keeps volumes of one object from meeting each other; the rest is the layer matrix as
// group/mask bits.
struct SameObjectFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct TriggerPair {
    uint64_t key; // older id in the high half
    PhysicsEntry* a;
    PhysicsEntry* b;
    bool operator<(const TriggerPair& o) const { return key < o.key; }
};

// Meets the broadphase's trigger pairs with our exact tests (Overlap.h) and keeps the ones that
// overlap; Bullet's contact generation serves only pairs of solid volumes.
struct TriggerDispatcher : btCollisionDispatcher {
    explicit TriggerDispatcher(btCollisionConfiguration* config);
    size_t overlapping = 0; // trigger pairs the last collision pass found overlapping
    // Of those, the ones the step before did not find under the same ids; and the pairs it found
    // that this pass met apart. Unsorted.
    std::vector<TriggerPair> fresh, ended;
    std::vector<TriggerPair> found; // every overlapping pair, when the diff needs them all
    // Steps counted at the start of each, 1 to 2^31 - 1 and round again (31 bits fit a pair's
    // spare word beside one bit on 32-bit pointers; 0 is no step).
    uint32_t step = 0, lastStep = 0;
    void nextStep() {
        lastStep = step;
        step = step % 0x7fffffff + 1;
    }
};

// A callback to make after the step; skipped when either volume has left the world meanwhile.
struct TriggerEvent {
    Ref<Volume> a, b;
    uint32_t idA, idB;
    bool enter;
};

// A grid over the volumes in one box, for many short rays cast there before the next step
// (PhysicsWorld::focusRays). A ray walks the cells it crosses and stops at the first cell that
// ends beyond its best hit: in a dense crowd that is a cell or two, where the broadphase's tree
// has a dozen levels of boxes around any point inside it. Item boxes are tight and lie together;
// a volume that moves changes cells, one that comes into the box joins.
struct FocusGrid {
    bool open = false;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    btVector3 cell{1, 1, 1}, perCell{1, 1, 1}; // edge lengths, and their inverses
    int dims[3] = {1, 1, 1};
    std::vector<std::vector<int>> cells; // items by cell, x fastest
    std::vector<PhysicsEntry*> items;    // null once removed
    std::vector<btVector3> boxes;        // two corners an item, as its pose is now
    // Spheres round each item's shape and inside it, centred on its pose: a ray that passes
    // outside the one or starts inside the other is settled without the exact test.
    struct Reach {
        btVector3 centre;
        float outer, inner;
    };
    std::vector<Reach> reaches;
    std::vector<uint8_t> parked;     // items rays skip, a byte each
    using Span = std::array<int, 6>; // the first and the last cell of a box, x y z each
    std::vector<Span> spans;         // an item's, as listed in `cells`
    std::vector<uint32_t> seen;      // the last ray that met each item (rays' scratch)
    uint32_t rays = 0;

    void build(const std::vector<PhysicsEntry*>& found, const btVector3& lo, const btVector3& hi);
    void close();
    void moved(PhysicsEntry& e);
    void removed(PhysicsEntry& e);
    void parkedOrBack(const PhysicsEntry& e);
    bool holds(const btVector3& from, const btVector3& to) const;
    // How far a ray from inside the box runs before it leaves it.
    float exit(const btVector3& from, const btVector3& unit) const;
    // Outside the box the nearest cell; a pose gone bad (not a number) the first.
    int cellOf(const btVector3& p, int axis) const {
        float at = std::floor((p[axis] - lo[axis]) * perCell[axis]);
        if (!(at > 0)) return 0;
        return at < static_cast<float>(dims[axis] - 1) ? static_cast<int>(at) : dims[axis] - 1;
    }

private:
    void add(PhysicsEntry& e, const btVector3& a, const btVector3& b);
    static Reach reachOf(const PhysicsEntry& e);
    Span spanOf(const btVector3& a, const btVector3& b) const;
    template <class Fn> void eachCell(const Span& span, Fn fn);
};

struct PhysicsWorld::Impl {
    SameObjectFilter filter; // first: the pair cache points at it until the world is gone
    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::array<uint32_t, layerCount> masks;
    bool masksChanged = false;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::vector<Watch> watches;           // by slot, as entries
    std::vector<PhysicsEntry*> simulated; // entries with a rigid body, refreshed by sync
    std::vector<PhysicsEntry*> parked;
    std::vector<PhysicsEntry*> regrouped;
    std::vector<PhysicsEntry*> shaken;
    std::vector<PhysicsEntry*> unboxed;
    size_t asleep = 0;                 // bodies the last step left asleep
    std::vector<TriggerPair> overlaps; // sorted; from the last step
    // Entries removed since the last step, kept (with id 0) until it forgets their overlaps in
    // one walk: a level's thousands of volumes would each walk them all.
    std::vector<std::unique_ptr<PhysicsEntry>> removed;
    bool renamed = false; // an id changed or an entry went since the last step
    std::vector<TriggerEvent> events;
    std::vector<std::pair<const btDbvtNode*, float>> rayStack; // raycast's scratch
    FocusGrid focus;
    uint32_t nextId = 1;

    Impl();
    void sync(bool forStep);
    void syncEntry(Watch& w, bool bodyAabbNow); // bodies' boxes are otherwise left to the step
    bool applyPose(PhysicsEntry& e); // false when its shape and pose came out as they were
    void pushBox(PhysicsEntry& e, bool always);
    void pushDeferredBoxes();
    bool chooseBody(PhysicsEntry& e);
    void setMass(PhysicsEntry& e, float kg);
    void insert(PhysicsEntry& e);
    void refreshBox(PhysicsEntry& e);
    void refilter(PhysicsEntry& e);
    void regroup(PhysicsEntry& e);
    void applyRegroups();
    void forgetRenamed();
    void recheckBodies(const Object& o);
    void park(PhysicsEntry& e);
    void shake(PhysicsEntry& e);
    void wakeShaken();
    template <class Fn> void wakeTouching(Fn touched); // bodies in contact with what passes
    void unpark(PhysicsEntry& e);
    void writeBack();
    void diffOverlaps(); // previous vs. found into events, then found becomes the previous
    void collectFound(); // the pairs the last pass found overlapping, from their marks
};

} // namespace engine
