// Quadratic and cubic Bezier curves sampled into fixed-length paths for move-along-path tweens.
// A path holds the points at t = 1/15 ... 15/15: the start is left out (the moving object is
// there already) and the last point is the end point exactly. Single precision throughout.
#pragma once

#include "platform/core/Transform.h"

#include <vector>

class Bezier {
public:
    static inline const float pointCount = 15;

    static engine::Vec3 Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos,
                                float t);
    static engine::Vec3 Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                engine::Vec3 controlPos2, engine::Vec3 endPos, float t);
    static std::vector<engine::Vec3> Bezier2Path(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                 engine::Vec3 endPos);
    static std::vector<engine::Vec3> Bezier3Path(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                                 engine::Vec3 controlPos2, engine::Vec3 endPos);
};
