#include "platform/app/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

struct TriggerLog {
    std::vector<std::string> lines;
    int step = 0;
};

// Writes "step name+other" on enter and "step name-other" on exit.
class TriggerRecorder : public Behaviour {
public:
    explicit TriggerRecorder(TriggerLog& log) : log_(&log) {}

protected:
    void onTriggerEnter(Volume& other) override { note('+', other); }
    void onTriggerExit(Volume& other) override { note('-', other); }

private:
    void note(char sign, Volume& other) {
        log_->lines.push_back(
            fmt::format("{} {}{}{}", log_->step, object().name(), sign, other.object().name()));
    }
    TriggerLog* log_;
};

class Physics : public ::testing::Test {
protected:
    Object& place(const std::string& name, Vec3 position, Object* parent = nullptr) {
        Object& o = scene.create(name, parent);
        o.transform().setPosition(position);
        o.add<TriggerRecorder>(log);
        return o;
    }
    Object& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), bool trigger = true) {
        Object& o = place(name, position);
        o.add<BoxVolume>(size, trigger);
        return o;
    }
    Object& ball(const std::string& name, Vec3 position, float radius = 0.5f, bool trigger = true) {
        Object& o = place(name, position);
        o.add<SphereVolume>(radius, trigger);
        return o;
    }
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.step(0.02f);
            ++log.step;
        }
    }
    using Lines = std::vector<std::string>;

    World world;
    Scene& scene = world.scene();
    PhysicsWorld& physics = world.physics();
    TriggerLog log;
};

