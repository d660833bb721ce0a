// The haptic scale: the level every game event passes to VibratorManager::Trigger.
#pragma once

#include <cstdint>

enum class HapticTypes : int32_t {
    Selection = 0,
    LightImpact = 1,
    MediumImpact = 2,
    HeavyImpact = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
};
