// Headless front end: steps the world on fixed frame times with no window, feeding a replay
// script and/or recording what arrives. Used by tests, demos and `scooptoss --headless`.
#pragma once

#include "platform/app/World.h"
#include "platform/input/InputScript.h"

#include <functional>

namespace engine {

struct HeadlessOptions {
    int64_t frames = 600;
    float frameSeconds = 1.0f / 60.0f;
    InputScript* replay = nullptr; // events fed before their frame
    InputScript* record = nullptr; // every event delivered, stamped with its frame
    // Checked after each frame; returning true ends the run early.
    std::function<bool()> done;
};

// Returns the number of frames run.
int64_t runHeadless(World& world, const HeadlessOptions& options);

} // namespace engine