// A ball of radius 0.5 travels along z from 0.05 in steps of 0.1 past a unit box at z = 5
// (or the box travels past the ball); the overlap starts and ends where the shapes first and
// last interpenetrate.
TEST_F(Physics, TriggerEnterAndExitFollowMovingScaledRotatedObjects) {
    struct Case {
        const char* name;
        std::function<void(Object& ball, Object& box)> setUp;
        bool moveBox;
        int enterStep, exitStep;
    };
    Object* parent = nullptr;
    const Case cases[] = {
        {"ball moves", [](Object&, Object&) {}, false, 40, 60},
        {"box moves", [](Object&, Object&) {}, true, 40, 60},
        {"box scaled 3 along z",
         [](Object&, Object& b) {
             b.transform().setLocalScale({1, 1, 3});
         },
         false, 30, 70},
        {"ball scaled 3 on one axis uses its largest",
         [](Object& s, Object&) {
             s.transform().setLocalScale({1, 3, 1});
         },
         false, 30, 70},
        {"box turned 45 degrees meets a corner",
         [](Object&, Object& b) {
             b.transform().setEulerAngles({0, 45, 0});
         },
         false, 38, 62},
        {"ball moved by its parent",
         [&](Object& s, Object&) {
             parent = &scene.create("parent");
             parent->transform().setPosition({0, 0, -1});
             s.setParent(parent, false);
             s.transform().setLocalPosition({0, 0, 1});
         },
         false, 40, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = {};
        parent = nullptr;
        Object& b = box("box", {0, 0, 5});
        Object& s = ball("ball", {0, 0, 0.05f});
        c.setUp(s, b);
        for (int k = 0; k < 80; ++k) {
            float z = 0.05f + 0.1f * k;
            if (c.moveBox)
                b.transform().setPosition({0, 0, 5 - (z - 0.05f)});
            else if (parent)
                parent->transform().setPosition({0, 0, z - 1});
            else
                s.transform().setPosition({0, 0, z});
            step();
        }
        int enter = c.enterStep, exit = c.exitStep;
        // Both objects hear of it, the older volume's object first.
        EXPECT_EQ(log.lines,
                  (Lines{fmt::format("{} box+ball", enter), fmt::format("{} ball+box", enter),
                         fmt::format("{} box-ball", exit), fmt::format("{} ball-box", exit)}));
        scene.destroyImmediate(b);
        scene.destroyImmediate(parent ? *parent : s);
    }
}

// A ball growing by 0.05 per step meets a 0.2 box whose near face is at x = 0.9125: the overlap
// starts when the radius 0.5 * scale passes it (scale 1.85, step 17) and ends when the ball
// shrinks back to 1.80. The box may sit under the ball, scaled the other way to keep its world
// size.
TEST_F(Physics, ResizedVolumesKeepExactOverlaps) {
    for (bool underBall : {false, true}) {
        SCOPED_TRACE(underBall ? "item under the ball" : "item on its own");
        log = {};
        Object& s = ball("ball", {0, 0, 0});
        Object& item = underBall ? place("item", {0, 0, 0}, &s) : place("item", {1.0125f, 0, 0});
        item.add<BoxVolume>(Vec3(0.2f), true);
        auto scaleTo = [&](float scale) {
            s.transform().setLocalScale(Vec3(scale));
            if (underBall) {
                item.transform().setLocalScale(Vec3(1 / scale));
                item.transform().setLocalPosition({1.0125f / scale, 0, 0});
            }
        };
        for (int k = 0; k <= 30; ++k) {
            scaleTo(1 + 0.05f * k);
            step();
        }
        for (int k = 29; k >= 0; --k) {
            scaleTo(1 + 0.05f * k);
            step();
        }
        // Down again, scale 1.80 (k = 16) comes at step 31 + 13.
        EXPECT_EQ(log.lines,
                  (Lines{"17 ball+item", "17 item+ball", "44 ball-item", "44 item-ball"}));
        scene.destroyImmediate(s);
        if (!underBall) scene.destroyImmediate(item);
    }
}

// A box turned a quarter under a parent stretched along x takes its new world size: its long
// side stays along x, where the probe at x = 1.5 keeps meeting it. Stretched itself under an
// evenly scaled parent (as food under the rolling ball), its long side turns to z with it.
TEST_F(Physics, VolumesTurnedUnderScaledParentsTakeTheirWorldSize) {
    struct Case {
        const char* name;
        Vec3 parentScale, itemScale;
        Lines lines;
    };
    const Case cases[] = {
        {"uneven parent", {4, 1, 1}, {1, 1, 1}, {"0 item+x", "0 x+item"}},
        {"even parent",
         {2, 2, 2},
         {2, 0.5f, 0.5f},
         {"0 item+x", "0 x+item", "1 item-x", "1 x-item", "1 item+z", "1 z+item"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log = {};
        Object& parent = scene.create("parent");
        parent.transform().setLocalScale(c.parentScale);
        Object& item = place("item", {0, 0, 0}, &parent);
        item.transform().setLocalScale(c.itemScale);
        item.add<BoxVolume>(Vec3(1), true);
        Object& alongX = ball("x", {1.5f, 0, 0}, 0.1f);
        Object& alongZ = ball("z", {0, 0, 1.5f}, 0.1f);
        step();
        item.transform().setLocalEulerAngles({0, 90, 0});
        step(2);
        EXPECT_EQ(log.lines, c.lines);
        scene.destroyImmediate(parent);
        scene.destroyImmediate(alongX);
        scene.destroyImmediate(alongZ);
    }
}

// Each pair of shapes, turned so that faces, edges or corners meet, is placed just nearer and
// just farther than the distance at which their surfaces touch.
TEST_F(Physics, TriggerOverlapsAreExactForEveryPairOfShapes) {
    const Vec3 down = glm::normalize(Vec3(-1, -1, -1)), axis = glm::cross(down, Vec3(0, -1, 0));
    const Quat cornerDown = glm::angleAxis(std::acos(-down.y), glm::normalize(axis));
    const Quat noTurn(1, 0, 0, 0);
    struct Case {
        const char* name;
        bool boxA, boxB;
        Vec3 sizeA, sizeB; // box edges, or the radius in x
        Quat turnA, turnB;
        Vec3 direction; // from a to b
        float touching; // centre distance at which the surfaces meet
    };
    const Case cases[] = {
        {"spheres", false, false, Vec3(0.5f), Vec3(0.25f), noTurn, noTurn, {1, 0, 0}, 0.75f},
        {"sphere on a face", true, false, Vec3(1), Vec3(0.5f), noTurn, noTurn, {1, 0, 0}, 1.0f},
        {"sphere on a corner", true, false, Vec3(1), Vec3(0.5f), noTurn, noTurn,
         glm::normalize(Vec3(1, 1, 1)), std::sqrt(3.0f) / 2 + 0.5f},
        {"face on face", true, true, Vec3(1), {0.5f, 2, 2}, noTurn, noTurn, {1, 0, 0}, 0.75f},
        {"edge across edge",
         true,
         true,
         Vec3(1),
         Vec3(1),
         eulerToQuat({0, 0, 45}),
         eulerToQuat({45, 0, 0}),
         {0, 1, 0},
         std::sqrt(2.0f)},
        {"corner on a face",
         true,
         true,
         Vec3(1),
         Vec3(1),
         noTurn,
         cornerDown,
         {0, 1, 0},
         0.5f + std::sqrt(3.0f) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& a = place("a", {0, 0, 0});
        Object& b = place("b", {0, 0, 0});
        for (auto [o, isBox, size, turn] :
             {std::tuple(&a, c.boxA, c.sizeA, c.turnA), std::tuple(&b, c.boxB, c.sizeB, c.turnB)}) {
            if (isBox)
                o->add<BoxVolume>(size, true);
            else
                o->add<SphereVolume>(size.x, true);
            o->transform().setRotation(turn);
        }
        for (float gap : {1e-3f, -1e-3f, 1e-3f}) {
            b.transform().setPosition(c.direction * (c.touching + gap));
            step();
            EXPECT_EQ(physics.overlapCount(), gap < 0 ? 1u : 0u) << "gap " << gap;
        }
        scene.destroyImmediate(a);
        scene.destroyImmediate(b);
    }
}

// A ball carrying a small box on its top runs a script past a unit gate: steadily, turning
// back, jumping far and back. Ball and gate overlap while their centres are nearer than 1, the
// box and the gate while nearer than 0.6; the box stays in the ball throughout, then leaves.
// The gate may move instead.
TEST_F(Physics, OverlapsFollowVolumesThatTurnBackJumpOrMoveTogether) {
    std::vector<float> script; // the ball's z relative to the gate
    for (int k = 0; k < 45; ++k)
        script.push_back(-4.95f + 0.1f * k);
    for (int k = 0; k < 20; ++k)
        script.push_back(-0.55f - 0.1f * k);
    for (float z : {-0.7f, -0.3f, 200.0f, 0.3f, 0.8f, -30.0f, 0.45f, 1.5f, 0.1f})
        script.push_back(z);
    for (bool moveGate : {false, true}) {
        SCOPED_TRACE(moveGate ? "gate moves" : "ball moves");
        log = {};
        Object& gate = box("gate", {0, 0, moveGate ? -script[0] : 0});
        Object& s = ball("ball", {0, 0, moveGate ? 0 : script[0]});
        Object& item = place("item", {0, 0, 0}, &s);
        item.transform().setLocalPosition({0, 0.55f, 0});
        item.add<BoxVolume>(Vec3(0.2f), true);
        for (float z : script) {
            if (moveGate)
                gate.transform().setPosition({0, 0, -z});
            else
                s.transform().setPosition({0, 0, z});
            step();
            size_t expected = 1 + (std::abs(z) < 1) + (std::abs(z) < 0.6f);
            ASSERT_EQ(physics.overlapCount(), expected) << "z " << z << " at step " << log.step;
        }
        item.transform().setLocalPosition({0, 2, 0});
        step();
        Lines ballAndItem;
        std::copy_if(log.lines.begin(), log.lines.end(), std::back_inserter(ballAndItem),
                     [](const std::string& line) {
                         return line.find("ball") != line.npos && line.find("item") != line.npos;
                     });
        int last = log.step - 1;
        EXPECT_EQ(ballAndItem,
                  (Lines{"0 ball+item", "0 item+ball", fmt::format("{} ball-item", last),
                         fmt::format("{} item-ball", last)}));
        scene.destroyImmediate(gate);
        scene.destroyImmediate(s);
    }
}

// The three ways a volume is switched off and on: itself, its object, its object's parent.
struct Toggle {
    const char* name;
    std::function<void(Object& ball, bool on)> toggle;
};
const Toggle toggles[] = {
    {"volume disabled", [](Object& o, bool on) { o.get<Volume>()->setEnabled(on); }},
    {"object deactivated", [](Object& o, bool on) { o.setActive(on); }},
    {"parent deactivated", [](Object& o, bool on) { o.parent()->setActive(on); }},
};

TEST_F(Physics, DisablingOrDeactivatingEndsAnOverlapWithoutExit) {
    for (const Toggle& c : toggles) {
        SCOPED_TRACE(c.name);
        log = {};
        Object& holder = scene.create("holder");
        Object& b = box("box", {0, 0, 0});
        Object& s = ball("ball", {0, 0, 0.5f});
        s.setParent(&holder);
        step();
        c.toggle(s, false);
        step(2);
        EXPECT_EQ(physics.overlapCount(), 0u);
        c.toggle(s, true);
        step();
        EXPECT_EQ(log.lines, (Lines{"0 box+ball", "0 ball+box", "3 box+ball", "3 ball+box"}));
        scene.destroyImmediate(b);
        scene.destroyImmediate(holder);
    }
}

// Switched off and on again between two steps (compaction does so to hundreds of items in one
// frame) a volume is gone for rays and counts while off, comes back where its object is now and
// on its layer as it is now, and its overlap ends without an exit and starts again.
TEST_F(Physics, VolumesSwitchedOffAndOnBetweenStepsLeaveAndComeBack) {
    auto nearest = [&](uint32_t mask = allLayers) {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::unlimited, mask);
        return hit ? fmt::format("{} {:.2f}", hit->object->name(), hit->distance) : "none";
    };
    for (const Toggle& c : toggles) {
        SCOPED_TRACE(c.name);
        log = {};
        Object& holder = scene.create("holder");
        Object& b = box("box", {0, 0, 3.5f});
        Object& s = ball("ball", {0, 0, 3});
        s.setParent(&holder);
        step();
        size_t volumes = physics.volumeCount();
        EXPECT_EQ(nearest(), "ball 2.50");

        c.toggle(s, false);
        EXPECT_EQ(nearest(), "box 3.00");
        EXPECT_EQ(physics.volumeCount(), volumes - 1);
        c.toggle(s, true);
        EXPECT_EQ(nearest(), "ball 2.50");
        EXPECT_EQ(physics.volumeCount(), volumes);
        step();
        EXPECT_EQ(log.lines, (Lines{"0 box+ball", "0 ball+box", "1 box+ball", "1 ball+box"}));

        c.toggle(s, false);
        s.transform().setPosition({0, 0, 1.5f});
        s.setLayer(9);
        c.toggle(s, true);
        EXPECT_EQ(nearest(), "ball 1.00");
        EXPECT_EQ(nearest(~layerBit(9)), "box 3.00");
        step();
        EXPECT_EQ(physics.overlapCount(), 0u); // moved away: no overlap, and no exit either
        EXPECT_EQ(log.lines.size(), 4u);
        scene.destroyImmediate(b);
        scene.destroyImmediate(holder);
    }
}

// Steps that find the same pairs as the last one change nothing; every change among them still
// tells: a pair left, a volume gone, one switched off and on, one joining, one grown.
TEST_F(Physics, ACrowdOfTriggersTellsEveryChangeAndNothingElse) {
    auto count = [&](char sign) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const std::string& l) { return l.find(sign) != l.npos; });
    };
    std::vector<Object*> crowd;
    for (int i = 0; i < 5; ++i)
        crowd.push_back(&box(fmt::format("p{}", i), {0.1f * static_cast<float>(i), 0, 0}));
    step(4);
    EXPECT_EQ(count('+'), 20); // ten pairs, both sides
    EXPECT_EQ(physics.overlapCount(), 10u);

    crowd[4]->transform().setPosition({10, 0, 0});
    step(3);
    EXPECT_EQ(count('-'), 8);
    EXPECT_EQ(physics.overlapCount(), 6u);

    scene.destroyImmediate(*crowd[3]); // gone: no exits
    step(2);
    EXPECT_EQ(count('-'), 8);
    EXPECT_EQ(physics.overlapCount(), 3u);

    crowd[2]->setActive(false); // off and on between steps: its pairs start again
    crowd[2]->setActive(true);
    step(2);
    EXPECT_EQ(count('+'), 24);
    EXPECT_EQ(count('-'), 8);

    crowd[4]->transform().setPosition({0, 0, 0});
    step(2);
    EXPECT_EQ(count('+'), 30);
    EXPECT_EQ(physics.overlapCount(), 6u);

    Object& far = box("far", {3, 0, 0});
    step(3);
    far.transform().setLocalScale(Vec3(6)); // grown over the crowd where it stands
    step(2);
    EXPECT_EQ(count('+'), 38);
    EXPECT_EQ(physics.overlapCount(), 10u);
}

