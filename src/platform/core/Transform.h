// Placement of an object: local position, rotation and scale relative to the parent, with the
// world placement derived and cached. Left-handed, y up, z forward; Euler angles in degrees
// applied z, then x, then y.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

enum class Space { Self, World };

// Euler angles (degrees, order z, x, y) to a rotation and back (angles in [0, 360)).
Quat eulerToQuat(Vec3 degrees);
Vec3 quatToEuler(Quat q);

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& child(int index) const;

    // Re-parents; with keepWorld the world placement stays, otherwise the local values stay.
    void setParent(Transform* parent, bool keepWorld = true);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    // World scale, exact for unrotated or uniformly scaled chains.
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns forward toward the point, with up as close to worldUp as it can be.
    void lookAt(Vec3 point, Vec3 worldUp = Vec3(0, 1, 0));

    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Bumped whenever the world placement of this transform changes (for caches that follow it).
    uint32_t version() const { return version_; }

private:
    void markDirty();
    void refresh() const;
    Object* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // The world placement, derived together when first asked for after a change.
    mutable Mat4 world_{1};
    mutable Quat rotation_{1, 0, 0, 0};
    mutable Vec3 scaleSign_{1, 1, 1}; // mirrored axes along the chain
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable bool scaleStale_ = true; // lossyScale_ not yet derived from world_
    mutable Mat4 inverse_{1};
    mutable bool inverseStale_ = true; // inverse_ not yet derived from world_
    uint32_t version_ = 0;
};

} // namespace engine
