// One frame's drawing, collected from the scene's drawable components: mesh instances batched
// by (mesh, submesh) for instanced draws, transparent items for back-to-front sorting,
// particles, blob shadows and text labels. Reused across frames: clearing keeps capacity.
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

class DrawList;
class TextLabel;

// Implemented by components that draw; the renderer asks each active one to submit itself.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void submit(DrawList& list) const = 0;
};

// Per-instance data as the GPU reads it.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;   // sRGB, straight alpha
    glm::vec4 emissive; // rgb sRGB; w is 1 for lit, 0 for unlit
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    uint32_t submesh = 0;
    bool litPerVertex = false; // see DrawList::addMesh
    std::vector<MeshInstance> instances;
};

struct TransparentItem {
    const Mesh* mesh;
    uint32_t submesh;
    bool litPerVertex;
    float viewDepth; // distance along the view direction; larger is farther
    MeshInstance instance;
};

// A camera-facing particle or a ground shadow disc.
struct SpotInstance {
    glm::vec3 centre;
    float size;       // diameter (particles) or radius (shadows), world units
    glm::vec4 colour; // sRGB, straight alpha
};

class DrawList {
public:
    // Clears the last frame and sets the view used for culling, sorting and detail levels.
    // `pixelsPerUnit`: pixels one world unit spans at unit distance along the view (a
    // perspective view); 0 draws every mesh at full detail.
    void begin(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 viewForward,
               float pixelsPerUnit = 0);

    // One mesh placed by `model`, at the detail level its size on screen calls for; submesh i
    // takes materials[i] (the last one repeats). Large meshes (the ground, the track) and copies
    // small on screen are lit per vertex, the rest per pixel.
    void addMesh(const Mesh& mesh, const glm::mat4& model, const std::vector<Material>& materials);
    void addParticle(glm::vec3 centre, float diameter, glm::vec4 colour);
    void addShadow(glm::vec3 centre, float radius, float opacity);
    void addLabel(const TextLabel& label) { labels_.push_back(&label); }

    // True when a sphere (world centre and radius) can be seen.
    bool visible(glm::vec3 centre, float radius) const;

    std::vector<MeshBatch>& batches() { return batches_; }
    std::vector<TransparentItem>& transparent() { return transparent_; }
    const std::vector<SpotInstance>& particles() const { return particles_; }
    const std::vector<SpotInstance>& shadows() const { return shadows_; }
    const std::vector<const TextLabel*>& labels() const { return labels_; }
    int culled() const { return culled_; }
    int instanceCount() const { return instances_; }

private:
    MeshBatch& batch(const Mesh& mesh, uint32_t submesh, bool litPerVertex);

    std::array<glm::vec4, 6> planes_{};
    glm::vec3 eye_{0}, forward_{0, 0, 1};
    float pixelsPerUnit_ = 0;
    std::vector<MeshBatch> batches_;
    // (mesh id, submesh, lit per vertex) -> batches_ slot
    std::unordered_map<uint64_t, uint32_t> batchIndex_;
    std::vector<TransparentItem> transparent_;
    std::vector<SpotInstance> particles_;
    std::vector<SpotInstance> shadows_;
    std::vector<const TextLabel*> labels_;
    int culled_ = 0;
    int instances_ = 0;
};

class Scene;

// Asks every enabled drawable component on the scene's active objects, in hierarchy order, to
// submit itself into `list` (begun by the caller).
void collectDrawables(const Scene& scene, DrawList& list);

} // namespace engine
