// A long session's frame cost: the built-in player plays the shipped levels headless from an
// empty store, every finished level copy kept (hidden, emptied) as in play. The frames of levels
// N..N+9 are timed frame by frame on this thread's CPU clock (levels before N play untimed), so
//   BM_SessionFrame/1    levels 1-10
//   BM_SessionFrame/91   levels 91-100
// give CPU per frame early and late in one session. Levels 1-10 are the first ten files and
// later ones are drawn at random, so compare two builds on the same level folder.
#include "content/GameScene.h"
#include "content/LevelIndex.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_SessionFrame(benchmark::State& state) {
    const int first = static_cast<int>(state.range(0));
    engine::Log::setEnabled(false);
    auto store = engine::Prefs::inMemory();
    PlayerPrefs::Use(store.get());
    std::vector<std::string> errors;
    // SESSION_LEVELS=DIR plays another level folder (the same levels for two builds).
    const char* folder = std::getenv("SESSION_LEVELS");
    GameSetup setup{
        loadLevelIndex(folder ? folder : std::string(SCOOPTOSS_ASSETS) + "/levels", errors)};
    if (setup.levels.empty()) {
        state.SkipWithError("no level to play");
        PlayerPrefs::Use(nullptr);
        return;
    }
    engine::World world({.seed = 1});
    world.input().setMouseAsTouch(true);
    world.input().setTouchAsMouse(true);
    engine::Object& game = buildGameScene(world, setup);
    auto& player = game.scene().create("AutoPlayer", &game).add<AutoPlayer>();
    // A level that takes over 100 s of game time is stuck: the figure would mean nothing.
    const int64_t limit = 6000 * (first + 9);
    int64_t played = 0;
    while (player.levelsFinished() < first - 1 && played++ < limit)
        world.step(1.0f / 60);
    for (auto _ : state) {
        int64_t frames = 0;
        double cpu = 0;
        while (player.levelsFinished() < first + 9 && played++ < limit) { // ten levels
            double start = threadSeconds();
            world.step(1.0f / 60);
            cpu += threadSeconds() - start;
            ++frames;
        }
        state.SetIterationTime(cpu / double(std::max<int64_t>(frames, 1))); // per frame
        state.counters["frames"] = double(frames);
    }
    if (played > limit) state.SkipWithError("the built-in player got stuck");
    PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_SessionFrame)
    ->Arg(1)
    ->Arg(91)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
