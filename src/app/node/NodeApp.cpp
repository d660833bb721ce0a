// The command line under node (the wasm build's speed and sameness checks): headless only, and
// no authoring (it draws offscreen).
#include "app/AuthorCommand.h"
#include "app/GameApp.h"

#include <CLI/CLI.hpp>

int runGame(const GameOptions& options) {
    if (!options.headless || !options.screenshot.empty())
        return failWith("under node the game runs only with --headless");
    return runHeadlessGame(options);
}

CLI::App* addAuthorCommand(CLI::App& app, AuthorOptions&) {
    return app.add_subcommand("author", "Level authoring (native builds only)");
}

int runAuthor(const AuthorOptions&) {
    return failWith("the author commands run in the native build");
}
