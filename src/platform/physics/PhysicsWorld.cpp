#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Overlap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// A volume scaled to nothing (or by what is not a number) stays a point rather than a degenerate
// shape; one scaled past any world stays the size of the broadphase's world.
constexpr float minimumExtent = 1e-6f;
constexpr float maximumExtent = Broadphase::limit;
// A still volume's broadphase box: padding all round (world units), and how far ahead it
// reaches in the direction of the last move (in moves, and at most in world units).
constexpr float boxPadding = 0.05f;
constexpr float boxLookahead = 32;
constexpr float boxReach = 4;
// Seconds a body stays below Bullet's sleeping speeds before it sleeps.
constexpr float restSeconds = 0.5f;
// A focused box is widened by this share of its largest side.
constexpr float focusSlack = 0.02f;

btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

PhysicsEntry& entryOf(const btCollisionObject* o) {
    return *static_cast<PhysicsEntry*>(o->getUserPointer());
}

bool isTrigger(const btCollisionObject* o) {
    return o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

float bounded(float extent) {
    return extent >= minimumExtent ? std::min(extent, maximumExtent) : minimumExtent;
}

btVector3 extentOf(const Volume& v, Vec3 worldScale) {
    Vec3 s = glm::abs(worldScale);
    if (v.shape() == Volume::Shape::Box) {
        Vec3 size = glm::abs(static_cast<const BoxVolume&>(v).size()) * s;
        return {bounded(size.x), bounded(size.y), bounded(size.z)};
    }
    float r =
        bounded(std::abs(static_cast<const SphereVolume&>(v).radius()) * std::max({s.x, s.y, s.z}));
    return {r, r, r};
}

std::unique_ptr<btConvexInternalShape> makeShape(Volume::Shape shape) {
    if (shape == Volume::Shape::Sphere) return std::make_unique<btSphereShape>(0.5f);
    auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    // The default margin rounds the edges: a sphere would slip past a small box's corners.
    box->setMargin(0);
    return box;
}

// Sets the size outright: rescaling a box divides by the old scale and drifts over a long tween.
void resize(btConvexInternalShape& shape, Volume::Shape kind, const btVector3& extent) {
    if (kind == Volume::Shape::Box)
        shape.setImplicitShapeDimensions(extent * 0.5f);
    else
        static_cast<btSphereShape&>(shape).setUnscaledRadius(extent.x());
}

// Apart by more than rounding on some axis.
bool beyondRounding(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-4f * std::max(a[i], b[i])) return true;
    return false;
}

bool contains(const btBroadphaseProxy& box, const btVector3& lo, const btVector3& hi) {
    for (int i = 0; i < 3; ++i)
        if (lo[i] < box.m_aabbMin[i] || hi[i] > box.m_aabbMax[i]) return false;
    return true;
}

TriggerPair pairOf(PhysicsEntry* a, PhysicsEntry* b) {
    if (a->id > b->id) std::swap(a, b);
    return {uint64_t(a->id) << 32 | b->id, a, b};
}

// Whether a trigger pair overlaps: the last step's answer while neither volume has been posed,
// sized or given a body since (a crowd of pools at rest asks thousands of pairs step after step).
// The answer and its step live in the pair's spare word, which Bullet zeroes for a new pair and
// otherwise leaves alone. `was` tells whether the last step found them overlapping.
bool overlapNow(btBroadphasePair& pair, const PhysicsEntry& a, const PhysicsEntry& b,
                const TriggerDispatcher& d, bool& was) {
    auto stamp = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pair.m_internalInfo1));
    bool metLastStep = d.lastStep != 0 && stamp >> 1 == d.lastStep;
    was = metLastStep && (stamp & 1);
    auto stillSince = [&](const PhysicsEntry& e) {
        return !e.body && e.posedAt != d.step && e.posedAt != d.lastStep;
    };
    bool overlap = metLastStep && stillSince(a) && stillSince(b) ? was : volumesOverlap(a, b);
    pair.m_internalInfo1 = reinterpret_cast<void*>(uintptr_t(d.step << 1 | uint32_t(overlap)));
    return overlap;
}

void meetPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!isTrigger(a) && !isTrigger(b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm) { // solid until now: its contact points are of no use
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    PhysicsEntry* ea = &entryOf(a);
    PhysicsEntry* eb = &entryOf(b);
    auto& d = static_cast<TriggerDispatcher&>(dispatcher);
    bool was;
    bool overlap = overlapNow(pair, *ea, *eb, d, was);
    if (!overlap && !was) return;
    // Under the ids the last step knew them by.
    was = was && ea->namedAt != d.step && ea->namedAt != d.lastStep && eb->namedAt != d.step &&
          eb->namedAt != d.lastStep;
    d.overlapping += overlap;
    if (overlap && !was) d.fresh.push_back(pairOf(ea, eb));
    if (!overlap && was) d.ended.push_back(pairOf(ea, eb));
}

// Lists whose entries know their index, so that one leaves in constant time.
void enlist(std::vector<PhysicsEntry*>& list, size_t PhysicsEntry::*at, PhysicsEntry& e) {
    if (e.*at != PhysicsEntry::unlisted) return;
    e.*at = list.size();
    list.push_back(&e);
}

void delist(std::vector<PhysicsEntry*>& list, size_t PhysicsEntry::*at, PhysicsEntry& e) {
    if (e.*at == PhysicsEntry::unlisted) return;
    PhysicsEntry* last = list.back();
    list[e.*at] = last;
    last->*at = e.*at;
    list.pop_back();
    e.*at = PhysicsEntry::unlisted;
}

bool isCurrent(const TriggerPair& p) {
    return p.key == (uint64_t(p.a->id) << 32 | p.b->id);
}

// Calls fn for each pair of the sorted `from` that the sorted `in` lacks.
template <class Fn>
void eachMissing(const std::vector<TriggerPair>& from, const std::vector<TriggerPair>& in, Fn fn) {
    size_t j = 0;
    for (const TriggerPair& p : from) {
        while (j < in.size() && in[j].key < p.key)
            ++j;
        if (j == in.size() || in[j].key != p.key) fn(p);
    }
}

} // namespace

bool SameObjectFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    // The second user index holds the object's handle slot: one load per side, no entry lookup.
    return static_cast<btCollisionObject*>(a->m_clientObject)->getUserIndex2() !=
           static_cast<btCollisionObject*>(b->m_clientObject)->getUserIndex2();
}

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    setNearCallback(meetPair);
}

PhysicsWorld::Impl::Impl() {
    masks.fill(allLayers);
    world.setGravity(btVector3(0, -9.81f, 0));
    // The step refreshes only the boxes of bodies (always awake); still volumes are ours.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // A body that has come to rest sleeps after half a second instead of two: a heap of shed
    // food on the ground is simulated only while it still moves. A process-wide setting.
    gDeactivationTime = restSeconds;
}

void PhysicsWorld::Impl::sync(bool forStep) {
    for (Watch& w : watches)
        syncEntry(w, !forStep);
    masksChanged = false;
}

