// The procedural art kit: primitive meshes with normals, centred on the origin (round shapes
// stand along +y), and merging of transformed parts into compound meshes. Sizes in world units.
// Round shapes come with coarser detail levels (Mesh::details) for copies small on screen;
// merging combines its parts' levels.
#pragma once

#include "platform/render/Mesh.h"

#include <vector>

namespace engine::meshes {

Mesh box(glm::vec3 size = {1, 1, 1});
// A box whose edges and corners are rounded with `radius` (at most half the smallest side).
Mesh roundedBox(glm::vec3 size, float radius, int cornerSegments = 4);
Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A geodesic sphere: an icosahedron with each edge split into `frequency` steps (20 f^2
// triangles). For the same outline it needs fewer vertices and triangles than `sphere`.
Mesh icosphere(float radius = 0.5f, int frequency = 4);
Mesh cylinder(float radius = 0.5f, float height = 1, int segments = 24);
// Base at y = -height/2, apex at +height/2.
Mesh cone(float radius = 0.5f, float height = 1, int segments = 24);
// Total height including the two half-sphere caps.
Mesh capsule(float radius = 0.5f, float height = 2, int segments = 20, int capRings = 8);
// In the xz plane; the tube circles the y axis.
Mesh torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 32,
           int minorSegments = 16);
// In the xz plane facing +y.
Mesh plane(glm::vec2 size = {1, 1}, int subdivisions = 1);

// One piece of a compound mesh: a mesh placed by `transform`, into submesh slot `submesh`
// (parts with the same slot share one material of the renderer).
struct MeshPart {
    const Mesh* mesh;
    glm::mat4 transform{1};
    int submesh = 0;
};
Mesh merge(const std::vector<MeshPart>& parts);
Mesh transformed(const Mesh& mesh, const glm::mat4& transform);

} // namespace engine::meshes