TEST_F(Physics, LayerMatrixDecidesWhichVolumesMeet) {
    Object& b = box("box", {0, 0, 0});
    Object& s = ball("ball", {0, 0, 0.5f});
    Object& solidA = box("solidA", {5, 0, 0}, Vec3(1), false);
    box("solidB", {5, 0, 0.5f}, Vec3(1), false);
    b.setLayer(8);
    s.setLayer(9);
    solidA.setLayer(8);
    physics.setLayersCollide(8, 9, false);
    EXPECT_FALSE(physics.layersCollide(9, 8));
    EXPECT_EQ(physics.collisionMask(9), allLayers & ~layerBit(8));
    step(2);
    physics.setLayersCollide(9, 8, true);
    step();
    s.setLayer(10); // still meets 8
    step();
    physics.setLayersCollide(8, 10, false);
    step();
    // Solid against solid is no trigger overlap.
    EXPECT_EQ(log.lines, (Lines{"2 box+ball", "2 ball+box", "4 box-ball", "4 ball-box"}));
}

// Layers that never meet each other (like the food stuck round a ball) keep their boxes apart
// from the rest in the broadphase. A heap of them rides past a row of items; one item joins the
// heap's layer and leaves it again, and at last the matrix lets the heap's layers meet. Each
// step's overlaps are counted against every pair of boxes tested by hand.
TEST_F(Physics, LayersThatNeverMeetStillMeetEveryoneElse) {
    for (int a : {8, 9})
        for (int b : {8, 9})
            physics.setLayersCollide(a, b, false);
    struct Item {
        Object* object;
        float size;
    };
    std::vector<Item> items;
    Object& heap = scene.create("heap");
    for (int i = 0; i < 3; ++i) { // side by side, each overlapping the next
        Object& o = place(fmt::format("stuck{}", i), {}, &heap);
        o.transform().setLocalPosition({0.4f * (i - 1), 0, 0});
        o.setLayer(i == 1 ? 9 : 8);
        o.add<BoxVolume>(Vec3(0.6f), true);
        items.push_back({&o, 0.6f});
    }
    for (int k = 0; k < 5; ++k) {
        Object& o = box(fmt::format("row{}", k), {0, 0, 2.05f + 1.5f * k}, Vec3(0.5f));
        o.setLayer(6);
        items.push_back({&o, 0.5f});
    }
    Object& turncoat = box("turncoat", {0.3f, 0, 6.8f}, Vec3(0.5f));
    turncoat.setLayer(6);
    items.push_back({&turncoat, 0.5f});
    auto overlapsByHand = [&] {
        size_t count = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i], &b = items[j];
                Vec3 d =
                    glm::abs(a.object->transform().position() - b.object->transform().position());
                float reach = (a.size + b.size) / 2;
                count += physics.layersCollide(a.object->layer(), b.object->layer()) &&
                         d.x < reach && d.y < reach && d.z < reach;
            }
        }
        return count;
    };
    size_t most = 0;
    for (int k = 0; k < 120; ++k) {
        if (k == 40) turncoat.setLayer(8);
        if (k == 70) turncoat.setLayer(6);
        if (k == 90) physics.setLayersCollide(8, 9, true);
        heap.transform().setPosition({0, 0, 0.03f + 0.1f * k});
        step();
        ASSERT_EQ(physics.overlapCount(), overlapsByHand()) << "step " << k;
        most = std::max(most, physics.overlapCount());
    }
    EXPECT_GE(most, 5u); // the heap met the row, and itself at the end
    auto hit = physics.raycast({0, 5, 0.03f + 0.1f * 119}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, items[1].object);
}

