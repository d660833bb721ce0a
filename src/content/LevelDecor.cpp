#include "content/LevelDecor.h"

#include "content/Palette.h"
#include "core/NameCode.h"
#include "hints/ArrowMark.h"
#include "hints/BaseRotation.h"
#include "hints/MsgTips.h"
#include "hints/RandomMove.h"
#include "persistence/DataManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextLabel.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kCoinSpacing = 22; // world units along the track
constexpr float kCoinHeight = 1.3f;
constexpr const char* kArrowName = "ArrowMark";
// Along the track from its start, and above the road.
constexpr float kArrowAlong = 4, kArrowHeight = 2.2f;
constexpr float kArrowHeadRadius = 0.38f;
constexpr float kArrowPitch = -50;                        // degrees
constexpr glm::vec4 kArrowColour = engine::rgb(0x2fb36b); // the green of "go" and of raising gates
constexpr glm::vec4 kDarkHalo = engine::rgb(0x4a3b63, 0.95f);
constexpr float kBallMiddle = 0.5f; // above the road, the ball of a first run
// Its message waits for the run: hidden while the ball stands at the start (where the tap hint
// speaks), full size once the ball has come this share of the way.
constexpr float kTipsHiddenShare = 0.85f, kTipsFullShare = 0.7f;
// Gumballs float beside the road between the coins and drift in to their spots from out and up.
constexpr float kGumballSpacing = 2 * kCoinSpacing;
constexpr float kGumballFirst = kCoinSpacing * 1.5f;
constexpr float kGumballHeight = 3.0f;
constexpr float kGumballOut = 0.6f; // beyond the road's edge
constexpr float kPropSpacing = 9;
constexpr float kGumballDriftOut = 2.5f, kGumballDriftUp = 1.8f, kGumballDriftBack = 3.0f;
constexpr float kCoinReach = 0.5f, kGumballReach = 0.5f; // their sizes, world units

// The throw is watched from behind the ball and from the left of the throw (the world's -x):
// nothing stands there, from a little before the end of the track to well past her, so no decor
// comes between a camera and the ball or the girl, whatever the ball's size.
struct ThrowCorridor {
    Vec3 end; // where the throw starts
    static constexpr float kBack = 16, kAhead = 40, kLeft = 45, kRight = 4;
    bool clear(Vec3 at, float reach) const {
        return at.z < end.z - kBack - reach || at.z > end.z + kAhead + reach ||
               at.x < end.x - kLeft - reach || at.x > end.x + kRight + reach;
    }
};

engine::MeshPtr coinMesh() {
    static engine::MeshPtr mesh = std::make_shared<const engine::Mesh>(
        engine::meshes::transformed(engine::meshes::cylinder(0.45f, 0.12f, 28),
                                    glm::rotate(glm::mat4(1), glm::radians(90.0f), Vec3(1, 0, 0))));
    return mesh;
}

