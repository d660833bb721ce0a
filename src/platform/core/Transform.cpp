/*
 * Derives world placement lazily: a local setter stores its value and markDirty flags the whole
 * subtree, then the first world read runs refresh, which brings the parent up to date before
 * combining with it. World setters convert their argument into the parent's space and end in the
 * local setters, so they invalidate the same way. Parent and children are read from the owning
 * Object, not stored here. The inverse matrix and the world scale have stale flags of their own
 * and wait until asked for.
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in [0,
    // 360).
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

} // namespace

Quat eulerToQuat(Vec3 deg) {
    Vec3 r = glm::radians(deg);
    // The rightmost factor acts first, giving the order z, x, y; quatToEuler relies on this same
    // order.
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 quatToEuler(Quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Columns are the rotated axes: m[0] right, m[1] up, m[2] forward.
    float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near x = ±90 degrees both atan2 pairs shrink towards zero, so y and z can't be told apart.
    // For x = 90, y = 30, z = 10 the other branch returns y = 20, z = 0, the same rotation.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // gimbal lock: fold z into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children().size());
}

Transform& Transform::child(int index) const {
    return owner_->children().at(index)->transform();
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    owner_->setParent(parent ? &parent->object() : nullptr, keepWorld);
}

// Goes down to every descendant even if this one is already dirty, because version_ must move on
// each change for caches that compare it.
void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    for (Object* c : owner_->children())
        c->transform().markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

void Transform::refresh() const {
    // Translation * rotation * scale, written out: the rotation's axes scaled, then the place.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0),
               Vec4(r[2] * localScale_.z, 0), Vec4(localPosition_, 1));
    // copysign gives 1 or -1 even for a zero scale, so a flattened axis doesn't wipe out the sign
    // of the chain.
    Vec3 sign(std::copysign(1.0f, localScale_.x), std::copysign(1.0f, localScale_.y),
              std::copysign(1.0f, localScale_.z));
    if (const Transform* p = parent()) {
        // localToWorld() must come first: it refreshes the parent, so its rotation_ and scaleSign_
        // can be read directly below. A parent at x = 10 with scale 2 puts a child at local x = 1
        // at world x = 12.
        world_ = p->localToWorld() * local;
        rotation_ = p->rotation_ * localRotation_;
        scaleSign_ = p->scaleSign_ * sign;
    } else {
        world_ = local;
        rotation_ = localRotation_;
        scaleSign_ = sign;
    }
    dirty_ = false;
    scaleStale_ = true;
    inverseStale_ = true;
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) refresh();
    return world_;
}

// Items placed one by one under the same parent share its inverse.
const Mat4& Transform::worldToLocal() const {
    if (dirty_) refresh();
    if (inverseStale_) {
        inverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    if (dirty_) refresh();
    return rotation_;
}

Vec3 Transform::lossyScale() const {
    if (dirty_) refresh();
    if (scaleStale_) { // three square roots most refreshes never need
        Vec3 length(glm::length(Vec3(world_[0])), glm::length(Vec3(world_[1])),
                    glm::length(Vec3(world_[2])));
        // Column lengths are never negative, so mirroring comes from the signs: parent x scale -1
        // and child 2 give length 2, result -2.
        lossyScale_ = length * scaleSign_;
        scaleStale_ = false;
    }
    return lossyScale_;
}

void Transform::setPosition(Vec3 p) {
    Transform* parent = this->parent();
    setLocalPosition(parent ? parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    Transform* parent = this->parent();
    // Solves parent * local = q for the local rotation.
    setLocalRotation(parent ? glm::inverse(parent->rotation()) * q : q);
}

void Transform::translate(Vec3 delta, Space space) {
    // Only rotation is applied, so a Self move keeps its length in world units whatever the scale.
    Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat r = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * r);
    } else {
        Quat world = rotation();
        setRotation(r * world);
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(Vec3 point, Vec3 worldUp) {
    Vec3 dir = point - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up vector almost parallel to the view direction leaves the sideways axis undefined, as
    // when looking straight up with the default up.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = Vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(dir, worldUp));
}

} // namespace engine
