/*
 * Builds a playable level as a tree of scene objects under one root. levelTemplate returns a
 * function that does the work when the prefab is instantiated. The track comes first, because its
 * spline then positions the items, the fence, the decor and the girl, and the follower carrying
 * the ball refers to its path. Item building relies on the checks made on loading: kinds are
 * looked up without a null test, and a partner name must belong to a gate in the list.
 */
#include "content/LevelTemplate.h"

#include "ball/BallClearance.h"
#include "ball/PlayerController.h"
#include "content/Art.h"
#include "content/FoodPrefabs.h"
#include "content/Girl.h"
#include "content/LevelDecor.h"
#include "content/LevelSky.h"
#include "content/LevelTheme.h"
#include "content/Palette.h"
#include "content/TrackFence.h"
#include "content/TrackPrefabs.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "platform/physics/Volume.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "track/Door.h"

#include <glm/gtx/quaternion.hpp>
#include <map>

using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using engine::Vec3;

namespace {

// Matches the upper limit of BallTuning::adsorbedGoNum, so each counter can have a container.
constexpr int kOuterContainers = 8;
// Added along world z, not along the curve: a track ending at z 130 puts her at 135.5.
constexpr float kGirlBeyondEnd = 5.5f; // world units past the end of the track
// The ground reaches the far clip, so its edge never shows as a tilted horizon.
constexpr float kGroundSize = 600;

Object& buildTrack(Object& root, const LevelData& level, const LevelTheme& theme) {
    Object& track = root.scene().create("Track", &root);
    auto& path = track.add<engine::SplinePath>();
    // The points must be set before the ribbon mesh and the ground below take the spline's shape
    // and length.
    path.setPoints(level.trackPoints);
    track.add<MeshRenderer>(art::ribbon(path.spline(), level.trackWidth, 0.4f),
                            std::vector<Material>{Material::litColour(theme.road),
                                                  Material::litColour(theme.roadEdge)});
    Object& ground = root.scene().create("Ground", &root);
    ground.setLayer(NameCode::LayerGround);
    float length = path.spline().length();
    // The small drop is undone by the slab's own offset: -0.02 - 0.48 + 0.5 (half its height) puts
    // its top at 0. For a track 130 long the centre is at z 65.
    ground.transform().setLocalPosition({0, -0.02f, length / 2});
    ground.add<MeshRenderer>(std::make_shared<const engine::Mesh>(
                                 engine::meshes::plane({kGroundSize, length + kGroundSize})),
                             Material::litColour(theme.ground));
    // Fallen food lands on this: a slab whose top is the road.
    ground.add<engine::BoxVolume>(Vec3(80, 1, length + 80), false, Vec3(0, -0.48f, 0));
    return track;
}

PlayerController& buildBall(Object& follower, const LevelData& level) {
    engine::Scene& scene = follower.scene();
    // The nesting is follower, Player, icePlayer, childs, outer containers, so a transform applied
    // to one level carries everything below it.
    Object& player = scene.create("Player", &follower);
    player.setTag(NameCode::Player);
    player.setLayer(NameCode::LayerPlayer);
    // A trigger, so that fallen (solid) food can still touch the ball.
    player.add<engine::SphereVolume>(0.5f, true, Vec3(0, 0.5f, 0));

    // Raised by the same 0.5 as the trigger's centre, so the visible ball and its volume coincide
    // at scale 1 and rest on the Player's origin.
    Object& ice = scene.create("icePlayer", &player);
    ice.transform().setLocalPosition({0, 0.5f, 0});
    ice.add<MeshRenderer>(art::sphere(), Material::litColour(palette::vanilla));
    ice.add<engine::BlobShadow>();

    Object& childs = scene.create("childs", &ice);
    auto& ctr = player.add<PlayerController>();
    player.add<BallClearance>();
    for (int k = 0; k < kOuterContainers; ++k)
        ctr.outers.emplace_back(&scene.create("outer" + std::to_string(k + 1), &childs));
    ctr.icePlayer = &ice;
    ctr.childs = &childs;
    ctr.speed = level.ball.speed;
    ctr.offsetSpeed = level.ball.offsetSpeed;
    ctr.reverseRotateSpeed = level.ball.reverseRotateSpeed;
    ctr.normAdsorbedFoodNum = level.ball.normAdsorbedFoodNum;
    // The tuning value sets how many counters there are, each starting at 0. With 3, there are
    // three counters, though all eight containers still exist. It must not be negative, as the
    // cast would turn it into a huge size.
    ctr.adsorbedGoNum.assign(static_cast<size_t>(level.ball.adsorbedGoNum), 0);

    engine::ParticleSettings trail;
    trail.loop = true;
    trail.playOnCreate = true;
    // With a lifetime of 0.6 seconds, about 14 particles are alive at once.
    trail.ratePerSecond = 24;
    trail.lifetimeSeconds = 0.6f;
    trail.startSpeed = 0.4f;
    trail.spreadDegrees = 80;
    trail.gravity = Vec3(0, 0.3f, 0);
    trail.startSize = 0.35f;
    trail.endSize = 0.05f;
    trail.startColour = palette::vanilla;
    trail.endColour = glm::vec4(1, 1, 1, 0);
    // A child of the follower and not of the Player, so turning or scaling the ball does not turn
    // or scale the trail. Forward is +z, so -1 sets it behind.
    Object& trailObject = scene.create("Trail", &follower);
    trailObject.transform().setLocalPosition({0, 0.15f, -1});
    ctr.trailEffect = &trailObject.add<engine::ParticleSystem>(trail);
    return ctr;
}

// Where an item stands: `d` along the track, `x` to the right of it, facing along it.
struct Placement {
    Vec3 position;
    engine::Quat rotation;
};

Placement placeOnTrack(const engine::Spline& curve, float d, float x) {
    // The height part of the tangent is dropped from both directions, so things stand upright on a
    // slope and x is measured horizontally. A tangent of (0,0,1) gives right (1,0,0). It must not
    // be vertical, which would leave nothing to normalise.
    Vec3 t = curve.tangent(d);
    Vec3 right = glm::normalize(Vec3(t.z, 0, -t.x));
    Vec3 flat = glm::normalize(Vec3(t.x, 0, t.z));
    return {curve.position(d) + right * x, glm::quatLookAtLH(flat, Vec3(0, 1, 0))};
}

Object& place(Object& parent, const engine::Prefab& prefab, const std::string& name,
              const Placement& at, float lift = 0) {
    Object& o = parent.scene().instantiate(prefab, name, &parent);
    // Position and rotation are set in world space, as the curve gives them; lift is added
    // straight up.
    o.transform().setPosition(at.position + Vec3(0, lift, 0));
    o.transform().setRotation(at.rotation);
    return o;
}

void placeFood(Object& parent, const engine::Spline& curve, const LevelItem& item) {
    // The dereference relies on readItem having refused unknown food kinds.
    const FoodKind& kind = *findFoodKind(item.kind);
    engine::Template food = foodTemplate(kind);
    float lift = foodRestHeight(kind);
    for (int r = 0; r < item.rows; ++r) {
        for (int c = 0; c < item.columns; ++c) {
            // Columns are centred on the item's x: three at 0.6 apart stand at -0.6, 0 and 0.6,
            // four at -0.9, -0.3, 0.3 and 0.9. A single food has one row and one column, so it
            // gets no shift.
            float x = item.x + (static_cast<float>(c) - static_cast<float>(item.columns - 1) / 2) *
                                   item.spacing;
            // Rows run forward from d, and each cell is placed on the curve separately, so a grid
            // follows a bend.
            float d = item.d + static_cast<float>(r) * item.spacing;
            place(parent, food.build, food.name, placeOnTrack(curve, d, x), lift);
        }
    }
}

void buildItems(Object& root, const engine::Spline& curve, const LevelData& level) {
    engine::Scene& scene = root.scene();
    Object& items = scene.create("Items", &root);
    // Gates by id, for the linking pass below.
    std::map<std::string, Object*> gates;
    for (const LevelItem& item : level.items) {
        Placement at = placeOnTrack(curve, item.d, item.x);
        switch (item.type) {
        case LevelItem::Type::Food:
        case LevelItem::Type::FoodGrid:
            placeFood(items, curve, item);
            break;
        case LevelItem::Type::Gate:
            gates[item.id] = &place(items, gateTemplate(item, level.trackWidth), "Gate", at);
            break;
        case LevelItem::Type::Pool:
            place(items, poolTemplate(item), "CreamPool", at);
            break;
        case LevelItem::Type::Obstacle:
            place(items, obstacleTemplate(item, level.trackWidth), "Obstacle", at);
            break;
        case LevelItem::Type::Thorn:
            place(items, thornTemplate(item), "Thorn", at);
            break;
        }
    }
    // Linking waits until the gates are built, since a partner may come later in the list.
    // checkPartners has cleared names that match no gate; otherwise the map's [] would insert a
    // null entry here.
    for (const LevelItem& item : level.items)
        if (item.type == LevelItem::Type::Gate && !item.partner.empty())
            gates[item.id]->get<Door>()->otherDoor = gates[item.partner];
}

} // namespace

