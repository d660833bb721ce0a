// Collision volumes: a box or a sphere on an object, solid or a trigger. Sized by the object's
// world scale and following its transform; the physics world picks them up while they are
// enabled on an active object and drops them (without exit callbacks) when they are not.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
struct PhysicsEntry;

class Volume : public Component {
public:
    enum class Shape { Box, Sphere };
    ~Volume() override;

    Shape shape() const { return shape_; }
    // Centre in the object's local space (scaled, rotated and moved with it).
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 local);
    // A trigger reports overlaps and pushes nothing; a solid volume stops falling bodies.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);

    // True while a physics world holds this volume (enabled, on an active object).
    bool registered() const;

protected:
    Volume(Shape shape, bool trigger, Vec3 centre);
    void onEnable() override;
    void onDisable() override;
    // Every setter calls it: the physics world re-reads the volume at its next step.
    void changed();

private:
    friend class PhysicsWorld;
    friend class Body;
    void bodyChanged();

    Shape shape_;
    Vec3 centre_;
    bool trigger_;
    PhysicsWorld* world_ = nullptr; // set while registered or parked
    PhysicsEntry* entry_ = nullptr;
};

class BoxVolume : public Volume {
public:
    explicit BoxVolume(Vec3 size = Vec3(1), bool trigger = false, Vec3 centre = Vec3(0));
    // Edge lengths in local units, times the object's world scale per axis.
    Vec3 size() const { return size_; }
    void setSize(Vec3 local);

private:
    Vec3 size_;
};

class SphereVolume : public Volume {
public:
    explicit SphereVolume(float radius = 0.5f, bool trigger = false, Vec3 centre = Vec3(0));
    // Local units, times the largest absolute axis of the object's world scale.
    float radius() const { return radius_; }
    void setRadius(float local);

private:
    float radius_;
};

} // namespace engine
