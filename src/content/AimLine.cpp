/*
 * Creates a line object under the given parent, lowers it, and hangs the markers below it, each
 * graded in size and colour by its place in the row.
 */
#include "content/AimLine.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

using engine::Vec3;

namespace {

constexpr int kDots = 15;
constexpr float kHiddenDepth = -50; // world units: below every track

} // namespace

std::vector<engine::Ref<engine::Object>> buildAimLine(engine::Object& parent) {
    engine::Scene& scene = parent.scene();
    // Made on the first call and shared by the dots of every later line.
    static const engine::MeshPtr dot =
        std::make_shared<const engine::Mesh>(engine::meshes::icosphere(0.5f, 2));
    engine::Object& line = scene.create("AimLine", &parent);
    line.transform().setPosition({0, kHiddenDepth, 0});
    std::vector<engine::Ref<engine::Object>> gos;
    for (int i = 0; i < kDots; ++i) {
        // Runs from 0 to 1: marker 7 gets 0.5 and so a scale of 0.20. kDots must stay above 1, or
        // this divides by zero.
        float along = static_cast<float>(i) / (kDots - 1);
        engine::Object& holder = scene.create("Marker" + std::to_string(i), &line);
        engine::Object& marker = scene.create("Dot", &holder);
        // Large and white near the ball, smaller and pinker toward the cone.
        marker.transform().setLocalScale(Vec3(glm::mix(0.26f, 0.14f, along)));
        glm::vec4 colour = glm::mix(engine::rgb(0xffffff), engine::rgb(0xff7eb6), along);
        marker.add<engine::MeshRenderer>(dot, engine::Material::unlitColour(colour));
        gos.emplace_back(&holder);
        gos.emplace_back(&marker);
    }
    return gos;
}
