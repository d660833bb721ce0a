// Drives the real camera on its object from the virtual cameras: it shows the enabled one of
// highest priority (ties: the most recently raised) and, when another becomes live, blends
// position, rotation and lens to it over defaultBlendSeconds with an ease in-out (0 cuts). The
// first camera ever live is cut to. With no virtual camera enabled the camera is left alone.
// Runs in the after-all-per-frame phase, after the virtual cameras have placed themselves.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace engine {

class VirtualCamera;

class CameraBlender : public Component {
public:
    float defaultBlendSeconds = 2; // blend to a newly live virtual camera; 0 cuts

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool blending() const { return blending_; }

    // Picks the live camera among the candidates, advances the blend by scaled seconds and
    // gives the real camera the result.
    void update(float deltaSeconds, const std::vector<VirtualCamera*>& candidates);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Lens lens;
    };
    static Pose poseOf(const VirtualCamera& camera);
    Pose shownPose() const;
    void apply(const Pose& pose);
    void startBlend(VirtualCamera& next);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_; // the outgoing camera, still moving during the blend
    Pose fromPose_{};         // its last pose, or what was shown when the blend began
    float elapsedSeconds_ = 0;
    float durationSeconds_ = 0;
    bool blending_ = false;
};

} // namespace engine
