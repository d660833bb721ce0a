// Cameras: the real cameras that render (perspective or orthographic, viewport = the screen),
// their matrices for the renderer (left-handed, view looks along +z, clip depth -1..1 for GL)
// and the conversions between world points, screen pixels (origin bottom left, y up) and rays.
// Virtual cameras and the blender that drives a real camera live beside it; the Cameras scene
// service keeps them all and runs the blend after every per-frame update.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

// What a camera sees through: shared by real and virtual cameras so the blender can mix them.
struct Lens {
    float fieldOfView = 60;     // vertical, degrees (perspective)
    float nearClip = 0.3f;      // world units in front of the camera
    float farClip = 1000;       // world units in front of the camera
    float orthographicSize = 5; // half the view height, world units (orthographic)
};

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Component {
public:
    bool orthographic = false;
    Lens lens;

    // The scene's main camera: the enabled one tagged "MainCamera", else the first enabled one.
    static Camera* main(const Scene& scene);

    Vec2 viewportSize() const; // pixels: the screen
    float aspect() const;      // viewport width / height
    Mat4 view() const;         // world to camera space (camera at the origin, looking along +z)
    Mat4 projection() const;   // camera space to clip space

    // Pixels (origin bottom left) with z = depth in world units along the view direction;
    // a negative z means the point is behind the camera.
    Vec3 worldToScreen(Vec3 world) const;
    // Inverse of worldToScreen: the point under the pixel (x, y) at depth z in front.
    Vec3 screenToWorld(Vec3 screen) const;
    // From the near plane under the pixel, into the scene.
    Ray screenPointToRay(Vec2 screen) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // Camera-space half extents of the view at depth 1 (perspective) or at any depth (ortho).
    Vec2 halfExtent() const;
};

} // namespace engine