// Lying flat and pointing ahead (+z) along the road: a shaft and a broad head, so it reads as
// "this way" from the camera behind the ball.
engine::MeshPtr arrowMesh() {
    using engine::meshes::MeshPart;
    static engine::Mesh shaft = engine::meshes::roundedBox({0.36f, 0.16f, 0.8f}, 0.07f);
    static engine::Mesh head = engine::meshes::cone(0.6f, 0.7f, 4);
    glm::mat4 headAt = glm::scale(glm::translate(glm::mat4(1), Vec3(0, 0, 0.3f)), Vec3(1, 0.3f, 1));
    headAt = glm::rotate(headAt, glm::radians(90.0f), Vec3(1, 0, 0));
    static engine::MeshPtr mesh = std::make_shared<const engine::Mesh>(engine::meshes::merge(
        {{&shaft, glm::translate(glm::mat4(1), Vec3(0, 0, -0.4f)), 0}, {&head, headAt, 0}}));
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

engine::MeshPtr gumballMesh() {
    static engine::MeshPtr mesh =
        std::make_shared<const engine::Mesh>(engine::meshes::icosphere(0.5f, 4));
    return mesh;
}

// The spot stays put; the gumball walks to it from `start` (and, once there, stays).
void buildGumball(Object& parent, Vec3 spot, Vec3 start, glm::vec4 colour) {
    engine::Scene& scene = parent.scene();
    Object& anchor = scene.create("GumballSpot", &parent);
    anchor.transform().setPosition(spot);
    Object& ball = scene.create("Gumball", &anchor);
    ball.transform().setPosition(start);
    ball.add<engine::MeshRenderer>(gumballMesh(), engine::Material::litColour(colour));
    ball.add<RandomMove>().speed = 0.6f;
}

void buildArrow(Object& parent, const engine::Spline& curve) {
    engine::Scene& scene = parent.scene();
    Vec3 at = curve.position(std::min(kArrowAlong, curve.length() / 2)) + Vec3(0, kArrowHeight, 0);
    Object& arrow = scene.create(kArrowName, &parent);
    arrow.transform().setPosition(at);
    Vec3 ahead = curve.tangent(std::min(kArrowAlong, curve.length() / 2));
    arrow.transform().setEulerAngles({0, glm::degrees(std::atan2(ahead.x, ahead.z)), 0});
    // Its tip raised towards the sky, so the camera behind the ball sees its face, not its edge;
    // only the shape tilts, the trigger below and the message above stay upright.
    Object& shape = scene.create("Shape", &arrow);
    shape.transform().setLocalEulerAngles({kArrowPitch, 0, 0});
    shape.add<engine::MeshRenderer>(arrowMesh(), engine::Material::litColour(kArrowColour));
    // A ball the width of the arrow's head, down at the height of a first run's ball's middle
    // (from the middle of the bob): the ball sets it off as its edge comes under the head,
    // whichever way the road turns there.
    float reachDown = kBallMiddle - (kArrowHeight + ArrowMark::kBobHeight) / 2;
    arrow.add<engine::SphereVolume>(kArrowHeadRadius, true, Vec3(0, reachDown, 0));
    auto& mark = arrow.add<ArrowMark>();
    mark.rotateSpeed = 0; // it points along the road, so it holds its heading
    mark.moveSpeed = 0.6f;

    Object& tips = scene.create("Tips", &arrow);
    Object& label = scene.create("TipsText", &parent);
    // White on a dark halo: the cream road behind it is nearly white.
    label.add<engine::TextLabel>("GO!", 1.0f, palette::textLight).outline = kDarkHalo;
    label.transform().setLocalScale(Vec3(0)); // grows in when the run comes near
    Object& anchor = scene.create("TipsPos", &tips);
    anchor.transform().setLocalPosition({0, 1.6f, 0});
    auto& msg = tips.add<MsgTips>();
    msg.UI = &label;
    msg.uiPos = &anchor;
    // Nearest the ball comes before it rolls: the arrow at the low end of its bob.
    float waiting =
        glm::distance(curve.position(0), Vec3(at.x, std::min(at.y, ArrowMark::kBobHeight), at.z));
    msg.maxScale = 1;
    msg.maxDis = kTipsHiddenShare * waiting;
    float full = kTipsFullShare * waiting;
    msg.k = full * full;
}

// The road's unit vector to the right at distance d.
Vec3 sideways(const engine::Spline& curve, float d) {
    Vec3 t = curve.tangent(d);
    return glm::normalize(Vec3(t.z, 0, -t.x));
}

// The spot beside the road at distance d on the given side (+1 right, -1 left), `out` units
// beyond the edge and `up` above the road.
Vec3 besideRoad(const engine::Spline& curve, float d, int side, float trackWidth, float out,
                float up) {
    return curve.position(d) + sideways(curve, d) * (side * (trackWidth / 2 + out)) +
           Vec3(0, up, 0);
}

void placeCoins(Object& decor, const engine::Spline& curve, float trackWidth,
                const ThrowCorridor& corridor) {
    int side = 1;
    for (float d = kCoinSpacing; d < curve.length() - 4; d += kCoinSpacing, side = -side) {
        Vec3 at = besideRoad(curve, d, side, trackWidth, 1.2f, kCoinHeight);
        if (corridor.clear(at, kCoinReach)) buildCoin(decor, at);
    }
}

void placeGumballs(Object& decor, const engine::Spline& curve, float trackWidth,
                   const LevelTheme& theme, const ThrowCorridor& corridor) {
    const glm::vec4* colours = theme.gumballs;
    int side = -1, colour = 0;
    for (float d = kGumballFirst; d < curve.length() - 4; d += kGumballSpacing, side = -side) {
        Vec3 spot = besideRoad(curve, d, side, trackWidth, kGumballOut, kGumballHeight);
        Vec3 start = spot + sideways(curve, d) * (side * kGumballDriftOut) +
                     Vec3(0, kGumballDriftUp, 0) - curve.tangent(d) * kGumballDriftBack;
        // It drifts in along a straight line: both ends clear keep the whole way clear.
        if (!corridor.clear(spot, kGumballReach) || !corridor.clear(start, kGumballReach)) continue;
        buildGumball(decor, spot, start, colours[colour++ % 3]);
    }
}

using engine::meshes::MeshPart;

glm::mat4 moved(Vec3 p, Vec3 s = Vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), p), s);
}

// One prop of each theme: a merged mesh with its materials, shared by every copy.
struct Prop {
    engine::MeshPtr mesh;
    std::vector<engine::Material> materials;
};

