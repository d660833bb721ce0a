// The view of the throw, from the end of the track to the landing. While aiming the run camera
// rises behind the ball and a little to its side, high enough to look over the ball at the
// girl's face; in flight it swings round to her side, so the ball rises and falls across the
// screen instead of covering her. Every frame it backs off until the ball, both ends of the
// aim's swing, the arc to each and the girl all fit between the HUD's top and bottom bands,
// whatever the ball's size and the screen's shape.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

#include <vector>

class ThrowFraming : public BaseBehaviour {
public:
    engine::Ref<engine::VirtualCamera> runCamera;
    engine::Ref<engine::Camera> mainCamera; // its lens and screen shape decide the fit
    float blendRate = 4;                    // per second

    struct Sphere {
        engine::Vec3 centre;
        float radius;
    };
    struct View {
        engine::Vec3 eye, look;
    };
    // Shares of the screen's height the HUD keeps at the top and the bottom.
    struct Bands {
        float top, bottom;
    };
    // The view along `forward` that holds every sphere whole inside the screen between the bands.
    static View Fit(const std::vector<Sphere>& seen, engine::Vec3 forward, float fieldOfView,
                    float aspect, Bands bands);
    // What the throw must show: the ball where it stands and along the arc to either end of
    // the swing (as far out as a miss lands), and the girl with her cone. The arc runs from the
    // ball's object; the visible ball's centre is `lift` from that.
    static std::vector<Sphere> Seen(engine::Vec3 ball, engine::Vec3 lift, float ballRadius,
                                    engine::Vec3 girl, engine::Vec3 cone);
    // Looking down the throw from behind and to the side, steep enough to see over the ball.
    static engine::Vec3 AimDirection(engine::Vec3 ball, float ballRadius, engine::Vec3 girl);
    // Looking across the flight from its left (the world's -x), a little from behind and above.
    static engine::Vec3 FlightDirection();

protected:
    void onLateUpdate() override;

private:
    void begin();
    void end();

    bool framing = false;
    View shown{};                    // blended towards the fit
    engine::Vec3 direction{0, 0, 1}; // blended towards the phase's
    engine::Vec3 seen{0};            // where the arc starts, kept through the flight
    engine::Vec3 runDamping{0};      // the run camera's, given back after the throw
};
