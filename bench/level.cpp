// The game's typical level frame at 720x1280: the first level built by the game's own scene
// code, played by the built-in player for a few seconds (the ball rolling, food stuck to it,
// the HUD up), then drawn offscreen through the Presenter over and over from that moment.
//   BM_LevelSubmit  present() without waiting for the rasteriser (engine + driver submission)
//   BM_LevelFrame   present() + glFinish: frames per second; its CPU time is the whole
//                   process's, the rasteriser's threads included (steadier on a busy machine)
// The argument is the multisample count asked for (the renderer may drop it on software GL).
// Set BENCH_SCREENSHOT=FILE.png to also write the frame as a picture.
//   BM_MissReaction  the same level played to a missed throw with 500 carried items, stepping
//                    only (no drawing): the step right after the miss against a normal rolling
//                    step, and the slowest step of the reaction that follows (its first 4 s)
#include "ball/PlayerController.h"
#include "content/GameScene.h"
#include "content/LevelIndex.h"
#include "content/UiArtPack.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/Presenter.h"
#include "platform/app/World.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/physics/Body.h"
#include "platform/prefs/Prefs.h"
#include "run/GameManager.h"
#include "support/StuckFood.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kPlayedFrames = 360; // six seconds in: well into the track

struct Level {
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Presenter> presenter;
    std::string error;

    explicit Level(int samples) {
        context = engine::OffscreenContext::create(error);
        if (!context) return;
        auto renderer = engine::createGlRenderer(
            {.offscreen = true, .samples = samples, .art = &gameUiArt()}, error);
        if (!renderer) return;
        PlayerPrefs::Use(store.get());
        std::vector<std::string> errors;
        GameSetup setup{loadLevelIndex(std::string(SCOOPTOSS_ASSETS) + "/levels", errors)};
        if (setup.levels.empty()) {
            error = "no level to play";
            return;
        }
        world = std::make_unique<engine::World>(
            engine::WorldSettings{.screenWidth = kWidth, .screenHeight = kHeight});
        world->input().setMouseAsTouch(true);
        world->input().setTouchAsMouse(true);
        engine::Object& game = buildGameScene(*world, setup);
        game.scene().create("AutoPlayer", &game).add<AutoPlayer>();
        for (int i = 0; i < kPlayedFrames; ++i)
            world->step(1.0f / 60);
        presenter = std::make_unique<engine::Presenter>(*world, std::move(renderer));
        // The first frames compile llvmpipe's shader variants: not timed.
        for (int i = 0; i < 3; ++i) {
            presenter->present();
            presenter->renderer().finish();
        }
    }
    ~Level() {
        presenter.reset();
        world.reset();
        PlayerPrefs::Use(nullptr);
    }
    bool ready() const { return presenter != nullptr; }
};

void report(benchmark::State& state, engine::Renderer& r) {
    const engine::RenderStats& st = r.stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["instances"] = st.meshInstances;
    state.counters["triangles"] = st.meshTriangles;
    state.counters["culled"] = st.culled;
    state.counters["particles"] = st.particles;
    state.counters["ui"] = st.uiQuads;
}

void BM_LevelSubmit(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    if (!level.ready()) return state.SkipWithError(level.error.c_str());
    engine::Renderer& r = level.presenter->renderer();
    for (auto _ : state) {
        state.PauseTiming();
        r.finish();
        state.ResumeTiming();
        level.presenter->present();
    }
    r.finish();
    report(state, r);
}

void BM_LevelFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    if (!level.ready()) return state.SkipWithError(level.error.c_str());
    engine::Renderer& r = level.presenter->renderer();
    for (auto _ : state) {
        level.presenter->present();
        r.finish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    report(state, r);
    if (const char* path = std::getenv("BENCH_SCREENSHOT")) {
        engine::PixelImage image;
        std::string error;
        if (!r.readPixels(image) || !engine::writePng(path, image, error))
            std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
    }
}

// A finger held from the start (the ball rolls straight) and lifted once the aim has swung well
// off the cone, so the throw misses.
struct MissedThrow {
    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    std::unique_ptr<engine::World> world;
    std::vector<double> rolling, reaction; // step times, milliseconds
    std::string error;

    static constexpr int kCarried = 500, kReactionFrames = 240, kFrameLimit = 60 * 120;
    static constexpr float kOffTheCone = 1.2f; // aim, world x; a hit lies within 0.3

    MissedThrow() {
        PlayerPrefs::Use(store.get());
        PlayerPrefs::SetInt(NameCode::InitAdsorbNum, 2 * kCarried); // room for them all
        std::vector<std::string> errors;
        GameSetup setup{loadLevelIndex(std::string(SCOOPTOSS_ASSETS) + "/levels", errors)};
        if (setup.levels.empty()) {
            error = "no level to play";
            return;
        }
        world = std::make_unique<engine::World>(
            engine::WorldSettings{.screenWidth = kWidth, .screenHeight = kHeight});
        world->input().setMouseAsTouch(true);
        world->input().setTouchAsMouse(true);
        buildGameScene(*world, setup);
        play();
    }
    ~MissedThrow() {
        world.reset();
        PlayerPrefs::Use(nullptr);
    }

    double timedStep() {
        auto start = std::chrono::steady_clock::now();
        world->step(1.0f / 60);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
    void finger(engine::InputEvent::Kind kind) {
        world->input().push({kind, 0, engine::Key::None, {kWidth / 2.0f, kHeight / 3.0f}});
    }

    void play() {
        world->step(1.0f / 60);
        finger(engine::InputEvent::Kind::TouchDown);
        PlayerController* ctr = nullptr;
        int frame = 0;
        for (; frame < kFrameLimit && State::gameState != GameState::Throw; ++frame) {
            double ms = timedStep();
            ctr = PlayerController::Instance();
            if (frame == 60) stickAround(world->scene(), *ctr, kCarried - ctr->curAdsorbedFoodNum);
            if (frame > 60 && frame <= 120) rolling.push_back(ms);
        }
        GameManager* game = GameManager::Instance();
        for (; frame < kFrameLimit && std::abs(game->aimValue()) < kOffTheCone; ++frame)
            world->step(1.0f / 60);
        finger(engine::InputEvent::Kind::TouchUp);
        for (; frame < kFrameLimit && !ctr->icePlayer->get<engine::Body>(); ++frame)
            world->step(1.0f / 60);
        if (frame >= kFrameLimit) {
            error = "the throw never missed";
            return;
        }
        for (int i = 0; i < kReactionFrames; ++i)
            reaction.push_back(timedStep());
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_MissReaction(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MissedThrow run;
        state.ResumeTiming();
        if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
        double normal = median(run.rolling);
        double worst = *std::max_element(run.reaction.begin(), run.reaction.end());
        state.SetIterationTime(run.reaction.front() / 1000);
        state.counters["normal_ms"] = normal;
        state.counters["after_ms"] = run.reaction.front();
        state.counters["worst_ms"] = worst;
        state.counters["after_x"] = run.reaction.front() / normal;
    }
}

} // namespace

BENCHMARK(BM_MissReaction)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_LevelSubmit)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK_MAIN();
