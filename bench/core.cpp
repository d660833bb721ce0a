// Engine core: per-frame dispatch of many behaviours and many waiting routines.
#include "platform/app/World.h"
#include "platform/routine/Routines.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Fills a scene with 10,000 objects before timing starts, then times one frame's work per
// iteration: the update calls alone in one benchmark, beginFrame plus the routines' resume in the
// other.
struct Counter : Behaviour {
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

struct Sleeper : Behaviour {
    // The loop never ends, so the routine lives for the whole run; at 0.016 s a frame, one wait
    // spans about 62,500 frames.
    RoutineTask nap() {
        for (;;)
            co_await seconds(1000.0f);
    }
};

void BM_Dispatch10kBehaviours(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 10000; ++i)
        scene.create("b").add<Counter>();
    scene.beginFrame(0.016f);
    scene.runStarts();
    for (auto _ : state) {
        scene.runUpdates();
    }
}
BENCHMARK(BM_Dispatch10kBehaviours)->Unit(benchmark::kMillisecond);

void BM_Resume10kWaitingRoutines(benchmark::State& state) {
    World world;
    Scene& scene = world.scene();
    for (int i = 0; i < 10000; ++i) {
        auto& s = scene.create("s").add<Sleeper>();
        s.startRoutine(s.nap());
    }
    for (auto _ : state) {
        scene.beginFrame(0.016f);
        scene.routines().resume();
    }
}
BENCHMARK(BM_Resume10kWaitingRoutines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
