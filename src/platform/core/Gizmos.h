// Developer drawings made in the gizmo phase (solid spheres for now), kept for one frame; the
// presenter draws them over the scene when gizmos are on.
#pragma once

#include "platform/core/Transform.h"

#include <vector>

namespace engine {

struct Gizmos {
    struct Sphere {
        Vec3 centre;
        float radius; // world units
        Vec4 colour;
    };
    bool enabled = false;
    std::vector<Sphere> spheres;

    void sphere(Vec3 centre, float radius, Vec4 colour = {1, 0.85f, 0.2f, 1}) {
        spheres.push_back({centre, radius, colour});
    }
};

} // namespace engine