TEST_F(Physics, RaysFindTheNearestVolumeTheyMayHit) {
    box("near", {0, 0, 3}).setLayer(4); // a trigger
    box("far", {0, 0, 6}, Vec3(1), false).setLayer(5);
    ball("side", {3, 0, 0}).setLayer(5);
    box("distant", {0, 0, 1000}, Vec3(1), false);
    box("older", {-3, 0, 0});
    box("newer", {-3, 0, 0}); // the very same faces
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* hit; // nullptr: nothing
        float distance;
    };
    const float unlimited = PhysicsWorld::unlimited;
    const Case cases[] = {
        {"nearest first", {0, 0, 0}, {0, 0, 2}, unlimited, allLayers, true, "near", 2.5f},
        {"layer masked out", {0, 0, 0}, {0, 0, 1}, unlimited, ~layerBit(4), true, "far", 5.5f},
        {"triggers not counted", {0, 0, 0}, {0, 0, 1}, unlimited, allLayers, false, "far", 5.5f},
        {"origin inside a box", {0, 0, 3}, {0, 0, 1}, unlimited, allLayers, true, "far", 2.5f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 2.0f, allLayers, true, nullptr, 0},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 2.51f, allLayers, true, "near", 2.5f},
        {"sphere", {0, 0, 0}, {1, 0, 0}, 5.0f, allLayers, true, "side", 2.5f},
        {"a tie goes to the older", {0, 0, 0}, {-1, 0, 0}, 5.0f, allLayers, true, "older", 2.5f},
        {"unlimited reaches far",
         {0, 0, 7},
         {0, 0, 1},
         unlimited,
         allLayers,
         true,
         "distant",
         992.5f},
        {"nothing there", {0, 0, 0}, {0, 1, 0}, unlimited, allLayers, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_EQ(&hit->volume->object(), hit->object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        Vec3 expected = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expected), 0.0f, 1e-3f);
    }
}

