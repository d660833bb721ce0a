// Runs the game: set-up (store, levels, scene, input scripts) in GameRun::start, then one
// GameRun::frame per displayed frame from whichever front end drives it (window, headless,
// offscreen screenshot, web page), then GameRun::finish.
#pragma once

#include "app/AutoplayStats.h"
#include "content/LevelFile.h"
#include "platform/app/FrameDrive.h"
#include "platform/haptics/Vibrator.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AutoPlayer;

inline constexpr const char* kGameTitle = "Scoop Toss";

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    int64_t frames = -1; // -1: until the window closes (headless: 600)
    int levels = -1;     // with autoplay: stop after this many finished levels
    // Unset: drawn afresh at each launch (and logged). A replay plays with its script's seed.
    std::optional<uint64_t> seed;
    std::string prefs; // store file; empty: the user's data folder
    std::string record, replay;
    std::string screenshot; // offscreen PNG of the last frame
    std::string assets;     // folder holding levels/
    bool stats = false;     // with --autoplay --levels: print what the run cost at the end
    bool balance = false;   // with --autoplay --levels: print the balance table at the end
    int startLevel = 0;     // the level number to start at (stored as the player's); 0: stored
    // The screen in pixels (the window's in points); 0: the front end's default.
    int width = 0, height = 0;
#ifdef SCOOPTOSS_DEVTOOLS
    bool devtools = true; // pause/screenshot keys, money drop, frame counter
#else
    bool devtools = false;
#endif
};

// What a front end hands the game.
struct FrontEnd {
    bool soundCard = false;
    std::unique_ptr<engine::Vibrator> vibrator; // null: a phone without one
    int64_t defaultFrames = -1;                 // when no flag or script says; -1: no end
    int screenWidth = 540, screenHeight = 960;
};

// A front end without a window: its screen is --size, else the default.
inline FrontEnd windowless(const GameOptions& options, int64_t defaultFrames) {
    FrontEnd f{.defaultFrames = defaultFrames};
    if (options.width > 0) f.screenWidth = options.width, f.screenHeight = options.height;
    return f;
}

class GameRun {
public:
    // Null with a one-line reason in `error` on bad input (the process exits with code 2).
    static std::unique_ptr<GameRun> start(const GameOptions& options, FrontEnd frontEnd,
                                          std::string& error);
    // The same set-up in two steps, for a front end that must not hold its thread long (the
    // page takes one per animation frame): `open` reads the input scripts, the levels and the
    // store and makes the world; `build` assembles the scene in it. Built `silent`, the scene
    // has no sound until `makeSounds`, so a page can draw its first frame sooner.
    static std::unique_ptr<GameRun> open(const GameOptions& options, FrontEnd frontEnd,
                                         std::string& error);
    void build(bool silent = false);
    void makeSounds();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::World& world() { return *world_; }
    // One frame of `seconds` real time; false once the run has reached its end: its frames,
    // its autoplayed levels, or the end of the replayed script.
    bool frame(float seconds);
    // While replaying, the script sets the screen size.
    bool replaying() const;
    // Writes the record and flushes the store. The exit code: 0, 1 when the autoplay did not
    // finish its levels, 2 when the record cannot be written (said in one line).
    int finish();
    // The input recorded so far as a script ("" when not recording).
    std::string recordedScript() const;
    // Banks a waiting victory card and flushes the store (a hidden page may never come back).
    void flushStore();
    // Holds the game still behind the pause screen saying `prompt` while the player cannot see
    // it or hear it yet: no frame is stepped (each draws the world as it stands), sound stops,
    // input is held back. The next finished tap lets it go.
    void hold(const std::string& prompt);
    bool held() const { return held_; }

private:
    GameRun();
    void release();

    GameOptions options_;
    std::unique_ptr<engine::Prefs> store_;
    std::unique_ptr<engine::InputScript> replay_, record_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FrameDrive> drive_;
    std::unique_ptr<AutoplayStats> stats_;
    std::vector<LevelData> levels_; // read by `open`, until `build` hands them to the scene
    uint64_t seed_ = 0;
    int64_t defaultFrames_ = -1;
    AutoPlayer* player_ = nullptr;
    int64_t frameLimit_ = -1;
    int levelsSeen_ = 0;
    bool held_ = false;
};

// Prints "scooptoss: <message>" on standard error; returns the bad-input exit code 2.
int failWith(const std::string& message);

// Fixed 1/60 s frames with no window. The process exit code.
int runHeadlessGame(const GameOptions& options);
// The front ends behind the command line (window, headless, screenshot). The exit code.
int runGame(const GameOptions& options);
