// Exact overlap of two registered volumes as posed in Bullet: boxes with sharp edges, spheres
// round. Touching is not overlapping. Trigger pairs are decided here rather than by Bullet's
// contact generation, which is general, approximate and many times slower.
#pragma once

namespace engine {

struct PhysicsEntry;

bool volumesOverlap(const PhysicsEntry& a, const PhysicsEntry& b);

} // namespace engine