void PhysicsWorld::Impl::syncEntry(Watch& w, bool bodyAabbNow) {
    // Most volumes are as they were, which the watch tells without the entry (every volume out
    // of the world is parked or in this call).
    if (!w.bodyDirty && !w.settingsDirty && !masksChanged &&
        w.transformVersion == w.transform->version() && w.layerVersion == w.object->layerVersion())
        return;
    PhysicsEntry& e = *w.entry;
    if (e.parked()) return;
    bool moved = false;
    if (w.bodyDirty) {
        w.bodyDirty = false;
        if (chooseBody(e)) w.settingsDirty = true; // a new collision object: pose it afresh
    }
    if (w.settingsDirty || w.transformVersion != w.transform->version()) {
        // A still volume placed again where it was has nothing to tell the broadphase.
        moved = applyPose(e) || e.body;
        w.transformVersion = w.transform->version();
        w.settingsDirty = false;
    }
    if (!e.inWorld) {
        insert(e);
        w.layerVersion = w.object->layerVersion();
    } else if (masksChanged || w.layerVersion != w.object->layerVersion()) {
        regroup(e);
        w.layerVersion = w.object->layerVersion();
        refreshBox(e); // among the leaves collided next step: its pairs are found afresh
    } else if (moved && !e.body) {
        // While rays are focused they walk the grid, which knows the move already: the tree
        // hears of it when something else reads it, once however often it moved meanwhile.
        if (focus.open)
            enlist(unboxed, &PhysicsEntry::unboxedAt, e);
        else
            pushBox(e, false);
    } else if (moved && bodyAabbNow) {
        world.updateSingleAabb(e.body.get());
    }
}

void PhysicsWorld::Impl::pushDeferredBoxes() {
    for (PhysicsEntry* e : unboxed) {
        e->unboxedAt = PhysicsEntry::unlisted;
        if (e->inWorld && !e->body) pushBox(*e, false); // else its box is Bullet's or gone
    }
    unboxed.clear();
}

bool PhysicsWorld::Impl::applyPose(PhysicsEntry& e) {
    const Transform& t = *e.transform;
    const Volume& v = *e.volume;
    if (e.body) { // put somewhere by hand: awake, even if Bullet gave it up at a pose gone bad
        e.body->forceActivationState(ACTIVE_TAG);
        e.body->setDeactivationTime(0);
    } else if (e.inWorld && (!v.isTrigger() || !isTrigger(&e.still))) {
        shake(e); // solid before or after: what rests on it may have to fall
    }
    btVector3 extent = extentOf(v, t.lossyScale());
    bool resized = extent != e.extent;
    if (resized) {
        bool sizeChanged = beyondRounding(extent, e.extent);
        resize(*e.shape, v.shape(), extent);
        e.extent = extent;
        e.reach = e.sphere ? extent.x() : extent.length() * 0.5f;
        if (e.body) setMass(e, e.body->getMass());
        // Solid pairs keep contact points between steps; drop the ones of the old size (waking
        // the bodies they held first). Each drop walks every pair in the world: not for the
        // rounding of a scale that passes through a new parent.
        if (e.inWorld && !v.isTrigger() && sizeChanged) {
            if (asleep > 0)
                wakeTouching([&](const btCollisionObject& o) { return &o == &e.current(); });
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                e.current().getBroadphaseHandle(), &dispatcher);
        }
    }
    int flags = e.body ? 0 : btCollisionObject::CF_STATIC_OBJECT;
    if (v.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.current().setCollisionFlags(flags);

    Quat r = t.rotation();
    btTransform pose(btQuaternion(r.x, r.y, r.z, r.w), toBullet(t.transformPoint(v.centre())));
    bool moved = resized || !(pose == e.current().getWorldTransform());
    e.current().setWorldTransform(pose);
    e.posedAt = dispatcher.step;
    if (e.body) e.body->setInterpolationWorldTransform(pose);
    if (focus.open && moved) focus.moved(e);
    return moved;
}

