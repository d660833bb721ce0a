#include "economy/Bezier.h"

using engine::Vec3;

Vec3 Bezier::Bezier2(Vec3 startPos, Vec3 controlPos, Vec3 endPos, float t) {
    float u = 1 - t;
    return (u * u * startPos + (t + t) * u * controlPos) + t * t * endPos;
}

Vec3 Bezier::Bezier3(Vec3 startPos, Vec3 controlPos1, Vec3 controlPos2, Vec3 endPos, float t) {
    float u = 1 - t;
    return ((u * u * u * startPos + 3 * t * u * u * controlPos1) + 3 * t * t * u * controlPos2) +
           t * t * t * endPos;
}

std::vector<Vec3> Bezier::Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos) {
    std::vector<Vec3> path(static_cast<size_t>(pointCount));
    for (int i = 1; float(i) <= pointCount; ++i)
        path[size_t(i - 1)] = Bezier2(startPos, controlPos, endPos, float(i) / pointCount);
    return path;
}

std::vector<Vec3> Bezier::Bezier3Path(Vec3 startPos, Vec3 controlPos1, Vec3 controlPos2,
                                      Vec3 endPos) {
    std::vector<Vec3> path(static_cast<size_t>(pointCount));
    for (int i = 1; float(i) <= pointCount; ++i)
        path[size_t(i - 1)] =
            Bezier3(startPos, controlPos1, controlPos2, endPos, float(i) / pointCount);
    return path;
}
