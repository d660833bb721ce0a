/*
 * Checks object pools on two levels: the order in which a single Pool hands out copies, and the
 * LPoolManager that makes pools reachable by string key through a static table. A pool lends a
 * copy by activating it and moving it to the back of its queue, and the copy counts as free again
 * once it is inactive. Manager tests must build a manager first, after which they release through
 * its static functions.
 */
#include "platform/app/World.h"
#include "platform/ui/Canvas.h"
#include "pools/LPoolManager.h"

#include <gtest/gtest.h>

using engine::Object;

namespace {

// The build function does nothing, so copies are bare objects told apart by the template's name
// alone.
engine::Template marker(const char* name) {
    return {name, [](Object&) {}};
}

class Pools : public ::testing::Test {
protected:
    // Builds one manager with `pools`, under a scene that has both kinds of canvas.
    LPoolManager& build(std::vector<Pool> pools) {
        engine::Scene& scene = world.scene();
        scene.create("WorldCanvas").add<engine::Canvas>().mode = engine::CanvasMode::WorldSpace;
        scene.create("Overlay").add<engine::Canvas>();
        // The manager is added last, when both canvases are already in the scene for UI containers
        // to go under.
        return scene.create("FuncManagers").add<LPoolManager>(std::move(pools));
    }
    Pool& pool(const char* key) { return *LPoolManager::dic.at(key); }

    engine::World world;
};

} // namespace

// Each step releases (or frees an object by index) and names the queue index it expects back;
// -1 means a new copy appended at the back.
TEST_F(Pools, AvailableObjectFollowsTheRepeatTable) {
    struct Step {
        int free = -1; // deactivate the copy of this creation index first
        int expected;  // creation index handed out; -1: a new copy
    };
    // The front of the queue decides. With repeat, a free front copy is reused and a busy one
    // leads to a new copy; without repeat it is the other way round. An empty queue gives a new
    // copy in both modes.
    struct Case {
        const char* what;
        bool repeat;
        int size;
        std::vector<Step> steps;
    } cases[] = {
        {"repeat: pre-made copies in order, then grows while all are busy",
         true,
         3,
         {{-1, 0}, {-1, 1}, {-1, 2}, {-1, -1}}},
        {"repeat: a freed front copy is handed out again",
         true,
         3,
         {{-1, 0}, {-1, 1}, {-1, 2}, {0, 0}}},
        {"repeat: busy front, a later free copy is not searched for",
         true,
         2,
         {{-1, 0}, {-1, 1}, {1, -1}}},
        {"repeat, run dry from size 0", true, 0, {{-1, -1}, {-1, -1}}},
        {"no repeat: a free front copy means a new copy every time",
         false,
         2,
         {{-1, -1}, {-1, -1}, {-1, -1}}},
        {"no repeat, size 0: the busy front copy is handed out again",
         false,
         0,
         {{-1, -1}, {-1, 0}, {-1, 0}}},
    };
    // Traced for the "busy front" row: handing out 0 and 1 turns the queue from [0, 1] through [1,
    // 0] back to [0, 1]. Freeing 1 leaves 0 busy at the front, so the third step grows the pool
    // although 1 is free.
    for (const auto& c : cases) {
        engine::World local;
        Pool p(marker("Item"), c.size, PoolType::Obj, c.repeat);
        p.Initialize(local.scene().create("PoolItem"));
        // The queue rotates as copies are handed out, so creation order is recorded before the
        // first step.
        std::vector<engine::Ref<Object>> made(p.queue.begin(), p.queue.end());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.free >= 0) made[size_t(s.free)]->setActive(false);
            int before = p.runTimeSize();
            Object& got = p.PreparedObject();
            EXPECT_TRUE(got.activeSelf()) << c.what;
            if (s.expected < 0) {
                EXPECT_EQ(p.runTimeSize(), before + 1) << c.what << " step " << i;
                // New copies get the next index, so later steps can name them as well.
                made.emplace_back(got);
            } else {
                EXPECT_EQ(&got, made[size_t(s.expected)].get()) << c.what << " step " << i;
                EXPECT_EQ(p.runTimeSize(), before) << c.what << " step " << i;
            }
            EXPECT_EQ(p.queue.back().get(), &got) << c.what << ": handed out goes to the back";
        }
    }
}