// A still volume's box in the broadphase is padded and reaches ahead of its last move, so that
// one moving a little each step is re-inserted only every few steps (each time costs a tree
// update and a collision pass against the tree). Boxes only find candidates: the exact tests
// decide.
void PhysicsWorld::Impl::pushBox(PhysicsEntry& e, bool always) {
    btVector3 lo, hi;
    e.shape->getAabb(e.still.getWorldTransform(), lo, hi);
    btVector3 centre = (lo + hi) * 0.5f;
    btVector3 move = always ? btVector3(0, 0, 0) : centre - e.centre;
    e.centre = centre;
    btBroadphaseProxy* proxy = e.still.getBroadphaseHandle();
    if (!always && contains(*proxy, lo, hi)) return;
    lo -= btVector3(boxPadding, boxPadding, boxPadding);
    hi += btVector3(boxPadding, boxPadding, boxPadding);
    // Volumes that move as one (the food stuck to the ball) would all leave their boxes in the
    // same step, and that step would re-insert them all: each box reaches its own way ahead, a
    // half to one and a half times the usual, so that they leave a few in every step.
    uint32_t turn = (e.id + e.pushes++) * 2654435769u; // golden-ratio steps round the circle
    float spread = 0.5f + static_cast<float>(turn >> 8) * 0x1p-24f;
    for (int i = 0; i < 3; ++i) {
        float reach = boxReach * spread;
        float ahead = std::clamp(move[i] * boxLookahead * spread, -reach, reach);
        (ahead < 0 ? lo[i] : hi[i]) += ahead;
    }
    broadphase.setAabb(proxy, lo, hi, &dispatcher);
}

// A body simulates the first registered volume of its object; the others follow the transform.
bool PhysicsWorld::Impl::chooseBody(PhysicsEntry& e) {
    Body* body = e.object->get<Body>();
    bool want = body && body->simulated();
    if (want) {
        for (auto& c : e.object->components()) {
            auto* v = dynamic_cast<Volume*>(c.get());
            if (v && v->registered()) {
                want = v == e.volume;
                break;
            }
        }
    }
    if (want == static_cast<bool>(e.body)) {
        if (want) setMass(e, body->mass());
        return false;
    }
    if (e.inWorld) world.removeCollisionObject(&e.current());
    e.inWorld = false;
    if (want) {
        // A static object cannot be handed mass in place: it needs a body of its own.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, e.shape.get());
        e.body = std::make_unique<btRigidBody>(info);
        e.body->setUserPointer(&e);
        e.body->setUserIndex2(e.still.getUserIndex2());
        setMass(e, body->mass());
        simulated.push_back(&e);
    } else {
        e.body.reset();
        std::erase(simulated, &e);
    }
    return true;
}

void PhysicsWorld::Impl::setMass(PhysicsEntry& e, float kg) {
    kg = kg >= 1e-3f ? kg : 1e-3f; // zero mass would make it static
    btVector3 inertia;
    e.shape->calculateLocalInertia(kg, inertia);
    e.body->setMassProps(kg, inertia);
    e.body->updateInertiaTensor();
    e.body->setGravity(world.getGravity());
    e.body->activate(true);
}

// Bodies at rest sleep (Bullet leaves them out of the solver and their objects alone) until
// something wakes them: what they rest on moving, changing or leaving. That is read from the
// contacts they keep while asleep, so only bodies touching it wake.
void PhysicsWorld::Impl::shake(PhysicsEntry& e) {
    if (asleep == 0 || e.shakenAt != PhysicsEntry::unlisted) return;
    enlist(shaken, &PhysicsEntry::shakenAt, e);
}

void PhysicsWorld::Impl::wakeShaken() {
    if (shaken.empty()) return;
    if (asleep > 0)
        wakeTouching([](const btCollisionObject& o) {
            return entryOf(&o).shakenAt != PhysicsEntry::unlisted;
        });
    for (PhysicsEntry* e : shaken)
        e->shakenAt = PhysicsEntry::unlisted;
    shaken.clear();
}

template <class Fn> void PhysicsWorld::Impl::wakeTouching(Fn moved) {
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        btPersistentManifold& m = *dispatcher.getInternalManifoldPointer()[i];
        auto* a = const_cast<btCollisionObject*>(m.getBody0());
        auto* b = const_cast<btCollisionObject*>(m.getBody1());
        if (moved(*a) || moved(*b)) {
            a->activate();
            b->activate();
        }
    }
}

