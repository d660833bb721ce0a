// Frame time. Seconds throughout; `delta` is scaled by `scale`, `unscaledDelta` is not.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float delta = 0;          // scaled frame time, seconds
    float unscaledDelta = 0;  // real frame time, seconds
    float scale = 1;          // time scale; 0 pauses scaled time
    float fixedDelta = 0.02f; // physics step, seconds
    double total = 0;         // scaled seconds since start
    double unscaledTotal = 0; // real seconds since start
    int64_t frame = 0;        // frames begun; 0 before the first frame
    bool inFixedStep = false; // true inside physics-step callbacks (delta reads fixedDelta there)
};

} // namespace engine
