// Quadratic Bezier curves sampled into a fixed number of points, the paths of curved flights
// (the throw onto the cone). Single precision, the start point left out: a path tween starts
// from where its object already is.
#pragma once

#include "platform/core/Transform.h"

#include <array>

class Bezier {
public:
    static constexpr float pointCount = 15;

    static engine::Vec3 Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos,
                                float t);
    // The points at t = 1/15, 2/15, ..., 15/15; the last one is endPos exactly.
    static std::array<engine::Vec3, static_cast<size_t>(pointCount)>
    Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos);
};
