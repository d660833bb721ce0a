/*
 * Carries one game run from its options to a process exit code. `open` checks the input and
 * creates the store and the world, `build` assembles the scene and fixes the frame limit, then the
 * front end calls `frame` until it returns false and ends with `finish`. The chosen seed goes to
 * the world, the recording and the autoplayer, so one number repeats a run. PlayerPrefs and
 * AndroidTaptic are pointed at objects the run owns, and its destructor detaches them again.
 */
#include "app/GameApp.h"

#include "app/AutoplayStats.h"
#include "app/ErrorText.h"
#include "audio/AndroidTaptic.h"
#include "content/GameScene.h"
#include "content/LevelIndex.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "devtools/AutoPlayer.h"
#include "devtools/DevTools.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/FrameDrive.h"
#include "platform/app/World.h"
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

#include <cstdio>
#include <fmt/format.h>
#include <random>

namespace {

// Frames an autoplayed level may take before the run counts as stuck: 100 s of game time.
constexpr int64_t kFramesPerAutoplayLevel = 6000;

// Joins two 32-bit draws into one 64-bit seed; the cast comes before the shift because shifting a
// 32-bit value by 32 is undefined.
uint64_t freshSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}

// Demos, tests and the developer's build never touch the player's own store unless named.
#ifdef SCOOPTOSS_DEVTOOLS
constexpr bool kDeveloperBuild = true;
#else
constexpr bool kDeveloperBuild = false;
#endif

// Asked only when no store file is named; a single demo or test option is enough to send the run
// to a store in memory.
bool playsOnThePlayersStore(const GameOptions& options) {
    return !kDeveloperBuild && !options.headless && !options.autoplay &&
           options.screenshot.empty() && options.replay.empty();
}

} // namespace

int failWith(const std::string& message) {
    std::fprintf(stderr, "scooptoss: %s\n", oneLine(message).c_str());
    return 2;
}

GameRun::GameRun() = default;

std::unique_ptr<GameRun> GameRun::start(const GameOptions& options, FrontEnd frontEnd,
                                        std::string& error) {
    auto run = open(options, std::move(frontEnd), error);
    if (run) run->build();
    return run;
}

std::unique_ptr<GameRun> GameRun::open(const GameOptions& options, FrontEnd frontEnd,
                                       std::string& error) {
    std::unique_ptr<GameRun> run(new GameRun());
    run->options_ = options;
    // The script is read first: its seed may decide the world's, and a bad one ends the start
    // before the store is opened.
    if (!options.replay.empty()) {
        if (options.autoplay) {
            error = "--replay plays the recorded input on its own; leave out --autoplay";
            return nullptr;
        }
        auto script = engine::InputScript::load(options.replay, error);
        if (!script) return nullptr;
        run->replay_ = std::make_unique<engine::InputScript>(std::move(*script));
    }
    std::vector<std::string> errors;
    std::vector<LevelData> levels = loadLevelIndex(options.assets + "/levels", errors);
    // A level that fails to load is logged and left out; only an empty list stops the start.
    for (const auto& e : errors)
        engine::Log::error(e);
    if (levels.empty()) {
        error = "no playable level in " + options.assets + "/levels";
        return nullptr;
    }
    run->levels_ = std::move(levels);

    // Without a seed every launch plays its own random levels after the list; the seed is
    // logged and recorded so the run can still be replayed.
    std::optional<uint64_t> given =
        run->replay_ && run->replay_->seed ? run->replay_->seed : options.seed;
    // A replayed script's seed wins over the option, and a fresh one is used only when neither is
    // given.
    uint64_t seed = given.value_or(freshSeed());
    engine::Log::info("seed {}", seed);
    if (!options.record.empty()) {
        run->record_ = std::make_unique<engine::InputScript>();
        run->record_->seed = seed;
    }
    std::string refusal;
    run->store_ = !options.prefs.empty() ? engine::Prefs::openFile(options.prefs, &refusal)
                  : playsOnThePlayersStore(options) ? engine::Prefs::openDefault(&refusal)
                                                    : engine::Prefs::inMemory();
    if (!run->store_) {
        error = refusal;
        return nullptr;
    }
    PlayerPrefs::Use(run->store_.get());
    // Overwrites the stored level number, so it has to come after the store is in use and before
    // `build` makes the scene.
    if (options.startLevel > 0) PlayerPrefs::SetInt(NameCode::LevelNum, options.startLevel);
    run->world_ = std::make_unique<engine::World>(engine::WorldSettings{
        .seed = seed,
        .screenWidth = frontEnd.screenWidth,
        .screenHeight = frontEnd.screenHeight,
        .soundCard = frontEnd.soundCard,
    });
    engine::World& world = *run->world_;
    world.setVibrator(std::move(frontEnd.vibrator));
    world.input().setMouseAsTouch(true);
    world.input().setTouchAsMouse(true);
    // A plain pointer into the world, which the destructor clears before the world goes.
    AndroidTaptic::UseVibrator(&world.vibrator());
    run->seed_ = seed;
    run->defaultFrames_ = frontEnd.defaultFrames;
    return run;
}

