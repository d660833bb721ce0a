// The jolt pattern of a position shake: a fixed number of jolts that swing back and forth around
// the start, their directions drawn from a seed so a pooled tween needs no stored points.
#pragma once

#include "platform/core/Transform.h"

#include <cstdint>

namespace engine {

// The shape of a position shake.
struct ShakeSettings {
    float strength = 1;    // largest displacement, world units
    int vibrato = 10;      // jolts per second
    float randomness = 90; // degrees a jolt may turn away from the line of the first one
    bool snapping = false; // round positions to whole units
    bool fadeOut = true;   // jolts shrink to nothing over the duration
};

// Offset from the start position at progress p in [0, 1] of a shake lasting `seconds`;
// zero at 0 and at 1.
Vec3 shakeOffset(uint32_t seed, float seconds, const ShakeSettings& settings, float p);

} // namespace engine
