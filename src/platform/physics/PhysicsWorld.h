// Physics on Bullet: box and sphere volumes, bodies that fall under gravity, layers with a
// collision matrix, trigger enter/exit and ray casts. One PhysicsWorld per scene, registered as
// a scene service; app/World steps it after the physics-step callbacks. Bullet stays inside
// physics/*.cpp.
#pragma once

#include "platform/physics/Body.h"
#include "platform/physics/Volume.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace engine {

class Object;

constexpr uint32_t layerBit(int layer) {
    return 1u << layer;
}
constexpr uint32_t allLayers = ~0u;

struct RayHit {
    Volume* volume;
    Object* object;
    Vec3 point;     // world
    Vec3 normal;    // world, unit, facing the ray's origin
    float distance; // world units from the origin
};

class PhysicsWorld {
public:
    static constexpr int layerCount = 32;
    static constexpr float unlimited = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared; (0, -9.81, 0) by default.
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The collision matrix, symmetric, every pair on by default.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // The layers that `layer` interacts with, one bit each.
    uint32_t collisionMask(int layer) const;

    // One fixed step of `seconds`: pushes moved volumes, simulates, writes falling bodies back to
    // their transforms, then calls trigger enter/exit on both objects of each pair, exits before
    // enters, each in the order of the pair's (older volume, newer volume) registration.
    void step(float seconds);

    // Nearest volume along the ray whose layer is in `layerMask`; triggers count only when asked.
    // A volume that contains the origin is not hit; of two at the same distance the older one is.
    // `direction` need not be unit length.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = unlimited,
                                  uint32_t layerMask = allLayers, bool countTriggers = true) const;

    // Pushes transforms moved since the last step now, so that rays cast before the next step
    // see them (step() does this itself).
    void syncTransforms();
    // The same for one volume, when the caller knows it is the only thing that moved (a pass
    // that seats items one by one and casts a ray after each).
    void syncVolume(const Volume& volume);

    // For many short rays in one crowded box before the next step, with volumes moved between
    // them (passes that seat items one by one): until then rays that stay inside the box walk a
    // grid of what it holds instead of the broadphase, and find what they would have found. The
    // grid covers a little more than asked, and a box inside the one focused keeps that one.
    void focusRays(Vec3 lo, Vec3 hi);

    size_t volumeCount() const;
    // Trigger overlaps found by the last step.
    size_t overlapCount() const;

    struct Impl;

private:
    friend class Volume;
    void add(Volume& volume);
    void park(Volume& volume); // disabled: out of play, in Bullet until the next step
    void remove(Volume& volume, bool objectAlive);
    void markChanged(Volume& volume, bool body);

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
