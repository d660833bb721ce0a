/*
 * Derives matrices, pixel conversions and picking rays from the object's position and rotation,
 * the lens and the screen size. Nothing is cached, so each call sees the current values.
 * halfExtent is shared by both conversion directions, which keeps them inverses of each other.
 * While enabled, the camera is registered with the scene's Cameras service, if there is one.
 */
#include "platform/camera/Camera.h"

#include "platform/camera/Cameras.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A perspective near plane at or behind the eye has no projection; orthographic ones may be
// negative (to see things behind the camera plane).
constexpr float kMinPerspectiveNear = 1e-3f;

float perspectiveNear(const Lens& lens) {
    return std::max(lens.nearClip, kMinPerspectiveNear);
}

} // namespace

Camera* Camera::main(const Scene& scene) {
    Cameras* cameras = scene.service<Cameras>();
    return cameras ? cameras->main() : nullptr;
}

Vec2 Camera::viewportSize() const {
    const Screen* screen = scene().service<Screen>();
    // Without a Screen service the default Screen stands in. Both sides are raised to at least 1
    // pixel, so a zero-sized window cannot cause a division by zero in aspect() or screenToWorld.
    Screen size = screen ? *screen : Screen{};
    return {static_cast<float>(std::max(size.width, 1)),
            static_cast<float>(std::max(size.height, 1))};
}

float Camera::aspect() const {
    Vec2 size = viewportSize();
    return size.x / size.y;
}

Mat4 Camera::view() const {
    // The conjugate inverts a rotation only at unit length. Moving by the negated position first
    // and then rotating back undoes the camera's pose; scale plays no part.
    Quat toCamera = glm::conjugate(transform().rotation());
    return glm::translate(glm::mat4_cast(toCamera), -transform().position());
}

Mat4 Camera::projection() const {
    if (orthographic) {
        Vec2 half = halfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, lens.nearClip, lens.farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect(), perspectiveNear(lens),
                                 lens.farClip);
}

Vec2 Camera::halfExtent() const {
    float halfHeight =
        orthographic ? lens.orthographicSize : std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec3 local = glm::conjugate(transform().rotation()) * (world - transform().position());
    Vec2 half = halfExtent();
    // Perspective divides by depth, because the view widens with it. Orthographic example: size 5
    // on a 1600x800 screen gives half extents (10, 5), so local (5, 0) becomes ndc (0.5, 0) and
    // pixel (1200, 400).
    Vec2 ndc = orthographic ? Vec2(local) / half : Vec2(local) / (half * local.z);
    Vec2 pixels = (ndc * 0.5f + 0.5f) * viewportSize();
    return {pixels, local.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec2 ndc = Vec2(screen) / viewportSize() * 2.0f - 1.0f;
    Vec2 half = halfExtent();
    Vec2 xy = orthographic ? ndc * half : ndc * half * screen.z;
    return transform().position() + transform().rotation() * Vec3(xy, screen.z);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    // Uses the same raised near distance as projection(), so a perspective origin lies in front of
    // the eye and the vector normalized below is not zero.
    float nearDepth = orthographic ? lens.nearClip : perspectiveNear(lens);
    Vec3 origin = screenToWorld(Vec3(screen, nearDepth));
    Vec3 direction =
        orthographic ? transform().forward() : glm::normalize(origin - transform().position());
    return {origin, direction};
}

void Camera::onEnable() {
    if (Cameras* cameras = scene().service<Cameras>()) cameras->add(*this);
}

void Camera::onDisable() {
    // The service holds plain pointers, so the camera has to leave its list here.
    if (Cameras* cameras = scene().service<Cameras>()) cameras->remove(*this);
}

} // namespace engine
