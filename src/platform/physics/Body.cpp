/*
 * Keeps a body's settings and, through changed(), tells the volumes on its object when gravity or
 * kinematic takes a new value, or whenever the mass is set, even to an equal one.
 */
#include "platform/physics/Body.h"

#include "platform/core/Object.h"
#include "platform/physics/Volume.h"

namespace engine {

Body::Body(bool gravity, bool kinematic, float massKg)
    : gravity_(gravity), kinematic_(kinematic), massKg_(massKg) {}

void Body::setGravity(bool on) {
    if (gravity_ == on) return;
    gravity_ = on;
    changed();
}

void Body::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    changed();
}

void Body::setMass(float kg) {
    massKg_ = kg;
    changed();
}

void Body::changed() {
    for (Volume* v : object().getAll<Volume>())
        v->bodyChanged();
}

} // namespace engine
