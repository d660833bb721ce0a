#include "platform/tween/Shake.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A well-mixed 32-bit hash: the per-jolt random numbers come from (seed, jolt, channel).
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float unit(uint32_t seed, uint32_t jolt, uint32_t channel) {
    return static_cast<float>(mix(seed ^ mix(jolt * 4 + channel)) >> 8) / 16777216.0f;
}

Vec3 randomDirection(uint32_t seed) {
    const float z = 2 * unit(seed, 0, 0) - 1;
    const float angle = kTwoPi * unit(seed, 0, 1);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

int segmentCount(float seconds, const ShakeSettings& s) {
    // At least one jolt out and the way back.
    return std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * seconds));
}

// Offset at the end of segment k; the first and last points are the start itself.
Vec3 jolt(uint32_t seed, int k, int segments, const ShakeSettings& s) {
    if (k <= 0 || k >= segments) return Vec3(0);
    const Vec3 base = randomDirection(seed);
    const Vec3 helper = std::abs(base.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 side = glm::normalize(glm::cross(base, helper));
    const auto j = static_cast<uint32_t>(k);
    const Vec3 axis = glm::angleAxis(kTwoPi * unit(seed, j, 1), base) * side;
    const float turn = glm::radians(s.randomness) * (2 * unit(seed, j, 2) - 1);
    const Vec3 direction = glm::angleAxis(turn, axis) * (k % 2 == 1 ? base : -base);
    const float fade =
        s.fadeOut ? 1 - static_cast<float>(k - 1) / static_cast<float>(segments - 1) : 1.0f;
    return direction * (s.strength * fade);
}

} // namespace

Vec3 shakeOffset(uint32_t seed, float seconds, const ShakeSettings& settings, float p) {
    if (p <= 0 || p >= 1) return Vec3(0);
    const int segments = segmentCount(seconds, settings);
    const float x = p * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(x), segments - 1);
    const float u = x - static_cast<float>(k);
    return glm::mix(jolt(seed, k, segments, settings), jolt(seed, k + 1, segments, settings), u);
}

} // namespace engine
