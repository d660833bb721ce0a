// The game's typical level frame at 720x1280: the first level built by the game's own scene
// code, played by the built-in player for a few seconds (the ball rolling, food stuck to it,
// the HUD up), then drawn offscreen through the Presenter over and over from that moment.
//   BM_LevelSubmit  present() without waiting for the rasteriser (engine + driver submission)
//   BM_LevelFrame   present() + glFinish: frames per second; its CPU time is the whole
//                   process's, the rasteriser's threads included (steadier on a busy machine)
// The argument is the multisample count asked for (the renderer may drop it on software GL).
// Set BENCH_SCREENSHOT=FILE.png to also write the frame as a picture.
//   BM_MissReaction  the same level played by hand to a missed throw with 500 carried items:
//                    the frame after the miss (drawn and finished) against a normal rolling
//                    frame, the slowest frame of the reaction (its first 4 s), and the same
//                    for the world steps alone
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

    // Without the built-in player the level waits untouched for the caller's input.
    explicit Level(int samples, bool autoplay = true) {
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
        if (autoplay) {
            game.scene().create("AutoPlayer", &game).add<AutoPlayer>();
            for (int i = 0; i < kPlayedFrames; ++i)
                world->step(1.0f / 60);
        }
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
    Level level{0, false};
    std::vector<double> rolling, reaction;           // whole frames, milliseconds
    std::vector<double> rollingSteps, reactionSteps; // their world steps alone
    std::string error;

    static constexpr int kCarried = 500, kReactionFrames = 240, kFrameLimit = 60 * 120;
    static constexpr float kOffTheCone = 1.2f; // aim, world x; a hit lies within 0.3

    MissedThrow() {
        if (!level.ready()) {
            error = level.error;
            return;
        }
        PlayerPrefs::SetInt(NameCode::InitAdsorbNum, 2 * kCarried); // room for them all
        play();
    }

    using Clock = std::chrono::steady_clock;
    static double since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // One frame drawn and finished; its time and its step's go to the lists given.
    void frame(std::vector<double>* frames = nullptr, std::vector<double>* steps = nullptr) {
        auto start = Clock::now();
        level.world->step(1.0f / 60);
        if (steps) steps->push_back(since(start));
        level.presenter->present();
        level.presenter->renderer().finish();
        if (frames) frames->push_back(since(start));
    }
    void finger(engine::InputEvent::Kind kind) {
        level.world->input().push({kind, 0, engine::Key::None, {kWidth / 2.0f, kHeight / 3.0f}});
    }

    void play() {
        frame(); // the level copy is made before the first frame
        PlayerController* ctr = PlayerController::Instance();
        ctr->InitData(); // the capacity stored above
        finger(engine::InputEvent::Kind::TouchDown);
        int n = 0;
        for (; n < kFrameLimit && State::gameState != GameState::Throw; ++n) {
            bool timed = n > 60 && n <= 120;
            frame(timed ? &rolling : nullptr, timed ? &rollingSteps : nullptr);
            if (n == 60)
                stickAround(level.world->scene(), *ctr, kCarried - ctr->curAdsorbedFoodNum);
        }
        GameManager* game = GameManager::Instance();
        for (; n < kFrameLimit && std::abs(game->aimValue()) < kOffTheCone; ++n)
            level.world->step(1.0f / 60);
        finger(engine::InputEvent::Kind::TouchUp);
        for (; n < kFrameLimit && !ctr->icePlayer->get<engine::Body>(); ++n)
            level.world->step(1.0f / 60);
        if (n >= kFrameLimit) {
            error = "the throw never missed";
            return;
        }
        for (int i = 0; i < kReactionFrames; ++i)
            frame(&reaction, &reactionSteps);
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
        state.SetIterationTime(run.reaction.front() / 1000);
        double normal = median(run.rolling);
        state.counters["normal_ms"] = normal;
        state.counters["after_x"] = run.reaction.front() / normal;
        state.counters["worst_ms"] = *std::max_element(run.reaction.begin(), run.reaction.end());
        state.counters["step_ms"] = median(run.rollingSteps);
        state.counters["stepAfter_ms"] = run.reactionSteps.front();
        state.counters["stepWorst_ms"] =
            *std::max_element(run.reactionSteps.begin(), run.reactionSteps.end());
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
