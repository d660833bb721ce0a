#include "platform/core/Random.h"

namespace engine {

// Our own mapping instead of std distributions: their output differs between libstdc++ and
// libc++, and a replay must pick the same numbers on the desktop and in the browser.
int Random::range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen_() % span));
}

float Random::range(float min, float max) {
    double unit = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

} // namespace engine