void PhysicsWorld::Impl::insert(PhysicsEntry& e) {
    e.layer = e.object->layer();
    int group = static_cast<int>(layerBit(e.layer));
    int mask = static_cast<int>(masks[e.layer]);
    if (e.body) {
        world.addRigidBody(e.body.get(), group, mask);
    } else {
        world.addCollisionObject(&e.still, group, mask);
        // Never simulated, and its box is left to pushBox.
        e.still.forceActivationState(DISABLE_SIMULATION);
        pushBox(e, true);
    }
    e.inWorld = true;
}

// Its box among the leaves collided next step, so that its pairs are found afresh.
void PhysicsWorld::Impl::refreshBox(PhysicsEntry& e) {
    if (e.body)
        world.updateSingleAabb(e.body.get());
    else
        pushBox(e, true);
}

// A new layer or collision matrix in place: re-inserting the object would cost a new proxy.
void PhysicsWorld::Impl::refilter(PhysicsEntry& e) {
    e.layer = e.object->layer();
    btBroadphaseProxy& proxy = *e.current().getBroadphaseHandle();
    proxy.m_collisionFilterGroup = static_cast<int>(layerBit(e.layer));
    proxy.m_collisionFilterMask = static_cast<int>(masks[e.layer]);
    broadphase.regroup(&proxy);
}

// Its pairs are to end before Bullet next collides, as leaving the world would end them, and it
// meets nothing till then; the step gives it its layer's filter. Bullet ends one volume's pairs by
// a walk over all of them: hundreds parked in one frame would walk them hundreds of times.
void PhysicsWorld::Impl::regroup(PhysicsEntry& e) {
    btBroadphaseProxy& proxy = *e.current().getBroadphaseHandle();
    proxy.m_collisionFilterGroup = 0;
    proxy.m_collisionFilterMask = 0;
    enlist(regrouped, &PhysicsEntry::regroupAt, e);
}

void PhysicsWorld::Impl::applyRegroups() {
    if (regrouped.empty()) return;
    struct Regrouped : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            if (pair.m_pProxy0->m_collisionFilterGroup && pair.m_pProxy1->m_collisionFilterGroup)
                return false;
            // What rested on it, or on what it rested, may fall now.
            static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->activate();
            static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->activate();
            return true;
        }
    } ending;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&ending, &dispatcher);
    for (PhysicsEntry* e : regrouped) {
        refilter(*e);
        e->regroupAt = PhysicsEntry::unlisted;
    }
    regrouped.clear();
}

// Overlaps of volumes parked or removed since the last step were left behind by their new ids.
void PhysicsWorld::Impl::forgetRenamed() {
    if (!renamed) return;
    std::erase_if(overlaps, [](const TriggerPair& p) { return !isCurrent(p); });
    removed.clear();
    renamed = false;
}

// A volume joining or leaving may hand its object's body to another one.
void PhysicsWorld::Impl::recheckBodies(const Object& o) {
    for (Volume* v : o.getAll<Volume>())
        if (v->entry_) watches[v->entry_->slot].bodyDirty = true;
}

// Deactivating a container and re-activating it in the same frame (the game's compaction does
// so with hundreds of items) would otherwise take each volume out of Bullet and put it back.
// Parked, it ends its pairs and overlaps without exits as leaving does: its new id leaves its
// overlaps behind and makes callbacks still queued for it skip it.
void PhysicsWorld::Impl::park(PhysicsEntry& e) {
    e.regroupedByPark = e.regroupAt == PhysicsEntry::unlisted;
    regroup(e);
    e.id = nextId++;
    renamed = true;
    e.namedAt = dispatcher.step;
    enlist(parked, &PhysicsEntry::parkedAt, e);
    if (focus.open) focus.parkedOrBack(e);
}

