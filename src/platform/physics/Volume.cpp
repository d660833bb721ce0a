/*
 * Holds a collision shape's data and keeps the physics world informed: enabling adds the volume,
 * disabling parks it, destruction removes it. Setters store the new value before they report the
 * change, and the report is dropped while no world is set.
 */
#include "platform/physics/Volume.h"

#include "platform/core/Scene.h"
#include "platform/physics/BulletWorld.h"

namespace engine {

Volume::Volume(Shape shape, bool trigger, Vec3 centre)
    : shape_(shape), centre_(centre), trigger_(trigger) {}

// Scene tear-down destroys components without disable callbacks, and the object is half gone
// by then: leave the world without looking at it.
Volume::~Volume() {
    if (world_) world_->remove(*this, false);
}

bool Volume::registered() const {
    // A parked volume keeps its world_, so that pointer alone is not enough; it is tested first
    // because entry_ is dereferenced next.
    return world_ && !entry_->parked();
}

void Volume::setCentre(Vec3 local) {
    centre_ = local;
    changed();
}

void Volume::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    changed();
}

void Volume::onEnable() {
    // A parked volume returns to the world it already has; the scene is asked only when there is
    // none.
    if (PhysicsWorld* world = world_ ? world_ : scene().service<PhysicsWorld>()) world->add(*this);
}

void Volume::onDisable() {
    if (world_) world_->park(*this);
}

void Volume::changed() {
    if (world_) world_->markChanged(*this, false);
}

void Volume::bodyChanged() {
    if (world_) world_->markChanged(*this, true);
}

BoxVolume::BoxVolume(Vec3 size, bool trigger, Vec3 centre)
    : Volume(Shape::Box, trigger, centre), size_(size) {}

void BoxVolume::setSize(Vec3 local) {
    size_ = local;
    changed();
}

SphereVolume::SphereVolume(float radius, bool trigger, Vec3 centre)
    : Volume(Shape::Sphere, trigger, centre), radius_(radius) {}

void SphereVolume::setRadius(float local) {
    radius_ = local;
    changed();
}

} // namespace engine
