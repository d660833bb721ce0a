#include "app/GameApp.h"

#include "app/AutoplayStats.h"
#include "app/CliChecks.h"
#include "audio/AndroidTaptic.h"
#include "content/GameScene.h"
#include "content/LevelIndex.h"
#include "content/UiArtPack.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "devtools/DevTools.h"
#include "devtools/ScreenShot.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/Presenter.h"
#include "platform/app/World.h"
#include "platform/app/headless/HeadlessLoop.h"
#include "platform/app/sdl/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <optional>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss: %s\n", oneLine(message).c_str());
    return 2;
}

std::unique_ptr<engine::Prefs> openStore(const GameOptions& options, std::string& refusal) {
    return options.prefs.empty() ? engine::Prefs::openDefault(&refusal)
                                 : engine::Prefs::openFile(options.prefs, &refusal);
}

// Frames an autoplayed level may take before the run counts as stuck: 100 s of game time.
constexpr int64_t kFramesPerAutoplayLevel = 6000;

int runHeadless(engine::World& world, const GameOptions& options, const AutoPlayer* player) {
    std::optional<engine::InputScript> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::InputScript::load(options.replay, error);
        if (!replay) return fail(error);
    }
    engine::InputScript record;
    engine::HeadlessOptions run;
    bool countLevels = player && options.levels > 0;
    run.frames = options.frames >= 0 ? options.frames
                 : countLevels       ? options.levels * kFramesPerAutoplayLevel
                                     : 600;
    run.replay = replay ? &*replay : nullptr;
    run.record = options.record.empty() ? nullptr : &record;
    AutoplayStats stats;
    int levelsSeen = 0;
    if (countLevels) {
        run.done = [&] {
            int finished = player->levelsFinished();
            for (; levelsSeen < finished; ++levelsSeen)
                stats.levelFinished();
            return finished >= options.levels;
        };
    }
    int64_t frames = engine::runHeadless(world, run);
    if (countLevels && options.stats) fmt::print("{}\n", stats.summary(frames, run.frameSeconds));
    if (countLevels && options.balance) fmt::print("{}", balanceTable(player->records()));
    engine::Log::info("headless: ran {} frames, state {}", frames,
                      static_cast<int>(State::gameState));
    if (run.record && !record.save(options.record))
        return fail(fmt::format("cannot write {}", options.record));
    if (countLevels && player->levelsFinished() < options.levels) {
        std::fprintf(stderr, "scooptoss: autoplay finished %d of %d levels in %lld frames\n",
                     player->levelsFinished(), options.levels, static_cast<long long>(frames));
        return 1;
    }
    return 0;
}

// The frame on screen as a PNG (the developer screenshot key).
bool capture(engine::Presenter& presenter, const std::string& path) {
    engine::PixelImage image;
    std::string error;
    if (!presenter.renderer().readPixels(image)) return false;
    if (engine::writePng(path, image, error)) return true;
    engine::Log::error(error);
    return false;
}

// N frames on the fixed headless step, drawn offscreen; the last one becomes the PNG.
int runScreenshot(engine::World& world, const GameOptions& options) {
    std::string error;
    auto context = engine::OffscreenContext::create(error);
    if (!context) return fail(error);
    auto renderer =
        engine::createGlRenderer({.offscreen = true, .samples = 4, .art = &gameUiArt()}, error);
    if (!renderer) return fail(error);
    engine::Presenter presenter(world, std::move(renderer));
    world.onRender = [&] { presenter.present(); };
    ScreenShot::capture = [&](const std::string& path) { return capture(presenter, path); };
    engine::HeadlessOptions run;
    run.frames = options.frames < 0 ? 120 : options.frames;
    engine::runHeadless(world, run);
    engine::PixelImage image;
    if (!presenter.renderer().readPixels(image) ||
        !engine::writePng(options.screenshot, image, error))
        return fail(error.empty() ? "could not read the frame back" : error);
    world.onRender = nullptr;
    ScreenShot::capture = nullptr;
    return 0;
}

int runWindow(engine::World& world, const GameOptions& options) {
    std::string error;
    auto window = engine::SdlWindow::open({}, error);
    if (!window) return fail(error);
    auto renderer =
        engine::createGlRenderer({.offscreen = false, .samples = 0, .art = &gameUiArt()}, error);
    if (!renderer) return fail(error);
    engine::Presenter presenter(world, std::move(renderer));
    world.setScreenSize(window->drawableWidth(), window->drawableHeight());
    world.onRender = [&] { presenter.present(); };
    ScreenShot::capture = [&](const std::string& path) { return capture(presenter, path); };
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!window->pollEvents(world.input())) break;
        if (window->takeResized())
            world.setScreenSize(window->drawableWidth(), window->drawableHeight());
        auto now = std::chrono::steady_clock::now();
        float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        world.step(seconds);
        window->swap();
    }
    world.onRender = nullptr;
    ScreenShot::capture = nullptr;
    return 0;
}

} // namespace

int runGame(const GameOptions& options) {
    std::vector<std::string> errors;
    std::vector<LevelData> levels = loadLevelIndex(options.assets + "/levels", errors);
    for (const auto& e : errors)
        engine::Log::error(e);
    if (levels.empty()) return fail("no playable level in " + options.assets + "/levels");

    std::string refusal;
    auto store = openStore(options, refusal);
    if (!store) return fail(refusal);
    PlayerPrefs::Use(store.get());
    if (options.startLevel > 0) PlayerPrefs::SetInt(NameCode::LevelNum, options.startLevel);
    bool window = !options.headless && options.screenshot.empty();
    engine::World world({.seed = options.seed, .soundCard = window});
    if (window) world.setVibrator(engine::makeRumbleVibrator());
    world.input().setMouseAsTouch(true);
    world.input().setTouchAsMouse(true);
    AndroidTaptic::UseVibrator(&world.vibrator());

    engine::Object& game = buildGameScene(world, GameSetup{levels});
    if (options.devtools) addDevTools(game);
    AutoPlayer* player = nullptr;
    if (options.autoplay) {
        player = &game.scene().create("AutoPlayer", &game).add<AutoPlayer>();
        player->printLevels = true;
    }

    int code = !options.screenshot.empty() ? runScreenshot(world, options)
               : options.headless          ? runHeadless(world, options, player)
                                           : runWindow(world, options);
    AndroidTaptic::UseVibrator(nullptr);
    store->flush();
    PlayerPrefs::Use(nullptr);
    return code;
}