// Back with a new id, as if just added. Setters and moves while parked were noted in its watch.
// Back before the step, it keeps its pairs in Bullet: they only propose candidates, and the new
// id makes every overlap found with them a new one. If they were to end for a new layer too, it
// finds them again among the leaves collided next step.
void PhysicsWorld::Impl::unpark(PhysicsEntry& e) {
    delist(parked, &PhysicsEntry::parkedAt, e);
    if (focus.open) focus.parkedOrBack(e);
    e.id = nextId++;
    renamed = true;
    e.namedAt = dispatcher.step;
    bool keepsPairs = e.regroupedByPark && e.regroupAt != PhysicsEntry::unlisted;
    if (keepsPairs) {
        delist(regrouped, &PhysicsEntry::regroupAt, e);
        refilter(e);
    }
    if (!e.body) {
        if (!keepsPairs) pushBox(e, true);
        return;
    }
    // A falling body starts again from rest where its object is, as a new body would.
    e.body->setLinearVelocity(btVector3(0, 0, 0));
    e.body->setAngularVelocity(btVector3(0, 0, 0));
    e.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    e.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    e.body->clearForces();
    watches[e.slot].settingsDirty = true;
}

void PhysicsWorld::Impl::writeBack() {
    asleep = 0;
    for (PhysicsEntry* e : simulated) {
        if (!e->body->isActive()) { // not moved by the step
            ++asleep;
            continue;
        }
        const btTransform& pose = e->body->getWorldTransform();
        btQuaternion q = pose.getRotation();
        Quat r(q.w(), q.x(), q.y(), q.z());
        Transform& t = *e->transform;
        Vec3 centreOffset = r * (e->volume->centre() * t.lossyScale());
        const btVector3& c = pose.getOrigin();
        t.setPosition(Vec3(c.x(), c.y(), c.z()) - centreOffset);
        t.setRotation(r);
        watches[e->slot].transformVersion = t.version();
    }
}

// The pass marked each trigger pair with its step and whether it overlaps.
void PhysicsWorld::Impl::collectFound() {
    dispatcher.found.clear();
    const uintptr_t overlapsNow = dispatcher.step << 1 | 1u;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        if (reinterpret_cast<uintptr_t>(pair.m_internalInfo1) != overlapsNow) continue;
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        dispatcher.found.push_back(pairOf(&entryOf(a), &entryOf(b)));
    }
}

void PhysicsWorld::Impl::diffOverlaps() {
    std::vector<TriggerPair>& found = dispatcher.found;
    std::vector<TriggerPair>& fresh = dispatcher.fresh;
    std::vector<TriggerPair>& ended = dispatcher.ended;
    events.clear();
    auto exit = [&](const TriggerPair& p) {
        events.push_back({p.a->volume, p.b->volume, p.a->id, p.b->id, false});
    };
    auto enter = [&](const TriggerPair& p) {
        events.push_back({p.a->volume, p.b->volume, p.a->id, p.b->id, true});
    };
    // Every overlap of the last step met again, overlapping or apart: the changes are the few
    // pairs that began or ended, and only those are sorted (a crowd of pools holds thousands
    // that stay). Otherwise (pairs the broadphase dropped, layers changed) the whole diff.
    if (dispatcher.overlapping - fresh.size() + ended.size() == overlaps.size()) {
        if (fresh.empty() && ended.empty()) return;
        std::sort(fresh.begin(), fresh.end());
        std::sort(ended.begin(), ended.end());
        std::for_each(ended.begin(), ended.end(), exit);
        std::for_each(fresh.begin(), fresh.end(), enter);
        found.clear();
        size_t e = 0, f = 0;
        for (const TriggerPair& p : overlaps) {
            if (e < ended.size() && ended[e].key == p.key) {
                ++e;
                continue;
            }
            for (; f < fresh.size() && fresh[f].key < p.key; ++f)
                found.push_back(fresh[f]);
            found.push_back(p);
        }
        found.insert(found.end(), fresh.begin() + f, fresh.end());
        overlaps.swap(found);
        return;
    }
    collectFound();
    std::sort(found.begin(), found.end());
    // Exits first, then enters, each in pair order.
    eachMissing(overlaps, found, exit);
    eachMissing(found, overlaps, enter);
    overlaps.swap(found);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : impl_->entries) {
        if (e->inWorld) impl_->world.removeCollisionObject(&e->current());
        e->volume->world_ = nullptr;
        e->volume->entry_ = nullptr;
    }
}

