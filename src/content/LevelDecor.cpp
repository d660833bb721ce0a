#include "content/LevelDecor.h"

#include "content/Palette.h"
#include "core/NameCode.h"
#include "hints/ArrowMark.h"
#include "hints/BaseRotation.h"
#include "hints/MsgTips.h"
#include "persistence/DataManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextLabel.h"

#include <glm/gtc/matrix_transform.hpp>

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kCoinSpacing = 22; // world units along the track
constexpr float kCoinHeight = 1.3f;
constexpr const char* kArrowName = "ArrowMark";

engine::MeshPtr coinMesh() {
    static engine::MeshPtr mesh = std::make_shared<const engine::Mesh>(
        engine::meshes::transformed(engine::meshes::cylinder(0.45f, 0.12f, 28),
                                    glm::rotate(glm::mat4(1), glm::radians(90.0f), Vec3(1, 0, 0))));
    return mesh;
}

engine::MeshPtr arrowMesh() {
    using engine::meshes::MeshPart;
    static engine::Mesh shaft = engine::meshes::cylinder(0.16f, 0.7f, 16);
    static engine::Mesh head = engine::meshes::cone(0.38f, 0.5f, 20);
    // Pointing down at the road: the head below the shaft.
    static engine::MeshPtr mesh = std::make_shared<const engine::Mesh>(
        engine::meshes::merge({{&shaft, glm::translate(glm::mat4(1), Vec3(0, 0.6f, 0)), 0},
                               {&head,
                                glm::rotate(glm::translate(glm::mat4(1), Vec3(0, 0.25f, 0)),
                                            glm::radians(180.0f), Vec3(1, 0, 0)),
                                0}}));
    return mesh;
}

void buildCoin(Object& parent, Vec3 at) {
    Object& coin = parent.scene().create("Coin", &parent);
    coin.transform().setPosition(at);
    coin.add<engine::MeshRenderer>(coinMesh(), engine::Material::litColour(palette::coin));
    auto& spin = coin.add<BaseRotation>();
    spin.direction = DirectionEnum::Y;
    spin.speed = 140;
}

void buildArrow(Object& parent, Vec3 at) {
    engine::Scene& scene = parent.scene();
    Object& arrow = scene.create(kArrowName, &parent);
    arrow.transform().setPosition(at);
    arrow.add<engine::MeshRenderer>(arrowMesh(),
                                    engine::Material::litColour(palette::buttonOrange));
    arrow.add<engine::BoxVolume>(Vec3(2, 3, 1), true, Vec3(0, -0.5f, 0));
    auto& mark = arrow.add<ArrowMark>();
    mark.rotateSpeed = 90;
    mark.moveSpeed = 0.6f;

    Object& tips = scene.create("Tips", &arrow);
    Object& label = scene.create("TipsText", &parent);
    label.add<engine::TextLabel>("GO!", 1.0f, palette::textLight);
    Object& anchor = scene.create("TipsPos", &tips);
    anchor.transform().setLocalPosition({0, 1.6f, 0});
    auto& msg = tips.add<MsgTips>();
    msg.UI = &label;
    msg.uiPos = &anchor;
    // Read from the run camera a few units behind: full size until it is close, then gone.
    msg.maxScale = 1;
    msg.k = 40;
    msg.maxDis = 30;
}

} // namespace

void buildLevelDecor(Object& root, const engine::Spline& curve, float trackWidth) {
    Object& decor = root.scene().create("Decor", &root);
    const float length = curve.length();
    int side = 1;
    for (float d = kCoinSpacing; d < length - 4; d += kCoinSpacing, side = -side) {
        Vec3 t = curve.tangent(d);
        Vec3 right = glm::normalize(Vec3(t.z, 0, -t.x));
        buildCoin(decor, curve.position(d) + right * (side * (trackWidth / 2 + 1.2f)) +
                             Vec3(0, kCoinHeight, 0));
    }
    // Shown on the first run only: the ball passing under it writes its flag down for good.
    DataManager::DoOnce(kArrowName, [](bool) {});
    buildArrow(decor, curve.position(std::min(4.0f, length / 2)) + Vec3(0, 2.2f, 0));
}
