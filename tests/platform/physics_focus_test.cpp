#include "platform/app/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

// One of two copies of the same crowd: the same volumes, changes and rays on both.
struct Crowd {
    World world;
    std::vector<Object*> members;

    Object& add(const std::string& name, bool sphere, float size, Vec3 at, Vec3 angles, int layer,
                bool trigger) {
        Object& o = world.scene().create(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(angles);
        o.setLayer(layer);
        if (sphere)
            o.add<SphereVolume>(size / 2, trigger);
        else
            o.add<BoxVolume>(Vec3(size, size * 0.7f, size * 1.3f), trigger);
        members.push_back(&o);
        return o;
    }
};

// Focused rays walk a grid of the crowd instead of the broadphase: between the rays volumes move
// (within the box, out of it, into it), join, are switched off and on, and are destroyed, as a
// compaction pass and its callers may do. Every ray, inside the box or leaving it, must find the
// very hit the plain world finds.
TEST(PhysicsFocus, FocusedRaysFindWhatUnfocusedRaysFind) {
    Crowd plain, focused;
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto point = [&](float reach) {
        return Vec3(uniform(-reach, reach), uniform(-reach, reach), uniform(-reach, reach));
    };
    int added = 0;
    auto addBoth = [&](Vec3 at) {
        bool sphere = uniform(0, 1) < 0.3f;
        float size = uniform(0.15f, 0.7f);
        Vec3 angles = point(180);
        int layer = static_cast<int>(uniform(0, 4));
        bool trigger = uniform(0, 1) < 0.5f;
        std::string name = fmt::format("v{}", added++);
        plain.add(name, sphere, size, at, angles, layer, trigger);
        focused.add(name, sphere, size, at, angles, layer, trigger);
    };
    for (int i = 0; i < 300; ++i)
        addBoth(point(2));
    addBoth(Vec3(0, -2.5f, 0)); // reaches into the box from below
    plain.world.step(0.02f);
    focused.world.step(0.02f);
    focused.world.physics().focusRays(Vec3(-2.5f), Vec3(2.5f));

    int hits = 0;
    for (int ray = 0; ray < 3000; ++ray) {
        if (ray % 7 == 0) {
            size_t who = static_cast<size_t>(uniform(0, static_cast<float>(plain.members.size())));
            who = std::min(who, plain.members.size() - 1);
            Object* a = plain.members[who];
            Object* b = focused.members[who];
            int change = static_cast<int>(uniform(0, 5));
            if (change == 0) { // a move, now and then out of the box or into it
                Vec3 to = uniform(0, 1) < 0.2f ? point(4) : point(2);
                for (auto [crowd, o] : {std::pair{&plain, a}, std::pair{&focused, b}}) {
                    o->transform().setPosition(to);
                    crowd->world.physics().syncVolume(*o->get<Volume>());
                }
            } else if (change == 1) {
                addBoth(point(2.4f));
            } else if (change == 2 || change == 3) {
                bool on = !a->activeSelf();
                a->setActive(on);
                b->setActive(on);
            } else if (plain.members.size() > 50) {
                plain.world.scene().destroyImmediate(*a);
                focused.world.scene().destroyImmediate(*b);
                plain.members.erase(plain.members.begin() + static_cast<long>(who));
                focused.members.erase(focused.members.begin() + static_cast<long>(who));
            }
        }
        Vec3 from = point(2.2f);
        Vec3 direction = point(1);
        float length = uniform(0, 1) < 0.1f ? PhysicsWorld::unlimited : uniform(0.05f, 3);
        uint32_t mask = uniform(0, 1) < 0.5f ? allLayers : ~layerBit(2);
        bool triggers = uniform(0, 1) < 0.7f;
        auto expected = plain.world.physics().raycast(from, direction, length, mask, triggers);
        auto got = focused.world.physics().raycast(from, direction, length, mask, triggers);
        SCOPED_TRACE(ray);
        ASSERT_EQ(static_cast<bool>(got), static_cast<bool>(expected));
        if (!expected) continue;
        ++hits;
        EXPECT_EQ(got->object->name(), expected->object->name());
        EXPECT_FLOAT_EQ(got->distance, expected->distance);
        EXPECT_FLOAT_EQ(got->normal.x, expected->normal.x);
        EXPECT_FLOAT_EQ(got->normal.y, expected->normal.y);
        EXPECT_FLOAT_EQ(got->normal.z, expected->normal.z);
    }
    EXPECT_GT(hits, 1000); // the crowd is dense enough to decide something
}

} // namespace
} // namespace engine
