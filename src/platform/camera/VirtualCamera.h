// A virtual camera: a pose and a lens that a real camera can show (through its CameraBlender).
// Each frame, after every per-frame update, it places itself and writes the pose to its own
// transform (so other code can read where the view is):
//   framing body  - with a follow target: the camera sits cameraDistance back along its view
//                   direction from the tracked point (target + trackedObjectOffset);
//   composer aim  - with a look-at target: it looks at the aim point (target + its offset).
// With both, the view runs from the tracked point through the aim point, the camera behind.
// Offsets are in the target's frame (its rotation; scale ignored), so they turn with it.
// Damping: the tracked point closes the gap to the target point along the camera's own x, y
// and z axes exponentially; `damping` seconds closes 99% of a gap, 0 snaps.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>

namespace engine {

class Object;

struct FramingBody {
    Vec3 trackedObjectOffset{0, 0, 0}; // from the follow target, in its frame, world units
    float cameraDistance = 10;         // world units back from the tracked point
    float xDamping = 1, yDamping = 1, zDamping = 1; // seconds to close 99%; 0 = none
};

struct ComposerAim {
    Vec3 trackedObjectOffset{0, 0, 0}; // from the look-at target, in its frame, world units
};

class VirtualCamera : public Component {
public:
    Ref<Object> follow; // none: the camera stays where its transform is
    Ref<Object> lookAt; // none: the camera keeps its transform's rotation
    FramingBody body;
    ComposerAim aim;
    Lens lens;

    int priority() const { return priority_; }
    // Raises the camera among equals: the most recently raised wins a priority tie.
    void setPriority(int priority);
    uint64_t raisedOrder() const { return raisedOrder_; }

    // Places the camera for this frame (scaled seconds since the last placement).
    void updatePose(float deltaSeconds);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void raise();
    void trackTowards(Vec3 target, Quat rotation, float deltaSeconds);

    int priority_ = 10;
    uint64_t raisedOrder_ = 0;
    Vec3 trackedPoint_{0, 0, 0}; // the damped tracked point
    bool tracking_ = false;      // trackedPoint_ is valid (else the next placement snaps)
};

} // namespace engine