Vec3 PhysicsWorld::gravity() const {
    btVector3 g = impl_->world.getGravity();
    return {g.x(), g.y(), g.z()};
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(toBullet(g));
    for (PhysicsEntry* e : impl_->simulated) {
        e->body->setGravity(toBullet(g));
        e->body->activate(true);
    }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    assert(a >= 0 && a < layerCount && b >= 0 && b < layerCount);
    auto& masks = impl_->masks;
    if (collide) {
        masks[a] |= layerBit(b);
        masks[b] |= layerBit(a);
    } else {
        masks[a] &= ~layerBit(b);
        masks[b] &= ~layerBit(a);
    }
    impl_->masksChanged = true;
    impl_->broadphase.setApartGroups(Broadphase::apartLayers(masks));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->masks[a] & layerBit(b);
}

uint32_t PhysicsWorld::collisionMask(int layer) const {
    return impl_->masks[layer];
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(false);
}

void PhysicsWorld::syncVolume(const Volume& volume) {
    if (volume.world_ != this || !volume.entry_) return;
    impl_->syncEntry(impl_->watches[volume.entry_->slot], true);
}

void PhysicsWorld::focusRays(Vec3 lo, Vec3 hi) {
    Impl& w = *impl_;
    btVector3 a = toBullet(lo), b = toBullet(hi);
    if (w.focus.holds(a, b)) return;
    // Passes that seat items one by one ask for about the same box each time, a little wider
    // where an item came to sit farther out: a grid laid a little wider than asked serves them.
    btVector3 size = (b - a).absolute();
    btScalar slack = focusSlack * size[size.maxAxis()];
    a -= btVector3(slack, slack, slack);
    b += btVector3(slack, slack, slack);
    w.pushDeferredBoxes(); // the grid is laid from the tree
    struct Gather : btDbvt::ICollide {
        std::vector<PhysicsEntry*> found;
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            found.push_back(&entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        }
    } gather;
    w.broadphase.collect(a, b, gather);
    w.focus.build(gather.found, a, b);
}

size_t PhysicsWorld::volumeCount() const {
    return impl_->entries.size() - impl_->parked.size();
}

size_t PhysicsWorld::overlapCount() const {
    return std::count_if(impl_->overlaps.begin(), impl_->overlaps.end(), isCurrent);
}

void PhysicsWorld::step(float seconds) {
    Impl& w = *impl_;
    w.dispatcher.nextStep();
    w.focus.close(); // the step moves bodies behind its back
    w.pushDeferredBoxes();
    // What parking and new layers left for the step: pairs to end and filters to give, parked
    // volumes whose objects stayed inactive to drop, overlaps of renamed volumes to forget.
    w.applyRegroups();
    while (!w.parked.empty())
        remove(*w.parked.back()->volume, true);
    w.forgetRenamed();
    w.sync(true);
    w.applyRegroups(); // layers the sync found changed
    w.wakeShaken();
    w.dispatcher.overlapping = 0;
    w.dispatcher.fresh.clear();
    w.dispatcher.ended.clear();
    if (w.simulated.empty()) { // nothing falls: find the pairs and meet them, no dynamics
        w.world.computeOverlappingPairs();
        w.dispatcher.dispatchAllCollisionPairs(w.broadphase.getOverlappingPairCache(),
                                               w.world.getDispatchInfo(), &w.dispatcher);
    } else {
        w.world.stepSimulation(seconds, 0); // one step of exactly `seconds`
    }
    w.broadphase.keepRestTreeShallow();
    w.writeBack();
    w.diffOverlaps();

    auto live = [](const Ref<Volume>& ref, uint32_t id) -> Volume* {
        Volume* v = ref.get();
        return v && v->entry_ && v->entry_->id == id ? v : nullptr;
    };
    // Callbacks may disable, move or add volumes: each call checks both sides afresh.
    for (size_t i = 0; i < w.events.size(); ++i) {
        TriggerEvent ev = w.events[i];
        for (int side = 0; side < 2; ++side) {
            Volume* self = live(side == 0 ? ev.a : ev.b, side == 0 ? ev.idA : ev.idB);
            Volume* other = live(side == 0 ? ev.b : ev.a, side == 0 ? ev.idB : ev.idA);
            if (!self || !other) break;
            self->scene().dispatchTrigger(self->object(), *other, ev.enter);
        }
    }
}

