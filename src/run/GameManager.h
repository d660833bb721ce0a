// The flow of one run: prepares a loaded level, waits in Ready for the first touch, starts the
// run (follower at speed 5, blend to the run camera) and stops it at the end of the track.
#pragma once

#include "core/SingletonManager.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/spline/SplineFollower.h"

#include <vector>

class PlayerController;

class GameManager : public SingletonManager<GameManager> {
public:
    static constexpr float kRunSpeed = 5;          // world units per second
    static constexpr float kRunBlendSeconds = 1.2f;

    engine::Ref<PlayerController> playerCtr;
    engine::Ref<engine::SplineFollower> splineCtr;
    int totalMoney = 0;
    engine::Ref<engine::CameraBlender> mainCamera;
    engine::Ref<engine::VirtualCamera> vCamera_1; // run camera
    engine::Ref<engine::VirtualCamera> vCamera_2; // start camera
    engine::FramingBody* vcBody = nullptr;        // vCamera_1's, fetched at the end of the track
    engine::ComposerAim* vcAim = nullptr;
    engine::Vec3 vcBodyV3{0};
    engine::Vec3 vcAimV3{0};
    std::vector<engine::Ref<engine::Object>> gos; // aim-line markers

    void Init();
    void GameStart();
    void ChangeVCPriority(int p1, int p2, float time);
    void ArriveDestination();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override { Ondestroy(); }

private:
    float moveX = 0;
    bool moveXLock = false;
};
