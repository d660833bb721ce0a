// One frame of the camera and animator services as the run uses them: two virtual cameras in a
// blend (one following and aiming at a moving ball) and an animator posing ten child transforms.
#include "platform/animation/Animator.h"
#include "platform/animation/Animators.h"
#include "platform/app/World.h"
#include "platform/camera/CameraBlender.h"
#include "platform/camera/Cameras.h"
#include "platform/camera/VirtualCamera.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace engine;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Run {
    Run() {
        Scene& scene = world.scene();
        Object& real = scene.create("Main Camera");
        real.add<Camera>();
        auto& blender = real.add<CameraBlender>();
        blender.defaultBlendSeconds = 1e6f; // keep the blend going for the whole benchmark

        ball = &scene.create("Ball");
        Object& startView = scene.create("Start View");
        startView.transform().setPosition({0, 8, -6});
        startView.add<VirtualCamera>().setPriority(1);
        Object& runView = scene.create("Run View");
        auto& run = runView.add<VirtualCamera>();
        run.follow = ball;
        run.lookAt = ball;
        run.body.trackedObjectOffset = {0, 6.5f, -3.5f};
        run.body.cameraDistance = 3;
        run.aim.trackedObjectOffset = {0, 2.78f, 1};
        world.step(kFrameSeconds); // the start view goes live
        run.setPriority(2);        // and the blend to the run view begins

        auto controller = std::make_shared<AnimatorController>();
        controller->addState(
            {.name = "Idle", .lengthSeconds = 2, .loop = true, .pose = [](Object& root, float t) {
                 float angle = std::sin(t * 6.2831853f) * 30;
                 for (Object* child : root.children())
                     child->transform().setLocalEulerAngles({angle, 0, 0});
             }});
        controller->addState({.name = "Happy", .lengthSeconds = 1});
        controller->addTrigger("Happy");
        controller->addTransition({.to = "Happy", .trigger = "Happy"});
        controller->addTransition({.from = "Happy", .to = "Idle", .exitTime = 1.0f});
        Object& girl = scene.create("Girl");
        for (int i = 0; i < 10; ++i)
            scene.create("Bone", &girl);
        girl.add<Animator>().setController(controller);
    }
    void moveBall() {
        z += 5 * kFrameSeconds;
        ball->transform().setPosition({0, 0, z});
    }

    World world;
    Object* ball = nullptr;
    float z = 0;
};

// The services alone: phase 8 (animators) and the camera part of phase 9.
void BM_CamerasAndAnimatorFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        run.moveBall();
        run.world.animators().advance(kFrameSeconds);
        run.world.cameras().update(kFrameSeconds);
    }
}
BENCHMARK(BM_CamerasAndAnimatorFrame);

// A whole frame of the world with only these services at work.
void BM_WorldFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        run.moveBall();
        run.world.step(kFrameSeconds);
    }
}
BENCHMARK(BM_WorldFrame);

} // namespace

BENCHMARK_MAIN();
