/*
 * easeValue() clamps the progress and picks a curve. Most families are built from an "in" shape:
 * "out" is that shape mirrored in time and value, and "in-out" squeezes the two into half the
 * range each, meeting at 0.5.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Pi.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The usual back overshoot: about 10 % past the target.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float inPower(float t, int power) {
    float v = 1;
    for (int i = 0; i < power; ++i)
        v *= t;
    return v;
}
float outPower(float t, int power) {
    return 1 - inPower(1 - t, power);
}
float inOutPower(float t, int power) {
    // With power 2, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? inPower(2 * t, power) / 2 : 1 - inPower(2 - 2 * t, power) / 2;
}

float inExpo(float t) {
    // The formula alone gives about 0.001 at t = 0, so the start is pinned to exactly 0; the other
    // exponential curves pin their ends likewise.
    return t <= 0 ? 0 : std::exp2(10 * t - 10);
}
float outExpo(float t) {
    return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
}
float inOutExpo(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

float inCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float outCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float inOutCirc(float t) {
    return t < 0.5f ? inCirc(2 * t) / 2 : (1 + outCirc(2 * t - 1)) / 2;
}

float inBack(float t) {
    // The square term wins early on, so the value dips below 0 (about -0.088 at t = 0.5) before
    // the two terms come to 1 at t = 1.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float outBack(float t) {
    return 1 - inBack(1 - t);
}
float inOutBack(float t) {
    const float c = kBackInOut;
    if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
    const float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

} // namespace

float easeValue(Ease ease, float t) {
    // The circular curves depend on this: past 1, inCirc() would take the root of a negative
    // number.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(kPi * t)) / 2;
    case Ease::InQuad:
        return inPower(t, 2);
    case Ease::OutQuad:
        return outPower(t, 2);
    case Ease::InOutQuad:
        return inOutPower(t, 2);
    case Ease::InCubic:
        return inPower(t, 3);
    case Ease::OutCubic:
        return outPower(t, 3);
    case Ease::InOutCubic:
        return inOutPower(t, 3);
    case Ease::InQuart:
        return inPower(t, 4);
    case Ease::OutQuart:
        return outPower(t, 4);
    case Ease::InOutQuart:
        return inOutPower(t, 4);
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return outCirc(t);
    case Ease::InOutCirc:
        return inOutCirc(t);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        return outExpo(t);
    case Ease::InOutExpo:
        return inOutExpo(t);
    case Ease::InBack:
        return inBack(t);
    case Ease::OutBack:
        return outBack(t);
    case Ease::InOutBack:
        return inOutBack(t);
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

} // namespace engine
