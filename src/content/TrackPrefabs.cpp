/*
 * Turns level items into prefabs for gates, pools, bars and thorns. Each template copies its item
 * into a closure; run on a root object, the closure first looks the kind up in its table, and a
 * miss is logged and leaves the root bare. On a hit it adds the mesh, a box volume and the
 * gameplay component, and hands that component its values and pointers to the child objects it
 * needs. The mesh builders share one cache keyed by shape and size, while materials are made per
 * object, so two gates can share geometry and differ in colour.
 */
#include "content/TrackPrefabs.h"

#include "content/Art.h"
#include "content/Palette.h"
#include "content/PoolMark.h"
#include "core/KindTable.h"
#include "core/NameCode.h"
#include "platform/core/Log.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "track/CreamPool.h"
#include "track/Door.h"
#include "track/Obstacle.h"
#include "track/Thorn.h"

#include <fmt/format.h>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <unordered_map>

using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using engine::rgb;
using engine::Vec3;
namespace meshes = engine::meshes;

namespace {

// Track pieces of one kind and size share their mesh: it is built once for every level that has
// them, and copies of one mesh draw in one batch.
engine::MeshPtr sharedMesh(const std::string& key, const std::function<engine::Mesh()>& build) {
    // Lives for the whole run. The key must spell out every value the builder uses: on a hit
    // `build` is not called, so two shapes under one key would both get the first mesh.
    static std::unordered_map<std::string, engine::MeshPtr> made;
    // A first request inserts an empty pointer here, so null means "not built yet".
    engine::MeshPtr& mesh = made[key];
    if (!mesh) mesh = shared(build());
    return mesh;
}

// The loader refuses a kind no table has; a caller that did not ask it gets an empty spot and
// this line.
void unknownKind(const char* element, const std::string& name) {
    engine::Log::error(fmt::format("{} \"{}\": no kind of that name; left out", element, name));
}

// Two posts and a beam; a lowering gate gets a notch (a V) in its beam.
engine::MeshPtr archMesh(float width, bool notched) {
    return sharedMesh(fmt::format("arch {} {}", width, notched), [&] {
        // Posts are 2.2 high and centred at 1.1, so they stand on y = 0.
        auto post = meshes::roundedBox({0.25f, 2.2f, 0.25f}, 0.08f);
        auto beam = meshes::roundedBox({width, 0.3f, 0.25f}, 0.1f);
        // The ball's lowest point, 2.55 - 0.22 = 2.33, sinks just under the beam's top at 2.2 +
        // 0.15 = 2.35, so no gap shows. The cone is turned half round to point down.
        auto mark = notched ? meshes::cone(0.25f, 0.4f, 4) : meshes::icosphere(0.22f, 2);
        glm::mat4 markAt = glm::translate(glm::mat4(1), {0, 2.55f, 0});
        if (notched) markAt = glm::rotate(markAt, glm::radians(180.0f), {0, 0, 1});
        return meshes::merge({
            {&post, glm::translate(glm::mat4(1), {-width / 2, 1.1f, 0}), 0},
            {&post, glm::translate(glm::mat4(1), {width / 2, 1.1f, 0}), 0},
            {&beam, glm::translate(glm::mat4(1), {0, 2.2f, 0}), 0},
            {&mark, markAt, 0},
        });
    });
}

engine::MeshPtr panelMesh(float width) {
    // Height and thickness are fixed, so the width alone makes the key.
    return sharedMesh(fmt::format("panel {}", width), [&] {
        return meshes::box({width, 2.0f, 0.04f});
    });
}

engine::MeshPtr poolMesh(float width, float length) {
    return sharedMesh(fmt::format("pool {} {}", width, length), [&] {
        // The basin reaches 0.15 past the cream on each side. Its top is at 0.05 + 0.1 = 0.15 and
        // the cream's at 0.12 + 0.06 = 0.18, so the cream stands 0.03 above the rim and stays
        // visible.
        auto basin = meshes::roundedBox({width + 0.3f, 0.2f, length + 0.3f}, 0.1f);
        auto cream = meshes::roundedBox({width, 0.12f, length}, 0.06f);
        // The last number of a part is its material slot: basin 0, cream 1. The material list in
        // poolTemplate must keep this order.
        return meshes::merge({
            {&basin, glm::translate(glm::mat4(1), {0, 0.05f, 0}), 0},
            {&cream, glm::translate(glm::mat4(1), {0, 0.12f, 0}), 1},
        });
    });
}

engine::MeshPtr obstacleMesh(float length) {
    return sharedMesh(fmt::format("obstacle {}", length), [&] {
        auto bar = meshes::capsule(0.3f, length, 16, 6);
        auto base = meshes::cylinder(0.35f, 0.3f, 16);
        // The quarter turn about z lays the upright capsule across the road. At height 0.6 its
        // underside is at 0.3, just on top of the base.
        glm::mat4 lying =
            glm::rotate(glm::translate(glm::mat4(1), {0, 0.6f, 0}), glm::radians(90.0f), {0, 0, 1});
        return meshes::merge(
            {{&bar, lying, 0}, {&base, glm::translate(glm::mat4(1), {0, 0.15f, 0}), 1}});
    });
}

engine::MeshPtr bigThornMesh() {
    return sharedMesh("big thorn", [] {
        auto ball = meshes::icosphere(0.45f, 2);
        auto tip = meshes::cone(0.14f, 0.5f, 6);
        // Parts keep the addresses of `ball` and `tip`, so both must live until the merge below.
        std::vector<meshes::MeshPart> parts{{&ball, glm::translate(glm::mat4(1), {0, 0.5f, 0}), 0}};
        for (int i = 0; i < 8; ++i) {
            // The matrix acts on the tip in reverse order: out 0.5 along its own axis, tilted 70
            // degrees from upright, turned to its place in the ring, then lifted to the ball's
            // centre. For i = 2 (90 degrees) the tip lands near (0.47, 0.67, 0).
            glm::mat4 m = glm::translate(glm::mat4(1), {0, 0.5f, 0});
            m = glm::rotate(m, glm::radians(45.0f * static_cast<float>(i)), {0, 1, 0});
            m = glm::rotate(m, glm::radians(70.0f), {1, 0, 0});
            m = glm::translate(m, {0, 0.5f, 0});
            parts.push_back({&tip, m, 1});
        }
        return meshes::merge(parts);
    });
}

} // namespace

