/*
 * Queues the mesh, when one is set, under its object's world transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"

namespace engine {

Material& MeshRenderer::material(size_t index) {
    if (materials_.empty()) materials_.emplace_back();
    // Throws std::out_of_range for an index past the list.
    return materials_.at(index);
}

void MeshRenderer::submit(DrawList& list) const {
    if (mesh_) list.addMesh(*mesh_, transform().localToWorld(), materials_);
}

} // namespace engine
