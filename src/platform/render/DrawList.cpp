/*
 * Gathers what one frame draws. begin stores the camera and empties the lists, then
 * collectDrawables lets the active drawables in the scene submit themselves, and addMesh culls,
 * picks a level of detail and groups copies into batches. begin must come first, since culling and
 * sizing use its camera. Batches live on between frames, and batchIndex_ holds positions in
 * batches_, so the two must change together.
 */
#include "platform/render/DrawList.h"

#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Slots for meshes that stopped drawing are only reclaimed by a full reset past this size.
constexpr size_t kMaxBatches = 4096;
// Meshes at least this big (bounds radius, their own units) are lit per vertex, and so are
// copies smaller on screen than this many pixels in radius.
constexpr float kVertexLitRadius = 2.0f;
constexpr float kVertexLitPixels = 10.0f;
} // namespace

void DrawList::begin(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 viewForward,
                     float pixelsPerUnit) {
    // Frustum planes (inward normals) from the rows of the view-projection matrix.
    glm::mat4 m = glm::transpose(viewProjection);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so each plane
    // is the fourth row plus or minus another. glm stores columns, hence the transpose.
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With normals of unit length the plane test gives a distance in world units, comparable with
    // a radius.
    for (glm::vec4& p : planes_)
        p /= glm::length(glm::vec3(p));
    eye_ = eye;
    forward_ = viewForward;
    pixelsPerUnit_ = pixelsPerUnit;
    if (batches_.size() > kMaxBatches) {
        batches_.clear();
        batchIndex_.clear();
    }
    // Clearing keeps each vector's memory for the next frame, so a batch can be present with no
    // instances.
    for (MeshBatch& b : batches_)
        b.instances.clear();
    transparent_.clear();
    particles_.clear();
    shadows_.clear();
    labels_.clear();
    culled_ = 0;
    instances_ = 0;
}

// A sphere is dropped only when wholly behind one plane: at distance -3 a radius of 2 is out, at
// -1 it stays. One near a corner may pass though nothing of it shows.
bool DrawList::visible(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

MeshBatch& DrawList::batch(const Mesh& mesh, uint32_t submesh, bool litPerVertex) {
    // Bit 0 is the lighting, bits 1 to 16 the submesh and the rest the mesh id, so a submesh index
    // must stay below 65536. Id 3, submesh 2, lit per vertex gives 393216 + 4 + 1.
    uint64_t key = (mesh.id() << 17) | (uint64_t(submesh) << 1) | uint64_t(litPerVertex);
    auto [it, added] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
    // May move the whole vector, so a returned reference is good only until the next call.
    if (added) batches_.push_back({&mesh, submesh, litPerVertex, {}});
    MeshBatch& b = batches_[it->second];
    // The key holds the id, not the address, so the pointer is renewed in case the mesh now lives
    // elsewhere.
    b.mesh = &mesh;
    return b;
}

void DrawList::addMesh(const Mesh& full, const glm::mat4& model,
                       const std::vector<Material>& materials) {
    glm::vec3 centre = glm::vec3(model * glm::vec4(full.boundsCentre(), 1));
    // The longest axis decides, so the sphere still covers a mesh stretched unevenly: scales 1, 3,
    // 2 turn a radius of 0.5 into 1.5.
    float scale = std::sqrt(std::max({glm::dot(model[0], model[0]), glm::dot(model[1], model[1]),
                                      glm::dot(model[2], model[2])}));
    float radius = full.boundsRadius() * scale;
    if (!visible(centre, radius)) {
        ++culled_;
        return;
    }
    float viewDepth = glm::dot(centre - eye_, forward_);
    // Sizing needs the whole sphere in front of the eye, which also keeps the division from
    // meeting 0; otherwise the full mesh is used.
    bool sized = pixelsPerUnit_ > 0 && viewDepth > radius;
    float pixelsPerMeshUnit = sized ? scale * pixelsPerUnit_ / viewDepth : 0;
    const Mesh& mesh = sized ? full.forPixelsPerUnit(pixelsPerMeshUnit) : full;
    // With 800 pixels per unit, a mesh of radius 1 at scale 1 and depth 100 covers 8 pixels and is
    // lit per vertex.
    bool perVertex = full.boundsRadius() >= kVertexLitRadius ||
                     (sized && full.boundsRadius() * pixelsPerMeshUnit < kVertexLitPixels);
    static const Material kDefault;
    for (uint32_t s = 0; s < mesh.submeshes.size(); ++s) {
        if (mesh.submeshes[s].indexCount == 0) continue;
        // The last material serves the submeshes left over: three submeshes with two materials use
        // 0, 1, 1.
        const Material& mat =
            materials.empty() ? kDefault : materials[std::min<size_t>(s, materials.size() - 1)];
        MeshInstance instance{model, mat.colour, glm::vec4(mat.emissive, mat.lit ? 1.f : 0.f)};
        ++instances_;
        if (mat.transparent) {
            // Not batched: each copy keeps its own view depth, taken at the mesh's centre and
            // shared by its submeshes. The list holds a pointer, so the mesh must outlive its use.
            transparent_.push_back({&mesh, s, perVertex, viewDepth, instance});
        } else {
            batch(mesh, s, perVertex).instances.push_back(instance);
        }
    }
}

void DrawList::addParticle(glm::vec3 centre, float diameter, glm::vec4 colour) {
    // Particles and shadows are stored without a visibility test and do not count in culled_ or
    // instances_.
    particles_.push_back({centre, diameter, colour});
}

void DrawList::addShadow(glm::vec3 centre, float radius, float opacity) {
    shadows_.push_back({centre, radius, glm::vec4(0, 0, 0, opacity)});
}

void collectDrawables(const Scene& scene, DrawList& list) {
    scene.visitAll(false, [&](const Object& object) {
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            // Drawable is a separate base from Component, so only a dynamic cast can tell which
            // components draw.
            if (auto* drawable = dynamic_cast<const Drawable*>(component.get()))
                drawable->submit(list);
        }
        return true;
    });
}

} // namespace engine
