// Easing curves: a progress in [0, 1] mapped to an eased progress (0 -> 0, 1 -> 1; back curves
// overshoot in between).
#pragma once

#include <cstdint>

namespace engine {

// clang-format off: one family per line reads better than one curve per line.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};
// clang-format on

// The eased value of progress t (clamped to [0, 1]).
float easeValue(Ease ease, float t);

} // namespace engine