engine::Prefab gateTemplate(const LevelItem& item, float trackWidth) {
    // The item is captured by value, so the prefab does not depend on the caller's item staying
    // alive.
    return [item, trackWidth](Object& root) {
        engine::Scene& scene = root.scene();
        const Door::Kind* kind = Door::FindKind(item.kind);
        if (!kind) {
            unknownKind("gate", item.kind);
            return;
        }
        bool up = kind->raises;
        // Stays below half the track and stops growing at 2.8: a track of 5 gives 2.3, one of 8
        // gives 2.8 instead of 3.8.
        float width = std::min(trackWidth / 2 - 0.2f, 2.8f);
        glm::vec4 colour = up ? rgb(0x4cd68a, 0.45f) : rgb(0xff5a6e, 0.45f);

        Material glass = Material::unlitColour(colour);
        glass.transparent = true;
        root.add<MeshRenderer>(panelMesh(width), glass);
        // Deeper than the 0.04 glass, so contact begins 0.18 before the visible face.
        root.add<engine::BoxVolume>(Vec3(width, 2.0f, 0.4f), true, Vec3(0, 1.0f, 0));
        Object& arch = scene.create("Arch", &root);
        arch.add<MeshRenderer>(archMesh(width, !up),
                               Material::litColour(up ? rgb(0x2fb36b) : rgb(0xe8344e)));
        root.transform().setLocalPosition({0, 0, 0});

        Object& number = scene.create("Number", &root);
        // The glass face is at z = -0.02, so both labels float 0.08 in front of it and do not
        // fight it for depth.
        number.transform().setLocalPosition({0, 1.25f, -0.1f});
        // Dark letters with a white halo read on the glass, the road and the sky behind it.
        auto& numberLabel = number.add<engine::TextLabel>("", 0.95f, palette::textDark);
        numberLabel.outline = rgb(0xffffff, 0.9f);
        Object& second = scene.create("Label", &root);
        second.transform().setLocalPosition({0, 0.55f, -0.1f});
        auto& secondLabel = second.add<engine::TextLabel>(item.label, 0.5f, palette::textDark);
        secondLabel.outline = rgb(0xffffff, 0.9f);

        engine::ParticleSettings sparkle;
        sparkle.loop = true;
        sparkle.playOnCreate = true;
        // At 6 a second living 1.2 seconds, about 7 sparkles are in the air at once; the positive
        // gravity lifts them.
        sparkle.ratePerSecond = 6;
        sparkle.lifetimeSeconds = 1.2f;
        sparkle.startSpeed = 0.6f;
        sparkle.gravity = Vec3(0, 0.4f, 0);
        sparkle.emitRadius = width / 2;
        sparkle.startColour = up ? rgb(0xb8ffd6) : rgb(0xffc2cb);
        Object& effect = scene.create("Effect", &root);
        effect.transform().setLocalPosition({0, 0.3f, 0});
        auto& particles = effect.add<engine::ParticleSystem>(sparkle);

        auto& door = root.add<Door>();
        door.doorType = kind->type;
        // An attraction gate takes its value unrounded; the others count in whole numbers, and the
        // cast drops the fraction (12.7 becomes 12). Just one of the two fields is set, the other
        // keeps its default.
        if (kind->attraction)
            door.radiusNum = item.value;
        else
            door.changeNum = static_cast<int>(item.value);
        door.pasteNumText = &numberLabel;
        door.pasteText = &secondLabel;
        door.doorEffect = &particles;
    };
}

