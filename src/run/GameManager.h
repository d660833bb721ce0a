// The flow of one run: prepares a loaded level, waits in Ready for the first touch, starts the
// run (follower at speed 5, blend to the run camera) and stops it at the end of the track. Then
// the throw: the aim swings between -2 and 2, markers show the arc, lifting the finger flies the
// ball onto the cone, and the release is rated and rewarded. Also reads the developer keys
// when the developer tools are in.
#pragma once

#include "core/SingletonManager.h"
#include "economy/Bezier.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <vector>

class PlayerController;

class GameManager : public SingletonManager<GameManager> {
public:
    static constexpr float kRunSpeed = 5; // world units per second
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
    // The developer keys (W, S, X, M, R, Q): the developer tools turn them on, a player's
    // build has none.
    bool devKeys = false;

    static constexpr float kSwingSpeed = 4;    // world units per second
    static constexpr float kSwingLimit = 2.2f; // the aim reflects here, world x
    // The release's windows around the cone's middle, world x either side.
    static constexpr double kHitWindow = 0.3, kPerfectWindow = 0.1, kAmazingWindow = 0.2;
    static constexpr float kAimEndLift = 0.5f; // the aim's arc ends this far over the cone
    static constexpr float kFlightSeconds = 1;

    void Init();
    void GameStart();
    void ChangeVCPriority(int p1, int p2, float time);
    void ArriveDestination();
    // After the girl's reaction: undoes the throw's zoom for the victory screen.
    void RestoreRunCamera();

    // The throw path from the ball to the aim point at the cone's depth (lifted 0.5 while aiming).
    std::vector<engine::Vec3> PathLine();
    // The same arc from `from` (the ball) to `endX` at the cone's height and depth.
    static std::vector<engine::Vec3> ArcPath(engine::Vec3 from, engine::Vec3 cone, float endX,
                                             bool aiming);
    // Where a missed throw ends: at the aim, or beside the girl where the ball would still
    // cover her cone, so a near miss is seen to miss.
    static float MissLanding(float aim, float ballRadius);
    // Places the markers along the path at once, then holds 0.5 s.
    engine::RoutineTask LinePoint();
    // The aim value the throw ends at, world x.
    float aimValue() const { return moveX; }

    // The rating's rules: reward in single precision truncated toward zero; windows compared in
    // double precision, so a float 0.1 (just above the decimal) is already outside "PEFECT!".
    static int Reward(int carriedFood, float mulIncome);
    static bool IsHit(float aim);
    static const char* Grade(float releaseAim); // for a hit
    // One frame of the aim's swing: turns once past -2 or 2, and reflects at -2.2 and 2.2.
    static float Swing(float aim, bool& decreasing, float dt);

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override { Ondestroy(); }

private:
    void KeyTest();
    void AimStep(float dt);
    // Release steps: Throwing, the camera on the ball, markers home, the flight along the path.
    void Throw(engine::Ease ease, float endX, std::function<void()> landed);
    void Rating(float releaseAim);

    float moveX = 0;
    bool moveXLock = false;
    bool pressOnUI = false; // the primary pointer's press began over a UI widget
};
