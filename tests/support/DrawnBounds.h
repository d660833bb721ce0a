// What the eye sees of a drawn object, as the sphere around its mesh in the world.
#pragma once

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <string>

struct Sphere {
    engine::Vec3 centre;
    float radius;
    std::string name;
};

Sphere drawnBounds(const engine::MeshRenderer& drawn);
