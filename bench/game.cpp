// Game logic and physics per frame on a crowded level: 500 food items on the track and 300
// stuck to the ball, rolling; the frame of a thorn hit (shedding plus ten compaction passes), on
// a ball of a fixed size and on one grown to what it carries; one compaction pass, and its rays
// alone.
#include "ball/Food.h"
#include "ball/FoodPlacement.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/GameScene.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/physics/Volume.h"
#include "platform/prefs/Prefs.h"
#include "platform/spline/SplineFollower.h"
#include "support/StuckFood.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

using engine::Vec3;

namespace {

struct CrowdedLevel {
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::World world;
    PlayerController* ctr = nullptr;

    // A ball grown by gates and pools (bigger than any stored scale may be) unless given.
    explicit CrowdedLevel(int stuck = 300, float ballScale = 2.5f) {
        PlayerPrefs::Use(store.get());
        LevelData level;
        level.name = "Crowded";
        level.trackPoints = {{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}};
        LevelItem grid;
        grid.type = LevelItem::Type::FoodGrid;
        grid.kind = "candy";
        grid.d = 30;
        grid.rows = 100;
        grid.columns = 5;
        grid.spacing = 0.8f;
        level.items.push_back(grid);
        buildGameScene(world, GameSetup{{level}});
        world.step(1.0f / 60);
        ctr = PlayerController::Instance();
        PlayerPrefs::SetInt(NameCode::InitAdsorbNum, 2000);
        ctr->InitData();
        for (int i = 0; i < 40; ++i)
            world.step(1.0f / 60);
        ctr->transform().setLocalScale(Vec3(ballScale));
        stickAround(stuck);
        State::gameState = GameState::Playing;
        ctr->object().parent()->get<engine::SplineFollower>()->speed = 5;
    }
    ~CrowdedLevel() { PlayerPrefs::Use(nullptr); }
    void stickAround(int count) { ::stickAround(world.scene(), *ctr, count); }
};

void BM_SteadyFrame500OnTrack300Stuck(benchmark::State& state) {
    CrowdedLevel level;
    for (auto _ : state)
        level.world.step(1.0f / 60);
    state.counters["stuck"] = level.ctr->curAdsorbedFoodNum;
}
BENCHMARK(BM_SteadyFrame500OnTrack300Stuck)->Unit(benchmark::kMillisecond)->Iterations(300);

// What a thorn's hit starts, in the frame it hits: shedding, then ten compaction passes; by the
// food carried, from 100 to 2,000 (the fitted growth closes each table).
//   BM_ThornHitFrame      all of it on the same ball: the crowd round it grows ever deeper
//   BM_ThornHitGrownBall  on the ball the game gives a capacity of that much, with the
//                         capacity upgrade maxed (a ball grows with its capacity, its food
//                         lies about as deep however much it carries)
void thornHits(benchmark::State& state, CrowdedLevel& level) {
    for (auto _ : state) {
        level.ctr->startRoutine(level.ctr->FallFoodByObstacle(10));
        for (int i = 0; i < 10; ++i)
            level.ctr->startRoutine(level.ctr->FoodNearPlayer());
        level.world.step(1.0f / 60);
        state.PauseTiming();
        level.stickAround(10); // put back about what the hit shed
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["carried"] = level.ctr->curAdsorbedFoodNum; // at the end: hits shed, we add
    state.counters["scale"] = level.ctr->transform().localScale().x;
}

void BM_ThornHitFrame(benchmark::State& state) {
    CrowdedLevel level(static_cast<int>(state.range(0)));
    thornHits(state, level);
}

void BM_ThornHitGrownBall(benchmark::State& state) {
    constexpr int kMaxedCapacity = 150, kNorm = 100; // stored minimum, per unit of scale
    int carried = static_cast<int>(state.range(0));
    float scale =
        PlayerController::ScaleFor(std::max(carried, kMaxedCapacity), kMaxedCapacity, kNorm);
    CrowdedLevel level(carried, scale);
    thornHits(state, level);
}

// The carried amounts of the table, each hit timed ten times.
void carriedTable(benchmark::internal::Benchmark* b) {
    for (int carried : {100, 300, 500, 1000, 2000})
        b->Arg(carried);
    b->Unit(benchmark::kMillisecond)->Iterations(10)->Complexity();
}
BENCHMARK(BM_ThornHitFrame)->Apply(carriedTable);
BENCHMARK(BM_ThornHitGrownBall)->Apply(carriedTable);

} // namespace

namespace {
// A frame apart (not timed): passes in one frame stop working once one has settled.
void BM_OneCompactionPass(benchmark::State& state) {
    CrowdedLevel level;
    for (auto _ : state) {
        level.ctr->startRoutine(level.ctr->FoodNearPlayer());
        state.PauseTiming();
        level.world.step(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneCompactionPass)->Unit(benchmark::kMillisecond)->Iterations(10);

// The rays of one pass alone, focused as the pass focuses them, cast again and again on a still
// crowd (so caches are warm): what the walk costs apart from the work between the rays.
void BM_CompactionPassRays(benchmark::State& state) {
    CrowdedLevel level;
    auto& physics = *level.world.scene().service<engine::PhysicsWorld>();
    physics.syncTransforms();
    Vec3 centre = level.ctr->icePlayer->transform().position();
    std::vector<Vec3> origins;
    for (auto& outer : level.ctr->outers)
        for (Food* food : outer->getAllInChildren<Food>(false))
            origins.push_back(food->transform().position());
    Vec3 lo = centre, hi = centre;
    for (Vec3 from : origins)
        lo = glm::min(lo, from), hi = glm::max(hi, from);
    physics.focusRays(lo - Vec3(0.1f), hi + Vec3(0.1f));
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (Vec3 from : origins)
            hits += castTowardBall(physics, from, centre - from, engine::PhysicsWorld::unlimited)
                        .has_value();
    }
    state.counters["rays"] = static_cast<double>(origins.size());
    state.counters["hits"] = hits;
}
BENCHMARK(BM_CompactionPassRays)->Unit(benchmark::kMicrosecond);
} // namespace
BENCHMARK_MAIN();
