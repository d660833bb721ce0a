// scooptoss: the game's command line. Opens the window by default; --headless runs the same
// frames without one (tests, demos, replays).
#include "app/AssetFolder.h"
#include "app/AuthorCommand.h"
#include "app/CliChecks.h"
#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

// The message is folded to one line to keep the promise in the help footer; the returned 2 becomes
// the exit code for bad input.
int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss: %s\n", oneLine(message).c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    GameOptions options;
    // Looked up before the options are declared, because --assets captures this value as its
    // default for the help text, and a folder given by the player replaces it.
    options.assets = findAssetFolder();
    bool log = false;
    CLI::App app{"Scoop Toss: steer the ice-cream ball, collect food, toss it onto the cone."};
    app.set_version_flag("--version", "scooptoss " SCOOPTOSS_VERSION);
    app.footer("Exit codes: 0 when the run ended as asked; 1 when the autoplay did not finish "
               "its --levels; 2 for bad input (one line on standard error says what).");
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window on fixed frame steps");
    CLI::Option* autoplay =
        app.add_flag("--autoplay", options.autoplay, "Let the built-in player play");
    app.add_option("--frames", options.frames,
                   "Stop after N frames (default: when the window closes; headless 600, "
                   "--screenshot 120)")
        ->check(wholeNumber(0));
    // Needs both flags, and --stats and --balance need this option in turn, so either of them also
    // requires --headless and --autoplay.
    CLI::Option* levels = app.add_option("--levels", options.levels,
                                         "With --headless --autoplay: stop after N levels")
                              ->check(wholeNumber(1))
                              ->needs(headless, autoplay);
    app.add_flag("--stats", options.stats,
                 "With --levels: print wall and game time, peak memory and growth")
        ->needs(levels);
    app.add_flag("--balance", options.balance,
                 "With --levels: end with the balance table (earnings and upgrades)")
        ->needs(levels);
    app.add_option("--level", options.startLevel, "Start at level number N (kept as the player's)")
        ->check(wholeNumber(1));
    app.add_option("--seed", options.seed, "Seed of the random generator")
        ->check(unsignedNumber())
        ->default_str("drawn at each launch");
    // The path only feeds the help text below: default_str does not set options.prefs, which
    // changes only when --prefs is given.
    std::string store = engine::Prefs::defaultPath();
#ifdef SCOOPTOSS_DEVTOOLS
    std::string storeDefault = "in memory in a developer build (a player's: " + store + ")";
#else
    std::string storeDefault = (store.empty() ? "in memory" : store) +
                               "; --headless, --autoplay, --screenshot, --replay: in memory";
#endif
    app.add_option("--prefs", options.prefs,
                   "Preference store file (its folder is made when missing)")
        ->check(nonEmpty())
        ->default_str(storeDefault);
    CLI::Option* screenshot =
        app.add_option("--screenshot", options.screenshot, "Render offscreen, write the last frame")
            ->check(fileName());
    // Declared here because the screenshot option has to exist first; the two then cannot be given
    // together.
    levels->excludes(screenshot);
    // The parser writes into this string during parse, so it has to live until then; it is split
    // into width and height only after parsing succeeds.
    std::string size;
    app.add_option("--size", size,
                   "Screen size WIDTHxHEIGHT in pixels (the window's in points; default 540x960)")
        ->check(screenSize());
    app.add_option("--assets", options.assets, "Folder with the game's levels/")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_flag("--log", log, "Print the developer log");
    app.add_option("--record", options.record, "Write the input of this run to FILE")
        ->check(fileName());
    app.add_option("--replay", options.replay, "Play the input script FILE")->check(existingFile());
    app.add_flag("--devtools", options.devtools,
                 "Developer keys: space pauses, A resumes, middle button screenshots, Q drops "
                 "money, G shows markers, D wipes the store");
    AuthorOptions authoring;
    CLI::App* author = addAuthorCommand(app, authoring);
    try {
        // Help and version requests are thrown as kinds of ParseError, so their handlers must come
        // before the general one. Otherwise --help would be reported as bad input with exit code 2
        // instead of printing the help and returning 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    engine::Log::setEnabled(log);
    if (author->parsed()) {
        // Game options have no effect on authoring, so one that was actually given is refused
        // rather than ignored: "--seed 3 author" ends with exit code 2. Defaults do not count as
        // given, and --log is let through because it has already been applied above.
        for (const CLI::Option* option : app.get_options())
            if (option->count() > 0 && option->get_name() != "--log")
                return fail(option->get_name() + " does nothing with author");
        return runAuthor(authoring);
    }
    parseScreenSize(size, options.width, options.height);
    // Checked after the author branch, so these rules bind only a game run. The first clash found
    // is reported and nothing is started.
    if (std::string clash = clashingFiles(options); !clash.empty()) return fail(clash);
    // Empty only when the lookup at the top found no folder and --assets was not given. Testing it
    // this late lets --help, --version and author work without the game's data.
    if (options.assets.empty())
        return fail("no levels/ beside the executable: name the game's data with --assets DIR");
    return runGame(options);
}
