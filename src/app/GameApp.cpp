#include "app/GameApp.h"

#include "audio/AndroidTaptic.h"
#include "content/GameScene.h"
#include "content/LevelIndex.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/app/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss: %s\n", message.c_str());
    return 2;
}

std::unique_ptr<engine::Prefs> openStore(const GameOptions& options) {
    return options.prefs.empty() ? engine::Prefs::openDefault()
                                 : engine::Prefs::openFile(options.prefs);
}

int runHeadless(engine::World& world, const GameOptions& options) {
    std::optional<engine::InputScript> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = engine::InputScript::load(options.replay, error);
        if (!replay) return fail(error);
    }
    engine::InputScript record;
    engine::HeadlessOptions run;
    run.frames = options.frames < 0 ? 600 : options.frames;
    run.replay = replay ? &*replay : nullptr;
    run.record = options.record.empty() ? nullptr : &record;
    int64_t frames = engine::runHeadless(world, run);
    engine::Log::info("headless: ran {} frames, state {}", frames,
                      static_cast<int>(State::gameState));
    if (run.record && !record.save(options.record))
        return fail(fmt::format("cannot write {}", options.record));
    return 0;
}

} // namespace

int runGame(const GameOptions& options) {
    std::vector<std::string> errors;
    std::vector<LevelData> levels = loadLevelIndex(options.assets + "/levels", errors);
    for (const auto& e : errors) engine::Log::error(e);
    if (levels.empty()) return fail("no playable level in " + options.assets + "/levels");

    auto store = openStore(options);
    PlayerPrefs::Use(store.get());
    engine::World world({.seed = options.seed});
    world.input().setMouseAsTouch(true);
    world.input().setTouchAsMouse(true);
    AndroidTaptic::UseVibrator(&world.vibrator());

    engine::Object& game = buildGameScene(world, GameSetup{levels});
    if (options.autoplay) game.scene().create("AutoPlayer", &game).add<AutoPlayer>();

    int code = options.headless ? runHeadless(world, options)
                                : fail("the window front end is not available in this build; "
                                       "use --headless");
    AndroidTaptic::UseVibrator(nullptr);
    store->flush();
    PlayerPrefs::Use(nullptr);
    return code;
}
