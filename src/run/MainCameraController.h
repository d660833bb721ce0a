// Pans the camera over to a point of interest and back: the offset from the player to the point,
// held for 0.5 s, then undone measured afresh; each leg takes distance / speed seconds. The
// virtual camera is suspended for the pan.
#pragma once

#include "core/SingletonManager.h"
#include "platform/camera/VirtualCamera.h"

class MainCameraController : public SingletonManager<MainCameraController> {
public:
    engine::Ref<engine::VirtualCamera> viewrig;
    float speed = 1.3f;       // world units per second
    float nearClipPlane = -3; // given to the virtual camera's lens before the first frame
    engine::Ref<engine::Object> player;

    void Follow(engine::Vec3 vector3);
    void FollowPlay(engine::Vec3 vector3);
    float CostTime() const { return costTime; }

protected:
    void onStart() override;

private:
    float costTime = 1; // seconds of each pan leg
};