// Turned, scaled and offset volumes are met where their surfaces are, with outward normals.
TEST_F(Physics, RaysMeetTurnedScaledAndOffsetVolumesOnTheirSurfaces) {
    Object& turned = box("turned", {0, 0, 5}, Vec3(2));
    turned.transform().setEulerAngles({0, 45, 0}); // a corner points at the ray
    Object& scaled = ball("scaled", {5, 0, 0});
    scaled.transform().setLocalScale(Vec3(3)); // radius 1.5
    Object& offset = place("offset", {0, 5, 0});
    offset.add<BoxVolume>(Vec3(1), true, Vec3(0, 1, 0)); // centre at y = 6
    struct Case {
        Vec3 direction;
        const char* hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{0, 0, 1}, "turned", 5 - std::sqrt(2.0f), glm::normalize(Vec3(-1, 0, -1))},
        {{1, 0, 0}, "scaled", 3.5f, {-1, 0, 0}},
        {{0, 1, 0}, "offset", 5.5f, {0, -1, 0}},
    };
    physics.syncTransforms(); // moved since they joined
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        auto hit = physics.raycast({0, 0, 0}, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        if (std::string(c.hit) != "turned") {
            EXPECT_NEAR(glm::length(hit->normal - c.normal), 0, 1e-4f);
        } else { // the corner: either face's normal faces the ray
            EXPECT_LT(glm::dot(hit->normal, c.direction), 0);
        }
    }
}

