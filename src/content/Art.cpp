#include "content/Art.h"

#include "platform/render/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace art {
namespace {

// Road laid straight on behind the start: the waiting ball's view shows no road's end under it.
constexpr float kLeadIn = 6.0f;

// One strip of quads across [left, right] (offsets from the centre line) along the curve, from
// the lead-in behind its start.
void addStrip(engine::Mesh& mesh, const engine::Spline& curve, float left, float right,
              float lift) {
    const float length = curve.length();
    const int steps = std::max(2, static_cast<int>(length / 1.0f)) + 1;
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= steps; ++i) {
        float d =
            i == 0 ? -kLeadIn : length * static_cast<float>(i - 1) / static_cast<float>(steps - 1);
        glm::vec3 t = curve.tangent(std::max(d, 0.0f));
        glm::vec3 p = d < 0 ? curve.position(0) + t * d : curve.position(d);
        glm::vec3 side = glm::normalize(glm::vec3(t.z, 0, -t.x)); // right of travel
        glm::vec3 up(0, 1, 0);
        mesh.vertices.push_back({p + side * left + up * lift, up});
        mesh.vertices.push_back({p + side * right + up * lift, up});
    }
    for (int i = 0; i < steps; ++i) {
        uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
}

} // namespace

engine::MeshPtr sphere() {
    static engine::MeshPtr mesh = shared(engine::meshes::icosphere(0.5f, 6));
    return mesh;
}

engine::MeshPtr box() {
    static engine::MeshPtr mesh = shared(engine::meshes::box());
    return mesh;
}

engine::MeshPtr roundedBox() {
    static engine::MeshPtr mesh = shared(engine::meshes::roundedBox({1, 1, 1}, 0.15f));
    return mesh;
}

engine::MeshPtr ribbon(const engine::Spline& curve, float width, float edge) {
    engine::Mesh mesh;
    float half = width / 2;
    addStrip(mesh, curve, -half, half, 0.0f);
    uint32_t roadIndices = static_cast<uint32_t>(mesh.indices.size());
    addStrip(mesh, curve, -half - edge, -half, 0.02f);
    addStrip(mesh, curve, half, half + edge, 0.02f);
    mesh.submeshes = {{0, roadIndices},
                      {roadIndices, static_cast<uint32_t>(mesh.indices.size()) - roadIndices}};
    mesh.finish();
    return shared(std::move(mesh));
}

} // namespace art
