// The UI camera (the camera on this object) and the hand-over of points between the main
// camera's world and the UI camera's world, plus a curved drop of a pooled object from a UI
// element onto a world point.
#pragma once

#include "core/SingletonManager.h"
#include "platform/camera/Camera.h"

#include <string>

class UICameraController : public SingletonManager<UICameraController> {
public:
    // A UI-camera point to the main camera's world point 1 unit in front, under the same pixel.
    engine::Vec3 VizoInUICameraToWorldPointInMainCamera(engine::Vec3 vizoPos) const;
    // A main-camera world point to the UI camera's world under the same pixel, keeping the depth.
    engine::Vec3 VizoInUICameraToWorldPointInMainCameraWithOutZ(engine::Vec3 worldPos) const;
    // Flies an object of pool `PName` from `UITransform` to `target` along a quadratic curve bent
    // by up to `offset` (x sideways, y in depth) in `speed` seconds; deactivates it on arrival.
    void DropDownFromUI(const std::string& PName, engine::Object& UITransform, engine::Vec3 target,
                        engine::Vec2 offset, float speed);

protected:
    void onCreate() override;
    void onDestroy() override { Ondestroy(); }

private:
    engine::Ref<engine::Camera> UICamera;
};