// Track food and walls are laid out in order along the track; once at rest they form Bullet's tree
// of resting volumes, which is rebuilt when that order makes it a chain. Rays still meet each.
TEST_F(Physics, RaysMeetEveryVolumeOfALongRowAtRest) {
    for (int i = 0; i < 300; ++i)
        box(fmt::format("food{}", i), {0, 0, 2.0f * i}, Vec3(0.5f));
    step(5);
    for (int i : {0, 1, 150, 298, 299}) {
        SCOPED_TRACE(i);
        auto hit = physics.raycast({3, 0, 2.0f * i}, {-1, 0, 0}, 5.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), fmt::format("food{}", i));
        EXPECT_NEAR(hit->distance, 2.75f, 1e-4f);
    }
}

// A half-unit box held 3 units up by a body with gravity off; a 1-unit floor whose top is at
// y = 0.5. Once gravity is on it falls and comes to rest on the floor, centre at y = 0.75.
TEST_F(Physics, BodySwitchedToGravityLandsOnSolidVolume) {
    box("floor", {0, 0, 0}, {10, 1, 10}, false);
    for (Vec3 tilt : {Vec3(0), Vec3(0, 0, 30)}) {
        SCOPED_TRACE(tilt.z);
        Object& food = box("food", {0, 3, 0}, Vec3(0.5f), false);
        food.transform().setEulerAngles(tilt);
        Body& body = food.add<Body>(false);
        step(10);
        EXPECT_EQ(food.transform().position(), Vec3(0, 3, 0)); // follows its transform
        food.transform().setPosition({0, 2, 0});
        step();
        EXPECT_EQ(food.transform().position(), Vec3(0, 2, 0));
        body.setGravity(true);
        step(200);
        Vec3 rest = food.transform().position();
        EXPECT_NEAR(rest.y, 0.75f, 0.02f);
        step(10);
        EXPECT_NEAR(glm::length(food.transform().position() - rest), 0.0f, 1e-3f);
        // Resting on a face: one of its axes points straight up.
        Transform& t = food.transform();
        float upright =
            std::max({std::abs(t.up().y), std::abs(t.right().y), std::abs(t.forward().y)});
        EXPECT_NEAR(upright, 1.0f, 1e-3f);
        scene.destroyImmediate(food);
    }
}

