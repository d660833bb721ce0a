// The world: the scene and every engine service, stepped one frame at a time in the phases
// documented in core/Scene.h. Front ends (app/sdl, app/headless, app/web) own a World and call
// step() once per displayed frame.
#pragma once

#include "platform/core/Gizmos.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <functional>
#include <memory>

namespace engine {

class Animators;
class Cameras;
class Audio;
class EventSystem;
class PhysicsWorld;
class Tweens;
class Ui;
class Vibrator;

struct WorldSettings {
    uint64_t seed = 1;
    float maxDeltaSeconds = 1.0f / 3.0f; // long stalls are clamped to this
    int maxPhysicsSteps = 5;             // per frame; the rest of a long frame is dropped
    int screenWidth = 540, screenHeight = 960;
    bool soundCard = false; // open the sound card; headless runs and tests stay silent
};

class World {
public:
    explicit World(const WorldSettings& settings = {});
    ~World();

    Scene& scene() { return scene_; }
    Input& input() { return input_; }
    Tweens& tweens() { return *tweens_; }
    Animators& animators() { return *animators_; }
    Cameras& cameras() { return *cameras_; }
    Ui& ui() { return *ui_; }
    EventSystem& events() { return *events_; }
    Audio& audio() { return *audio_; }
    Vibrator& vibrator() { return *vibrator_; }
    // No vibrator until a front end (or a test) sets one.
    void setVibrator(std::unique_ptr<Vibrator> vibrator);
    PhysicsWorld& physics() { return *physics_; }

    // One frame of `unscaledDelta` real seconds.
    void step(float unscaledDelta);

    Gizmos& gizmos() { return gizmos_; }
    const Screen& screen() const { return screen_; }
    void setScreenSize(int w, int h);
    // Phase 10, set by the front end that draws (none headless).
    std::function<void()> onRender;

private:
    WorldSettings settings_;
    // Before the scene: volumes leave the physics world when the scene tears them down.
    std::unique_ptr<PhysicsWorld> physics_;
    Scene scene_;
    Input input_;
    Screen screen_;
    Gizmos gizmos_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Animators> animators_;
    std::unique_ptr<Cameras> cameras_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Vibrator> vibrator_;
    double physicsAccumulator_ = 0;
};

} // namespace engine
