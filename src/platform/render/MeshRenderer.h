// Draws a shared mesh at its object's transform with this renderer's own materials: submesh i
// takes material i. Edit materials() at run time; the change shows in the next frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <vector>

namespace engine {

class MeshRenderer : public Component, public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, std::vector<Material> materials)
        : mesh_(std::move(mesh)), materials_(std::move(materials)) {}
    MeshRenderer(MeshPtr mesh, const Material& material)
        : MeshRenderer(std::move(mesh), std::vector<Material>{material}) {}

    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }
    // Material `index` of this renderer (one is added when the list is empty).
    Material& material(size_t index = 0);

    void submit(DrawList& list) const override;

private:
    MeshPtr mesh_;
    std::vector<Material> materials_;
};

} // namespace engine