engine::Prefab levelTemplate(const LevelData& level) {
    // The level is captured by value, so the prefab can outlive the caller's data and build
    // further copies.
    return [level](Object& root) {
        engine::Scene& scene = root.scene();
        // A name that matches no theme falls back to the default look, so the level can still be
        // built.
        const LevelTheme* found = findTheme(level.theme);
        const LevelTheme& theme = found ? *found : defaultTheme();
        root.add<LevelSky>().environment = themeEnvironment(theme);
        Object& track = buildTrack(root, level, theme);

        Object& follower = scene.create("Follower", &root);
        auto& spline = follower.add<engine::SplineFollower>();
        spline.path = track.get<engine::SplinePath>();
        // Building the level does not set the ball moving; a speed has to be given later.
        spline.speed = 0;
        buildBall(follower, level);

        Object& fallPos = scene.create("foodFallPos", &root);
        // Created before the girl, because buildGirl takes it by reference.
        auto& message = root.add<LevelMessage>();
        message.foodFallPos = &fallPos;
        const engine::Spline& curve = track.get<engine::SplinePath>()->spline();
        buildItems(root, curve, level);
        buildTrackFence(root, curve, level.trackWidth);
        buildLevelDecor(root, curve, level.trackWidth, theme);
        // The throw ends at a world x, so she stands on the centre line.
        buildGirl(root, {0, 0, curve.position(curve.length()).z + kGirlBeyondEnd}, message);
    };
}