engine::Prefab poolTemplate(const LevelItem& item) {
    return [item](Object& root) {
        const CreamKind* kind = findCreamKind(item.kind);
        if (!kind) {
            unknownKind("pool", item.kind);
            return;
        }
        glm::vec4 colour = rgb(kind->colour);
        // The cream lets the dipped ball show through, and the dip keeps its top above it.
        Material cream = Material::litColour(glm::vec4(glm::vec3(colour), 0.7f));
        cream.transparent = true;
        root.add<MeshRenderer>(poolMesh(item.width, item.length),
                               std::vector<Material>{Material::litColour(rgb(0xfff4e6)), cream});
        // Reaches 1.5 up from the road, far above the cream's top, so a ball is caught while over
        // the pool and not only when touching the surface. The basin's rim lies outside it.
        root.add<engine::BoxVolume>(Vec3(item.width, 1.5f, item.length), true, Vec3(0, 0.75f, 0));
        auto& pool = root.add<CreamPool>();
        pool.creamType = kind->type;
        // Made from the plain kind colour, without the 0.7 alpha of the cream in the pool.
        pool.surfaceMat = Material::litColour(colour);
        pool.dipDepth = 0.35f;
        pool.markView = &buildPoolMark(root, kind->type, colour);
    };
}

engine::Prefab obstacleTemplate(const LevelItem& item, float trackWidth) {
    return [item, trackWidth](Object& root) {
        const DirectionName* direction = findByName(kDirectionNames, item.kind);
        if (!direction) {
            unknownKind("obstacle", item.kind);
            return;
        }
        float length = trackWidth * 0.45f;
        root.add<MeshRenderer>(obstacleMesh(length),
                               std::vector<Material>{Material::litColour(rgb(0xffb347)),
                                                     Material::litColour(rgb(0x8d6e63))});
        // Spans heights 0.2 to 1.0, which takes in the bar's 0.3 to 0.9.
        root.add<engine::BoxVolume>(Vec3(length, 0.8f, 0.6f), true, Vec3(0, 0.6f, 0));
        auto& obstacle = root.add<Obstacle>();
        obstacle.direction = direction->type;
        obstacle.subNum = item.subNum;
    };
}

engine::Prefab thornTemplate(const LevelItem& item) {
    return [item](Object& root) {
        const ThornName* kind = findByName(kThornNames, item.kind);
        if (!kind) {
            unknownKind("thorn", item.kind);
            return;
        }
        engine::Scene& scene = root.scene();
        // Added before the kinds part ways, since both use the same hit and shake values.
        auto& thorn = root.add<Thorn>();
        thorn.thornType = kind->type;
        thorn.subNum = item.subNum;
        thorn.time = item.time;
        thorn.strength = item.strength;
        thorn.viborate = item.vibrato;
        thorn.radom = item.randomness;
        Material steel = Material::litColour(rgb(0x9aa5b1));
        if (kind->type == ThornType::LittleThorn) {
            engine::MeshPtr spike =
                sharedMesh("spike", [] { return meshes::cone(0.18f, 0.6f, 8); });
            float spacing = 0.55f;
            // Centres the row on the root: 4 spikes stand at -0.825, -0.275, 0.275 and 0.825, a
            // single one at 0.
            float first = -spacing * static_cast<float>(item.spikes - 1) / 2;
            for (int i = 0; i < item.spikes; ++i) {
                // Spikes are separate objects, not one merged mesh, so the thorn can hold each one
                // in its list.
                Object& s = scene.create("Spike", &root);
                s.transform().setLocalPosition({first + spacing * static_cast<float>(i), 0.3f, 0});
                s.add<MeshRenderer>(spike, steel);
                thorn.thorns.emplace_back(&s);
            }
            // Half a spacing wider than the outer spikes' centres on either side: 4 spikes give
            // 2.2.
            root.add<engine::BoxVolume>(Vec3(spacing * static_cast<float>(item.spikes), 0.7f, 0.6f),
                                        true, Vec3(0, 0.35f, 0));
            // Ends here so that a spike row does not also get the big ball and a second volume.
            return;
        }
        // Slate, far from the sick cream's violet: the two must never be mistaken.
        root.add<MeshRenderer>(bigThornMesh(),
                               std::vector<Material>{Material::litColour(rgb(0x37474f)), steel});
        root.add<engine::BoxVolume>(Vec3(1.2f, 1.0f, 1.2f), true, Vec3(0, 0.5f, 0));
    };
}