TEST_F(Pools, ContainersAreNamedAndParentedByPoolType) {
    std::vector<Pool> list;
    list.emplace_back(marker("Rock"), 2, PoolType::Obj);
    list.emplace_back(marker("UIFallMoney"), 1, PoolType::UI);
    list.emplace_back(marker("UIMoney"), 3, PoolType::ScreenUI);
    LPoolManager& manager = build(std::move(list));

    struct Case {
        const char* key;
        const char* container;
        const char* parent;
        int copies;
    } cases[] = {{"Rock", "PoolRock", "FuncManagers", 2},
                 {"UIFallMoney", "PoolUIFallMoney", "WorldCanvas", 1},
                 {"UIMoney", "PoolUIMoney", "Overlay", 3}};
    for (const auto& c : cases) {
        Pool& p = pool(c.key);
        // Fatal on failure, because the lines below dereference the container.
        ASSERT_TRUE(p.parent) << c.key;
        EXPECT_EQ(p.parent->name(), c.container);
        EXPECT_EQ(p.parent->parent()->name(), c.parent);
        EXPECT_EQ(p.runTimeSize(), c.copies);
        for (const auto& copy : p.queue) {
            EXPECT_EQ(copy->name(), c.key) << "copies carry the template's name";
            EXPECT_FALSE(copy->activeSelf()) << "copies start inactive";
            EXPECT_EQ(copy->parent(), p.parent.get());
        }
    }
    EXPECT_EQ(manager.object().name(), "FuncManagers");
}

TEST_F(Pools, ReleasePlacesTheActivatedObject) {
    std::vector<Pool> list;
    list.emplace_back(marker("Coin"), 1, PoolType::Obj, true);
    build(std::move(list));
    engine::Quat turn = engine::eulerToQuat({0, 90, 0});
    Object* o = LPoolManager::Release("Coin", {1, 2, 3}, turn, engine::Vec3(2));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_NEAR(glm::distance(o->transform().position(), engine::Vec3(1, 2, 3)), 0, 1e-5f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), turn)), 1, 1e-5f);
    EXPECT_EQ(o->transform().localScale(), engine::Vec3(2));
}

TEST_F(Pools, DestroyAllDeactivatesEverythingAndKeepsTheCopies) {
    std::vector<Pool> list;
    list.emplace_back(marker("A"), 2, PoolType::Obj, true);
    list.emplace_back(marker("B"), 1, PoolType::Obj, false);
    build(std::move(list));
    LPoolManager::Release("A");
    LPoolManager::Release("B");
    LPoolManager::Release("B");
    LPoolManager::DestroyAll();
    EXPECT_EQ(pool("A").runTimeSize(), 2);
    // Without repeat the free front copy is passed over, so two releases add two copies to the
    // single pre-made one.
    EXPECT_EQ(pool("B").runTimeSize(), 3);
    for (const char* key : {"A", "B"})
        for (const auto& copy : pool(key).queue)
            EXPECT_FALSE(copy->activeSelf()) << key;
}

TEST_F(Pools, UnknownKeyIsReportedNotACrash) {
    build({});
    EXPECT_EQ(LPoolManager::Release("Nothing"), nullptr);
}

// The key table is static and can outlive a world, so a key must stop resolving once the scene
// that owned its pool is gone.
TEST_F(Pools, KeysOfATornDownSceneLeadNowhere) {
    {
        engine::World other;
        std::vector<Pool> list;
        list.emplace_back(marker("Gone"), 1);
        other.scene().create("FuncManagers").add<LPoolManager>(std::move(list));
        // Shows that the key worked while the scene lived, so the null below is down to the
        // teardown.
        ASSERT_NE(LPoolManager::Release("Gone"), nullptr);
    }
    EXPECT_EQ(LPoolManager::Release("Gone"), nullptr);
}