// A solid half-unit box falls from y = 4 through a trigger gate spanning y 1.5 to 2.5 and lands
// on a solid floor; once the floor turns trigger the box falls through it too.
TEST_F(Physics, FallingBodiesMeetTriggersOnTheWay) {
    Object& floor = box("floor", {0, 0, 0}, {10, 1, 10}, false);
    box("gate", {0, 2, 0}, {2, 1, 2});
    Object& food = box("food", {0, 4, 0}, Vec3(0.5f), false);
    food.add<Body>();
    step(150);
    EXPECT_NEAR(food.transform().position().y, 0.75f, 0.02f);
    floor.get<Volume>()->setTrigger(true);
    step(40);
    EXPECT_LT(food.transform().position().y, -1.0f);
    Lines events;
    for (const std::string& line : log.lines)
        events.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(events, (Lines{"gate+food", "food+gate", "gate-food", "food-gate", "floor+food",
                             "food+floor", "floor-food", "food-floor"}));
}

// Switched off and on between steps, a falling body starts again from rest where it is; one left
// alone keeps its speed. One step of 0.02 s from rest falls 9.81 * 0.02^2.
TEST_F(Physics, FallingBodySwitchedOffAndOnStartsAgainFromRest) {
    Object& toggled = box("toggled", {0, 10, 0}, Vec3(0.5f), false);
    Object& falling = box("falling", {5, 10, 0}, Vec3(0.5f), false);
    toggled.add<Body>(true);
    falling.add<Body>(true);
    step(10);
    toggled.setActive(false);
    toggled.setActive(true);
    float toggledY = toggled.transform().position().y, fallingY = falling.transform().position().y;
    step();
    EXPECT_NEAR(toggled.transform().position().y - toggledY, -9.81f * 0.02f * 0.02f, 1e-5f);
    EXPECT_LT(falling.transform().position().y - fallingY, -0.04f);
}

// Volumes and bodies added to objects already in play join at once: rays see them before
// the next step, overlaps start on it, a body added with gravity falls.
TEST_F(Physics, VolumesAndBodiesAddedAtRunTimeJoinAtOnce) {
    Object& s = ball("ball", {0, 0, 0});
    box("floor", {0, -5, 0}, {10, 1, 10}, false);
    Object& item = place("item", {0, 0, 3});
    step(3);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 5.0f));
    item.add<BoxVolume>(Vec3(1), true);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &item);
    item.transform().setPosition({0, 0, 0.5f});
    step();
    EXPECT_EQ(log.lines, (Lines{"3 ball+item", "3 item+ball"}));

    Object& dropped = place("dropped", {3, 0, 0});
    auto& volume = dropped.add<BoxVolume>(Vec3(1));
    volume.setTrigger(false);
    dropped.add<Body>().setGravity(true);
    step(150);
    EXPECT_NEAR(dropped.transform().position().y, -4.0f, 0.02f);
    EXPECT_NEAR(s.transform().position().y, 0.0f, 0.0f); // no body: stays put
}

