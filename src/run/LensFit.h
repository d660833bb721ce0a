// Keeps the width of the view on tall screens: the virtual cameras see `fieldOfView` degrees
// high on screens at least `narrowestAspect` wide for their height, and on narrower ones the
// height that keeps that width in view, so the ball steered to the track's edge stays whole
// on a 9:21 phone as on a 9:16 one.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

#include <vector>

class LensFit : public BaseBehaviour {
public:
    engine::Ref<engine::Camera> mainCamera; // its screen shape decides
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
    float fieldOfView = 55;       // vertical, degrees, on screens wide enough
    float narrowestAspect = 0.6f; // width over height

    // The vertical field of view, degrees, that sees as wide as `fieldOfView` does at
    // `narrowestAspect`, on a screen of `aspect`.
    static float FieldOfView(float fieldOfView, float aspect, float narrowestAspect);

protected:
    void onLateUpdate() override;
};
