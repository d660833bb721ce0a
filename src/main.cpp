// scooptoss: the game's command line. Opens the window by default; --headless runs the same
// frames without one (tests, demos, replays).
#include "app/CliChecks.h"
#include "app/GameApp.h"
#include "devtools/AuthorCommand.h"
#include "platform/core/Log.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    GameOptions options;
    options.assets = SCOOPTOSS_ASSETS;
    bool log = false;
    CLI::App app{"Scoop Toss: steer the ice-cream ball, collect food, toss it onto the cone."};
    app.add_flag("--headless", options.headless, "Run without a window on fixed frame steps");
    app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(wholeNumber(0));
    app.add_option("--levels", options.levels, "With --autoplay: stop after N levels")
        ->check(wholeNumber(1));
    app.add_flag("--stats", options.stats,
                 "With --autoplay --levels: print wall and game time, peak memory and growth");
    app.add_flag("--balance", options.balance,
                 "With --autoplay --levels: end with the balance table (earnings and upgrades)");
    app.add_option("--level", options.startLevel, "Start at level number N (kept as the player's)")
        ->check(wholeNumber(1));
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--prefs", options.prefs, "Preference store file (default: user data folder)");
    app.add_option("--screenshot", options.screenshot, "Render offscreen and write the last frame");
    app.add_option("--assets", options.assets, "Folder with the game's levels/");
    app.add_flag("--log", log, "Print the developer log");
    app.add_option("--record", options.record, "Write the input of this run to FILE");
    app.add_option("--replay", options.replay, "Play the input script FILE");
    app.add_flag("--devtools", options.devtools,
                 "Developer keys: space pauses, A resumes, middle button screenshots, Q drops "
                 "money, G shows markers, D wipes the store");
    AuthorOptions authoring;
    CLI::App* author = addAuthorCommand(app, authoring);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "scooptoss: %s\n", e.what());
        return 2;
    }
    engine::Log::setEnabled(log);
    if (author->parsed()) return runAuthor(authoring);
    return runGame(options);
}
