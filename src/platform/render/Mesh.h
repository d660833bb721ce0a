// Triangle meshes: positions and normals, 32-bit indices, and submeshes (index ranges) that
// each take one material of a MeshRenderer. Meshes are shared (std::shared_ptr<const Mesh>)
// and treated as immutable once built; the renderer uploads each one to the GPU once. A mesh
// may carry coarser detail levels that the renderer draws for copies small on screen.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal; // unit length
};

struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh;

// A coarser version of a mesh's shape, same submeshes.
struct MeshDetail {
    std::shared_ptr<const Mesh> mesh;
    float error; // how far its surface strays from the full mesh's at most, mesh units
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::vector<Vertex> vertices;
    // Triangles wound counter-clockwise around their outward normal (right-hand rule).
    std::vector<uint32_t> indices;
    // Empty means one submesh over all indices (see finish()).
    std::vector<Submesh> submeshes;

    // Call after filling or editing: adds the default submesh, computes the bounds and drops
    // the detail levels (they would show the old shape).
    void finish();

    // Coarser versions, each with markedly fewer triangles and a larger error than the one
    // before; empty when there is no cheaper form.
    std::vector<MeshDetail> details;
    // The coarsest version whose error stays under half a pixel when one mesh unit spans
    // `pixelsPerUnit` pixels on screen.
    const Mesh& forPixelsPerUnit(float pixelsPerUnit) const;

    glm::vec3 boundsCentre() const { return boundsCentre_; }
    float boundsRadius() const { return boundsRadius_; } // world units, local space
    // Unique per mesh value (a copy gets a new one): the GPU cache key.
    uint64_t id() const { return id_; }

private:
    glm::vec3 boundsCentre_{0};
    float boundsRadius_ = 0;
    uint64_t id_;
};

using MeshPtr = std::shared_ptr<const Mesh>;
// A finished mesh to hand to any number of renderers.
inline MeshPtr shared(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
}

} // namespace engine
