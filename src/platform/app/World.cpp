/*
 * Owns the engine's services, registers them with the scene so components can find them, and runs
 * one frame's phases in a fixed order. Scaled time drives physics, tweens, animators and cameras,
 * with physics cut into fixed steps through an accumulator that carries the remainder between
 * frames.
 */
#include "platform/app/World.h"

#include "platform/animation/Animators.h"
#include "platform/camera/Cameras.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Vibrator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Ui.h"

#include <algorithm>

namespace engine {

// Members are built in the order the header declares them: scene_ before the services that take
// it, and ui_ before events_, which is given a reference to it.
World::World(const WorldSettings& settings)
    : settings_(settings), physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<Tweens>(scene_)), animators_(std::make_unique<Animators>()),
      cameras_(std::make_unique<Cameras>()), ui_(std::make_unique<Ui>(scene_)),
      events_(std::make_unique<EventSystem>(scene_, *ui_)),
      audio_(std::make_unique<Audio>(settings.soundCard ? openOpenAlDevice() : nullptr)) {
    scene_.random().seed(settings.seed);
    screen_.width = settings.screenWidth;
    screen_.height = settings.screenHeight;
    scene_.setService(&input_);
    scene_.setService(&screen_);
    scene_.setService(&gizmos_);
    scene_.setService(tweens_.get());
    scene_.setService(animators_.get());
    scene_.setService(cameras_.get());
    scene_.setService(ui_.get());
    scene_.setService(events_.get());
    scene_.setService(audio_.get());
    setVibrator(makeNoVibrator());
    scene_.setService(physics_.get());
    scene_.setService(this);
}

// Defined here because the header only forward-declares the service types its unique_ptr members
// must delete.
World::~World() = default;

void World::setVibrator(std::unique_ptr<Vibrator> vibrator) {
    vibrator_ = vibrator ? std::move(vibrator) : makeNoVibrator();
    // The previous vibrator is already destroyed, so the scene's pointer to it has to be replaced
    // at once.
    scene_.setService(vibrator_.get());
}

void World::setScreenSize(int w, int h) {
    screen_.width = w;
    screen_.height = h;
}

void World::step(float unscaledDelta) {
    // Negative time counts as 0, and with the default settings a stall of 2 seconds counts as a
    // third of a second.
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, settings_.maxDeltaSeconds);
    scene_.beginFrame(unscaledDelta);
    Time& time = scene_.time();

    // 1 input
    input_.update();

    // 2 physics steps on scaled time
    physicsAccumulator_ += time.delta;
    int steps = 0;
    // With a fixedDelta of 0.02 and an empty accumulator, a delta of 0.05 runs 2 steps and leaves
    // 0.01 for the next frame.
    while (physicsAccumulator_ >= time.fixedDelta && steps < settings_.maxPhysicsSteps) {
        physicsAccumulator_ -= time.fixedDelta;
        ++steps;
        time.inFixedStep = true;
        scene_.runFixedUpdate();
        physics_->step(time.fixedDelta);
        time.inFixedStep = false;
    }
    // Using up the step budget drops the remainder, so a slow frame cannot build a backlog: at 5
    // steps of 0.02, a delta of 0.3 simulates 0.1 and loses 0.2.
    if (steps == settings_.maxPhysicsSteps) physicsAccumulator_ = 0;

    // 3 UI events
    events_->process();

    // 4 before-first-frame, 5 per-frame, 6 routines, 7 tweens
    scene_.runStarts();
    scene_.runUpdates();
    scene_.routines().resume();
    tweens_->advance(time.delta, time.unscaledDelta);

    // 8 animators (state enter/exit behaviours run here)
    animators_->advance(time.delta);

    // 9 after-all-per-frame, then the virtual cameras and the blender, which frame where
    // everything ended up this frame
    scene_.runLateUpdates();
    cameras_->update(time.delta);
    // Sound and vibration run on unscaled time, so slowing or stopping game time does not hold
    // them up.
    audio_->update(time.unscaledDelta);
    vibrator_->update(time.unscaledDelta);

    if (gizmos_.enabled) {
        // Spheres last one frame: they are gathered afresh before onRender can draw them.
        gizmos_.spheres.clear();
        scene_.runGizmos();
    }

    // 10 render, 11 deferred destruction
    if (onRender) onRender();
    scene_.endFrame();
}

} // namespace engine