// Call once, after a successful `open`: the levels are moved into the scene here, and `frame`,
// `replaying` and `finish` all need the drive made at the end.
void GameRun::build(bool silent) {
    engine::Object& game = buildGameScene(*world_, GameSetup{std::move(levels_), silent});
    if (options_.devtools) {
        addDevTools(game);
        GameManager::Instance()->devKeys = true;
    }
    if (options_.autoplay) {
        player_ = &game.scene().create("AutoPlayer", &game).add<AutoPlayer>();
        player_->printLevels = true;
        player_->seed(seed_);
    }
    // `stats_` exists only when there is an autoplayer and a level target, so later code takes a
    // set `stats_` as proof that `player_` is set too.
    bool countLevels = player_ && options_.levels > 0;
    if (countLevels) stats_ = std::make_unique<AutoplayStats>();
    // First match wins: the frames option, the script's own length, the allowance for autoplayed
    // levels, then the front end's default. Five autoplayed levels with no other limit get 5 *
    // 6000 = 30000 frames. A negative result means no limit.
    frameLimit_ = options_.frames >= 0         ? options_.frames
                  : replay_ && replay_->frames ? *replay_->frames
                  : countLevels                ? options_.levels * kFramesPerAutoplayLevel
                                               : defaultFrames_;
    drive_ = std::make_unique<engine::FrameDrive>(*world_, replay_.get(), record_.get());
}

void GameRun::makeSounds() {
    loadGameSounds(*world_);
}

// The drive goes first, as it works on the world and the scripts. The store is flushed while still
// attached, and both static users are detached before the members they point to are destroyed.
// `store_` is null when `open` gave up early.
GameRun::~GameRun() {
    drive_.reset();
    AndroidTaptic::UseVibrator(nullptr);
    if (store_) store_->flush();
    PlayerPrefs::Use(nullptr);
}

bool GameRun::replaying() const {
    return drive_->replaying();
}

void GameRun::flushStore() {
    // Leaving on the victory card keeps what Next would: the reward and the next level.
    if (UIManager* ui = UIManager::Instance()) ui->BankWaitingVictory();
    store_->flush();
}

bool GameRun::frame(float seconds) {
    // Checked before stepping as well as after, so a limit of 0 runs no frame and a call after the
    // end steps nothing.
    if (frameLimit_ >= 0 && drive_->framesRun() >= frameLimit_) return false;
    // The tap that ends a hold lets this same call go on to step the game; otherwise the world is
    // only drawn again and the run continues.
    if (held_ && world_->input().tappedWhileHeld()) release();
    if (held_) {
        if (world_->onRender) world_->onRender();
        return true;
    }
    drive_->step(seconds);
    if (stats_) {
        // Catches up one level at a time, so each finished level is reported once even if several
        // were counted since the last frame.
        for (int finished = player_->levelsFinished(); levelsSeen_ < finished; ++levelsSeen_)
            stats_->levelFinished();
        if (levelsSeen_ >= options_.levels) return false;
    }
    return frameLimit_ < 0 || drive_->framesRun() < frameLimit_;
}

std::string GameRun::recordedScript() const {
    if (!record_) return "";
    // Works on a copy, so the recording can go on after its length so far has been filled in.
    engine::InputScript copy = *record_;
    copy.frames = drive_->framesRun();
    return copy.text();
}

int GameRun::finish() {
    int64_t frames = drive_->framesRun();
    if (stats_ && options_.stats)
        fmt::print("{}\n", stats_->summary(frames, engine::kFixedFrameSeconds));
    if (stats_ && options_.balance) fmt::print("{}", balanceTable(player_->records()));
    // Comes before the log line, so the level and money logged include a victory that was still
    // waiting to be banked.
    flushStore();
    // Where the run ended, to set beside a replay of it.
    engine::Log::info(
        "run: {} frames, state {}, level {}, money {}", frames, static_cast<int>(State::gameState),
        PlayerPrefs::GetInt(NameCode::LevelNum, 1), PlayerPrefs::GetInt(NameCode::TotalMoney, 0));
    if (record_) {
        // The length is known only now; a replay of the saved script takes it as its frame limit
        // unless the frames option is given.
        record_->frames = frames;
        if (!record_->save(options_.record))
            return failWith(fmt::format("cannot write {}", options_.record));
    }
    // Reached when the frame limit ended the run before the level target; a failed record has
    // already returned 2 by then.
    if (stats_ && player_->levelsFinished() < options_.levels) {
        std::fprintf(stderr, "scooptoss: autoplay finished %d of %d levels in %lld frames\n",
                     player_->levelsFinished(), options_.levels, static_cast<long long>(frames));
        return 1;
    }
    return 0;
}

// The default of 600 frames is 10 s of game time at 1/60 s each, and applies only if no option,
// script or level target sets another limit.
int runHeadlessGame(const GameOptions& options) {
    std::string error;
    auto run = GameRun::start(options, windowless(options, 600), error);
    if (!run) return failWith(error);
    while (run->frame(engine::kFixedFrameSeconds)) {
    }
    return run->finish();
}
