/*
 * Evaluates a quadratic curve and samples it at even steps of t.
 */
#include "economy/Bezier.h"

using engine::Vec3;

// The weights u*u, 2tu and t*t add up to 1; t = 0.5 gives 0.25, 0.5, 0.25.
Vec3 Bezier::Bezier2(Vec3 startPos, Vec3 controlPos, Vec3 endPos, float t) {
    float u = 1 - t;
    return (u * u * startPos + (t + t) * u * controlPos) + t * t * endPos;
}

std::array<Vec3, static_cast<size_t>(Bezier::pointCount)>
Bezier::Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos) {
    std::array<Vec3, static_cast<size_t>(pointCount)> path{};
    for (int i = 1; static_cast<float>(i) <= pointCount; ++i)
        path[static_cast<size_t>(i - 1)] =
            Bezier2(startPos, controlPos, endPos, static_cast<float>(i) / pointCount);
    return path;
}