void PhysicsWorld::add(Volume& v) {
    Impl& w = *impl_;
    PhysicsEntry* e = v.entry_;
    // Enabled again before the step: it never left Bullet, and unless a body changed hands
    // meanwhile (which would have marked it too) the other volumes' choices still hold.
    bool recheck = !e || w.watches[e->slot].bodyDirty;
    if (e) {
        assert(v.world_ == this);
        w.unpark(*e);
    } else {
        auto owned = std::make_unique<PhysicsEntry>();
        e = owned.get();
        e->volume = &v;
        e->object = &v.object();
        e->transform = &v.transform();
        e->id = w.nextId++;
        e->namedAt = w.dispatcher.step;
        e->slot = w.entries.size();
        e->sphere = v.shape() == Volume::Shape::Sphere;
        e->shape = makeShape(v.shape());
        e->still.setCollisionShape(e->shape.get());
        e->still.setUserPointer(e);
        e->still.setUserIndex2(static_cast<int>(e->object->handleId().index));
        w.entries.push_back(std::move(owned));
        w.watches.push_back({e, e->transform, e->object});
        v.world_ = this;
        v.entry_ = e;
    }
    // A new volume may come before the others on its object and take over the body.
    if (Body* body = recheck ? e->object->get<Body>() : nullptr; body && body->simulated())
        w.recheckBodies(*e->object);
    // In the world at once: rays cast before the next step must see it.
    w.syncEntry(w.watches[e->slot], true);
}

void PhysicsWorld::park(Volume& v) {
    Impl& w = *impl_;
    PhysicsEntry& e = *v.entry_;
    w.park(e);
    // Its body may pass to another volume of the object meanwhile. A volume without one hands
    // nothing over: an earlier one holds it, or none wants it.
    if (e.body) w.recheckBodies(*e.object);
}

void PhysicsWorld::remove(Volume& v, bool objectAlive) {
    Impl& w = *impl_;
    PhysicsEntry& e = *v.entry_;
    e.id = 0; // its overlaps are no longer current
    w.renamed = true;
    w.focus.removed(e);
    delist(w.parked, &PhysicsEntry::parkedAt, e);
    delist(w.regrouped, &PhysicsEntry::regroupAt, e);
    delist(w.shaken, &PhysicsEntry::shakenAt, e);
    delist(w.unboxed, &PhysicsEntry::unboxedAt, e);
    if (e.inWorld && w.asleep > 0 && !v.isTrigger())
        w.wakeTouching([&](const btCollisionObject& o) { return &o == &e.current(); });
    if (e.inWorld) w.world.removeCollisionObject(&e.current());
    if (e.body) std::erase(w.simulated, &e);
    v.world_ = nullptr;
    v.entry_ = nullptr;
    if (objectAlive && e.object->get<Body>()) w.recheckBodies(*e.object);
    size_t slot = e.slot;
    std::swap(w.entries[slot], w.entries.back());
    std::swap(w.watches[slot], w.watches.back());
    w.entries[slot]->slot = slot;
    w.removed.push_back(std::move(w.entries.back()));
    w.entries.pop_back();
    w.watches.pop_back();
}

void PhysicsWorld::markChanged(Volume& v, bool body) {
    Watch& w = impl_->watches[v.entry_->slot];
    (body ? w.bodyDirty : w.settingsDirty) = true;
}

} // namespace engine
