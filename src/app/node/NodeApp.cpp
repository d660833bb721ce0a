// The command line under node (the wasm build's speed and sameness checks): headless only.
#include "app/GameApp.h"

int runGame(const GameOptions& options) {
    if (!options.headless || !options.screenshot.empty())
        return failWith("under node the game runs only with --headless");
    return runHeadlessGame(options);
}
