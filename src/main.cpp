// scooptoss: the game's command line. Opens the window by default; --headless runs the same
// frames without one (tests, demos, replays).
#include "platform/app/World.h"
#include "platform/app/headless/HeadlessLoop.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    int64_t frames = -1; // -1: until the window closes (headless: 600)
    uint64_t seed = 1;
    std::string prefs;
    bool log = false;
    std::string record;
    std::string replay;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "scooptoss: %s\n", message.c_str());
    return 2;
}

int runHeadless(const Options& options) {
    engine::World world({.seed = options.seed});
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
    engine::Log::info("headless: ran {} frames", frames);
    if (run.record && !record.save(options.record))
        return fail(fmt::format("cannot write {}", options.record));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Scoop Toss: steer the ice-cream ball, collect food, toss it onto the cone."};
    app.add_flag("--headless", options.headless, "Run without a window on fixed frame steps");
    app.add_option("--frames", options.frames, "Stop after N frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--prefs", options.prefs, "Preference store file (default: user data folder)");
    app.add_flag("--log", options.log, "Print the developer log");
    app.add_option("--record", options.record, "Write the input of this run to FILE");
    app.add_option("--replay", options.replay, "Play the input script FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    engine::Log::setEnabled(options.log);
    if (options.headless) return runHeadless(options);
    return fail("the window front end is not available in this build; use --headless");
}
