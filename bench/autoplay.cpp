// What the built-in player costs a frame, by how many food items the track holds: a straight
// track with food in rows of nine, 0.5 apart, from the start on. The first two and a half
// seconds of the run are timed on this thread's CPU clock, so the ball passes the same food
// whatever the count; only how much lies further down the track differs.
//   BM_AutoPlayerFrame/500    the player's own update per frame (500 items)
//   BM_AutoPlayerFrame/5000   the same with 5,000
// The counter `frame_us` is the whole frame's CPU time, the game's own work included.
#include "content/GameScene.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int kTimedFrames = 150;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class TimedPlayer : public AutoPlayer {
public:
    double seconds = 0;

protected:
    void onUpdate() override {
        double start = threadSeconds();
        AutoPlayer::onUpdate();
        seconds += threadSeconds() - start;
    }
};

LevelData foodTrack(int items) {
    LevelItem grid;
    grid.type = LevelItem::Type::FoodGrid;
    grid.kind = "candy";
    grid.columns = 9;
    grid.rows = items / grid.columns;
    grid.spacing = 0.5f;
    grid.d = 3;
    float length = grid.d + static_cast<float>(grid.rows) * grid.spacing + 20;
    LevelData level;
    level.file = "bench.json";
    level.name = "Bench";
    level.trackPoints = {{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}};
    level.items = {grid};
    return level;
}

void BM_AutoPlayerFrame(benchmark::State& state) {
    engine::Log::setEnabled(false);
    auto store = engine::Prefs::inMemory();
    PlayerPrefs::Use(store.get());
    for (auto _ : state) {
        State::gameState = GameState::Ready;
        engine::World world({.seed = 1});
        world.input().setMouseAsTouch(true);
        world.input().setTouchAsMouse(true);
        engine::Object& game =
            buildGameScene(world, GameSetup{{foodTrack(static_cast<int>(state.range(0)))}});
        auto& player = game.scene().create("AutoPlayer", &game).add<TimedPlayer>();
        for (int i = 0; i < 600 && State::gameState != GameState::Playing; ++i)
            world.step(1.0f / 60);
        if (State::gameState != GameState::Playing) {
            state.SkipWithError("the run did not start");
            break;
        }
        player.seconds = 0;
        double start = threadSeconds();
        for (int i = 0; i < kTimedFrames; ++i)
            world.step(1.0f / 60);
        double frame = (threadSeconds() - start) / kTimedFrames;
        state.SetIterationTime(player.seconds / kTimedFrames);
        state.counters["frame_us"] = frame * 1e6;
    }
    PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_AutoPlayerFrame)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
