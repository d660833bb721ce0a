/*
 * Gives mesh values their identity, bounds and choice of detail level. Copies, and finished meshes
 * that have vertices, draw a fresh id from one atomic counter, so meshes can be built on several
 * threads. Finishing clears the detail levels, so attach them afterwards.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
uint64_t nextMeshId() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}
// A coarser outline than the full one by up to half a pixel goes unseen.
constexpr float kDetailErrorPixels = 0.5f;
} // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), indices(other.indices), submeshes(other.submeshes),
      details(other.details), boundsCentre_(other.boundsCentre_),
      boundsRadius_(other.boundsRadius_), id_(nextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices = other.vertices;
    indices = other.indices;
    submeshes = other.submeshes;
    details = other.details;
    boundsCentre_ = other.boundsCentre_;
    boundsRadius_ = other.boundsRadius_;
    id_ = nextMeshId();
    return *this;
}

const Mesh& Mesh::forPixelsPerUnit(float pixelsPerUnit) const {
    const Mesh* chosen = this;
    // Errors rise along the list, so the last match is the coarsest: at 20 pixels per unit, errors
    // 0.01 and 0.04 span 0.2 and 0.8 pixels, and the first is taken.
    for (const MeshDetail& d : details)
        if (d.error * pixelsPerUnit < kDetailErrorPixels) chosen = d.mesh.get();
    return *chosen;
}

void Mesh::finish() {
    details.clear();
    if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    if (vertices.empty()) return;
    glm::vec3 lo = vertices[0].position, hi = lo;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCentre_ = (lo + hi) * 0.5f;
    // Radius to the farthest vertex from the box centre; the sphere holds every vertex but may not
    // be the smallest.
    float r2 = 0;
    for (const Vertex& v : vertices) {
        glm::vec3 d = v.position - boundsCentre_;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius_ = std::sqrt(r2);
    id_ = nextMeshId(); // edited content must not reuse an uploaded copy
}

} // namespace engine