Prop buildProp(LevelTheme::Props kind) {
    using engine::Material;
    using engine::rgb;
    namespace meshes = engine::meshes;
    auto merged = [](std::vector<MeshPart> parts) {
        return std::make_shared<const engine::Mesh>(meshes::merge(parts));
    };
    switch (kind) {
    case LevelTheme::Props::Trees: {
        auto trunk = meshes::cylinder(0.22f, 1.4f, 10);
        auto crown = meshes::icosphere(0.85f, 4);
        return {merged({{&trunk, moved({0, 0.7f, 0}), 0}, {&crown, moved({0, 1.9f, 0}), 1}}),
                {Material::litColour(rgb(0x9c6b43)), Material::litColour(rgb(0x4fa84a))}};
    }
    case LevelTheme::Props::Crystals: {
        auto spire = meshes::cone(0.5f, 2.2f, 6);
        auto small = meshes::cone(0.3f, 1.2f, 6);
        return {merged({{&spire, moved({0, 1.1f, 0}), 0},
                        {&small, moved({0.6f, 0.6f, 0.3f}), 0},
                        {&small, moved({-0.5f, 0.48f, -0.4f}, {0.8f, 0.8f, 0.8f}), 1}}),
                {Material::litColour(rgb(0xa8dcff)), Material::litColour(rgb(0xffffff))}};
    }
    case LevelTheme::Props::Rocks: {
        auto rock = meshes::icosphere(0.8f, 2);
        auto pebble = meshes::icosphere(0.45f, 2);
        return {merged({{&rock, moved({0, 0.3f, 0}, {1.2f, 0.7f, 1}), 0},
                        {&pebble, moved({0.9f, 0.15f, 0.4f}), 1}}),
                {Material::litColour(rgb(0xc9865a)), Material::litColour(rgb(0xa8643f))}};
    }
    case LevelTheme::Props::Lollipops: {
        auto stick = meshes::cylinder(0.08f, 2.0f, 8);
        auto sweet = meshes::cylinder(0.7f, 0.2f, 24);
        glm::mat4 upright = glm::rotate(moved({0, 2.3f, 0}), glm::radians(90.0f), Vec3(1, 0, 0));
        return {merged({{&stick, moved({0, 1.0f, 0}), 0}, {&sweet, upright, 1}}),
                {Material::litColour(rgb(0xfffaf0)), Material::litColour(rgb(0xff7eb6))}};
    }
    case LevelTheme::Props::Sweets:
        break;
    }
    auto cone = meshes::cone(0.5f, 1.3f, 16);
    auto scoop = meshes::icosphere(0.55f, 4);
    glm::mat4 tipDown = glm::rotate(moved({0, 0.65f, 0}), glm::radians(180.0f), Vec3(1, 0, 0));
    return {merged({{&cone, tipDown, 0}, {&scoop, moved({0, 1.45f, 0}), 1}}),
            {engine::Material::litColour(engine::rgb(0xe0a96d)),
             engine::Material::litColour(palette::vanilla)}};
}

const Prop& propOf(LevelTheme::Props kind) {
    static std::map<LevelTheme::Props, Prop> made;
    auto it = made.find(kind);
    if (it == made.end()) it = made.emplace(kind, buildProp(kind)).first;
    return it->second;
}

// Props stand on the ground well clear of the road, alternating near and far, both sides.
void placeProps(Object& decor, const engine::Spline& curve, float trackWidth,
                const LevelTheme& theme, const ThrowCorridor& corridor) {
    const Prop& prop = propOf(theme.props);
    engine::Scene& scene = decor.scene();
    int n = 0;
    for (float d = 6; d < curve.length() + 6; d += kPropSpacing, ++n) {
        for (int side : {-1, 1}) {
            float out = (n + (side > 0)) % 2 ? 3.5f : 7.0f;
            Vec3 at = besideRoad(curve, std::min(d, curve.length()), side, trackWidth, out, 0);
            if (!corridor.clear(at, prop.mesh->boundsRadius())) continue;
            Object& o = scene.create("Prop", &decor);
            o.transform().setPosition(at);
            o.transform().setEulerAngles({0, 37.0f * static_cast<float>(n * 2 + side), 0});
            o.add<engine::MeshRenderer>(prop.mesh, prop.materials);
        }
    }
}

} // namespace

void buildLevelDecor(Object& root, const engine::Spline& curve, float trackWidth,
                     const LevelTheme& theme) {
    Object& decor = root.scene().create("Decor", &root);
    // The throw runs down the world's z axis from x = 0, wherever the track ended.
    ThrowCorridor corridor{Vec3(0, 0, curve.position(curve.length()).z)};
    placeCoins(decor, curve, trackWidth, corridor);
    placeGumballs(decor, curve, trackWidth, theme, corridor);
    placeProps(decor, curve, trackWidth, theme, corridor);
    // Shown on the first run only: the ball passing under it writes its flag down for good.
    DataManager::DoOnce(kArrowName, [](bool) {});
    buildArrow(decor, curve);
}
