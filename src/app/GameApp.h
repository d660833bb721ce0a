// Runs the game: opens the store, loads the levels, builds the scene and drives it from the
// chosen front end (window, headless, offscreen screenshot).
#pragma once

#include <cstdint>
#include <string>

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    int64_t frames = -1; // -1: until the window closes (headless: 600)
    int levels = -1;     // with autoplay: stop after this many finished levels
    uint64_t seed = 1;
    std::string prefs; // store file; empty: the user's data folder
    std::string record, replay;
    std::string screenshot; // offscreen PNG of the last frame
    std::string assets;     // folder holding levels/
    bool stats = false;     // with --autoplay --levels: print what the run cost at the end
    bool balance = false;   // with --autoplay --levels: print the balance table at the end
    int startLevel = 0;     // the level number to start at (stored as the player's); 0: stored
#ifdef SCOOPTOSS_DEVTOOLS
    bool devtools = true; // pause/screenshot keys, money drop, frame counter
#else
    bool devtools = false;
#endif
};

// The process exit code: 0 on success, 2 on bad input (named in one line on standard error).
int runGame(const GameOptions& options);
