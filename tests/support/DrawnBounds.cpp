/*
 * Carries a mesh's own bounding sphere into world space, labelled with its object's name.
 */
#include "support/DrawnBounds.h"

#include "platform/core/Object.h"

#include <algorithm>

Sphere drawnBounds(const engine::MeshRenderer& drawn) {
    const engine::Transform& t = drawn.transform();
    engine::Vec3 scale = glm::abs(t.lossyScale());
    // The largest axis sets the radius, so an unevenly stretched mesh still fits: scale (1, 3, 2)
    // triples it.
    return {t.position() + t.rotation() * (drawn.mesh()->boundsCentre() * scale),
            drawn.mesh()->boundsRadius() * std::max({scale.x, scale.y, scale.z}),
            drawn.object().name()};
}
