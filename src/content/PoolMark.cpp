#include "content/PoolMark.h"

#include "content/Palette.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"

#include <glm/gtc/matrix_transform.hpp>

using engine::Material;
using engine::Object;
using engine::rgb;
using engine::Vec3;
namespace meshes = engine::meshes;

namespace {

constexpr float kMarkHeight = 1.5f; // above the cream, clear of the dipped ball's top
constexpr float kSideBy = 1.25f;    // the bag and the skull beside the number
constexpr uint64_t kBubbleSeed = 0xb0bb1e5;

glm::mat4 at(Vec3 p, Vec3 s = Vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), p), s);
}

// A sack tied at the neck: a squat body, a knot and its ear.
engine::MeshPtr bagMesh() {
    static engine::MeshPtr mesh = [] {
        auto body = meshes::icosphere(0.5f, 2);
        auto knot = meshes::cone(0.18f, 0.3f, 10);
        auto tie = meshes::torus(0.13f, 0.045f, 16, 6);
        return engine::shared(meshes::merge({
            {&body, at({0, 0, 0}, {0.9f, 0.78f, 0.7f}), 0},
            {&knot, at({0, 0.38f, 0}), 0},
            {&tie, glm::rotate(at({0, 0.42f, 0}), glm::radians(90.0f), {1, 0, 0}), 1},
        }));
    }();
    return mesh;
}

// A cartoon skull facing back along the road (towards the camera): a round head, a jaw, and
// dark eyes and nose.
engine::MeshPtr skullMesh() {
    static engine::MeshPtr mesh = [] {
        auto head = meshes::icosphere(0.36f, 2);
        auto jaw = meshes::roundedBox({0.4f, 0.22f, 0.32f}, 0.08f);
        auto eye = meshes::icosphere(0.1f, 1);
        auto nose = meshes::cone(0.05f, 0.1f, 3);
        return engine::shared(meshes::merge({
            {&head, at({0, 0.08f, 0}), 0},
            {&jaw, at({0, -0.22f, -0.04f}), 0},
            {&eye, at({-0.13f, 0.06f, -0.28f}, {1, 1.2f, 0.6f}), 1},
            {&eye, at({0.13f, 0.06f, -0.28f}, {1, 1.2f, 0.6f}), 1},
            {&nose, glm::rotate(at({0, -0.08f, -0.32f}), glm::radians(180.0f), {0, 0, 1}), 1},
        }));
    }();
    return mesh;
}

void buildBubbles(Object& mark, glm::vec4 cream) {
    engine::ParticleSettings s;
    s.loop = true;
    s.playOnCreate = true;
    s.ratePerSecond = 5;
    s.lifetimeSeconds = 1.4f;
    s.startSpeed = 0.5f;
    s.spreadDegrees = 25;
    s.gravity = Vec3(0, 0.3f, 0);
    s.emitRadius = 0.9f;
    s.startSize = 0.18f;
    s.endSize = 0.42f;
    // Darker than the cream they rise from, so they show on it.
    glm::vec3 bubble = glm::vec3(cream) * 0.7f;
    s.startColour = glm::vec4(bubble, 0.95f);
    s.endColour = glm::vec4(bubble, 0);
    Object& bubbles = mark.scene().create("Bubbles", &mark);
    bubbles.transform().setLocalPosition({0, -kMarkHeight + 0.2f, 0});
    // Its own draws: a pool's bubbles must not move a seeded run's numbers.
    bubbles.add<engine::ParticleSystem>(s).useOwnRandom(kBubbleSeed);
}

} // namespace

Object& buildPoolMark(Object& pool, CreamType type, glm::vec4 creamColour) {
    engine::Scene& scene = pool.scene();
    CreamPool::Mark mark = CreamPool::MarkOf(type);
    Object& root = scene.create("Mark", &pool);
    root.transform().setLocalPosition({0, kMarkHeight, 0});

    Object& number = scene.create("Number", &root);
    // Dark letters on a white halo, as the gates': they read on the road and the sky alike.
    auto& label = number.add<engine::TextLabel>(mark.number, 0.85f, palette::textDark);
    label.outline = rgb(0xffffff, 0.95f);

    Object& bag = scene.create("Bag", &root);
    bag.transform().setLocalPosition({-kSideBy, 0, 0});
    bag.add<engine::MeshRenderer>(bagMesh(),
                                  std::vector<Material>{Material::litColour(rgb(0xd9a066)),
                                                        Material::litColour(palette::textDark)});
    if (!mark.sick) return root;
    Object& skull = scene.create("Skull", &root);
    skull.transform().setLocalPosition({kSideBy, 0, 0});
    skull.add<engine::MeshRenderer>(skullMesh(),
                                    std::vector<Material>{Material::litColour(rgb(0xf4f0ff)),
                                                          Material::unlitColour(rgb(0x2b1d40))});
    buildBubbles(root, creamColour);
    return root;
}
