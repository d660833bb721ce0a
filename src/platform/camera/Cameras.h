// The cameras of a scene (a scene service, set by the world): the enabled real cameras, virtual
// cameras and blenders, registered by the components themselves while enabled. In the
// after-all-per-frame phase it places every enabled virtual camera, then runs the blenders.
#pragma once

#include <vector>

namespace engine {

class Camera;
class CameraBlender;
class VirtualCamera;

class Cameras {
public:
    // The enabled camera tagged "MainCamera", else the first enabled one; null if none.
    Camera* main() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

    // Phase 9, after the after-all-per-frame callbacks: scaled seconds of this frame.
    void update(float deltaSeconds);

    void add(Camera& camera);
    void remove(Camera& camera);
    void add(VirtualCamera& camera);
    void remove(VirtualCamera& camera);
    void add(CameraBlender& blender);
    void remove(CameraBlender& blender);

private:
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<CameraBlender*> blenders_;
};

} // namespace engine