// Volumes at poses no level should have (coordinates near the float limit, a scale of 3e38, not a
// number at all) among a row at rest: Bullet's trees stay sound through rebuilds, moves and
// teardown, and the sound volumes keep meeting rays and each other.
TEST_F(Physics, VolumesAtAbsurdPosesLeaveTheRestSound) {
    const float big = 3.4e38f, nan = std::nanf("");
    struct Case {
        const char* name;
        Vec3 position;
        float scale;
    };
    const Case cases[] = {
        {"far", {0, 0, 1e30f}, 1},         {"farCorner", {1e30f, 0, 1e30f}, 1},
        {"limit", {big, -big, big}, 1},    {"past", {0, 1e13f, 0}, 1},
        {"huge", {0, 0, 0}, 3e38f},        {"hugeFar", {1e20f, 0, 0}, 3e38f},
        {"infinite", {0, 0, INFINITY}, 1}, {"nan", {nan, 0, 0}, 1},
        {"nanScale", {0, 0, 5}, nan},
    };
    for (bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "bodies" : "still");
        std::vector<Object*> made;
        for (int i = 0; i < 300; ++i)
            made.push_back(&box(fmt::format("food{}", i), {0, 0, 2.0f * i}, Vec3(0.5f)));
        for (const Case& c : cases) {
            Object& o = box(c.name, c.position, Vec3(1), !falling);
            o.transform().setLocalScale(Vec3(c.scale));
            if (falling) o.add<Body>();
            made.push_back(&o);
        }
        Object& probe = ball("probe", {0, 0, 2.0f * 150});
        made.push_back(&probe);
        step(5);
        for (const Case& c : cases) // moved once more: re-inserted into the trees
            scene.find(c.name)->transform().setPosition(c.position * 0.5f);
        step(5);
        for (Vec3 corner : {Vec3(nan), Vec3(big)}) { // rays focused on a box no grid can cover
            physics.focusRays(-corner, corner);
            auto hit = physics.raycast({3, 0, 2.0f * 299}, {-1, 0, 0}, 5.0f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object->name(), "food299");
        }
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "0 probe+food150"),
                  log.lines.end());
        for (const std::string& line : log.lines) // a pose that is not a number meets nothing
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        for (Object* o : made)
            scene.destroyImmediate(*o);
        step();
        log.lines.clear();
        log.step = 0;
    }
}

// A half-unit box comes to rest on a floor and sleeps: the step leaves its object alone. When what
// it rests on moves, changes or goes, it falls again; a sleeper elsewhere sleeps on.
TEST_F(Physics, RestingBodiesSleepAndFallWhenTheirSupportGoes) {
    physics.setLayersCollide(0, 5, false);
    struct Case {
        const char* name;
        std::function<void(Scene&, Object& floor, Object& lower)> change;
        float below; // the upper box's height after a second: it has fallen
    };
    const Case cases[] = {
        {"moved down",
         [](Scene&, Object& f, Object&) {
             f.transform().setPosition({0, -2, 0});
         },
         0},
        {"moved away",
         [](Scene&, Object& f, Object&) {
             f.transform().setPosition({20, 0, 0});
         },
         0},
        {"disabled", [](Scene&, Object& f, Object&) { f.get<Volume>()->setEnabled(false); }, 0},
        {"deactivated", [](Scene&, Object& f, Object&) { f.setActive(false); }, 0},
        {"destroyed", [](Scene& s, Object& f, Object&) { s.destroyImmediate(f); }, 0},
        {"trigger", [](Scene&, Object& f, Object&) { f.get<Volume>()->setTrigger(true); }, 0},
        {"layer", [](Scene&, Object& f, Object&) { f.setLayer(5); }, 0},
        {"thinner",
         [](Scene&, Object& f, Object&) {
             f.get<BoxVolume>()->setSize({4, 0.1f, 4});
         },
         1.0f},
        {"body below destroyed", [](Scene& s, Object&, Object& l) { s.destroyImmediate(l); }, 1.0f},
    };
    box("elsewhere", {50, 0, 0}, {4, 1, 4}, false);
    Object& sleeper = box("sleeper", {50, 1, 0}, Vec3(0.5f), false);
    sleeper.add<Body>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& floor = box("floor", {0, 0, 0}, {4, 1, 4}, false);
        Object& lower = box("lower", {0, 1, 0}, Vec3(0.5f), false);
        Object& upper = box("upper", {0, 1.6f, 0}, Vec3(0.5f), false);
        lower.add<Body>();
        upper.add<Body>();
        step(250);
        EXPECT_NEAR(upper.transform().position().y, 1.25f, 0.03f);
        uint32_t upperAt = upper.transform().version(), sleeperAt = sleeper.transform().version();
        step(10);
        EXPECT_EQ(upper.transform().version(), upperAt) << "awake on its rest";
        Ref<Object> made[] = {floor, lower, upper};
        c.change(scene, floor, lower);
        step(50);
        EXPECT_LT(upper.transform().position().y, c.below);
        EXPECT_EQ(sleeper.transform().version(), sleeperAt) << "woken by a stranger";
        for (const Ref<Object>& o : made)
            if (o) scene.destroyImmediate(*o);
    }
    EXPECT_NEAR(sleeper.transform().position().y, 0.75f, 0.03f);
}

} // namespace
} // namespace engine
