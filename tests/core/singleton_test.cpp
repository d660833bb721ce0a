/*
 * Checks how a component claims, loses and frees the static slot of its class. The slot outlives a
 * world, so each test leaves it empty or holding a dead reference for the next one.
 */
#include "core/NameCode.h"
#include "core/SingletonManager.h"
#include "core/State.h"
#include "platform/app/World.h"

#include <gtest/gtest.h>

namespace {

struct Flow : SingletonManager<Flow> {
    bool disabled = false;
    void onDisable() override {
        disabled = true;
        // Called on disable, so Flow gives up its slot both when switched off and when destroyed.
        Ondestroy();
    }
};

struct Sticky : SingletonManager<Sticky> {}; // never unregisters

} // namespace

TEST(SingletonManager, EmptySlotReadsNull) {
    EXPECT_EQ(Flow::Instance(), nullptr);
    EXPECT_FALSE(Flow::IsInitialized());
}

TEST(SingletonManager, SecondComponentDestroysTheRegisteredOneAndIsNotRegistered) {
    engine::World world;
    // The Ref turns false once the component is destroyed, which a raw pointer could not show.
    engine::Ref<Flow> first = &world.scene().create("a").add<Flow>();
    EXPECT_EQ(Flow::Instance(), first.get());
    world.scene().create("b").add<Flow>();
    EXPECT_EQ(Flow::Instance(), first.get()); // destruction waits for the end of the frame
    world.step(0.016f);
    EXPECT_FALSE(first);
    // The first one freed the slot when it went, and the second, still alive, did not take it.
    EXPECT_EQ(Flow::Instance(), nullptr);
    EXPECT_EQ(world.scene().find("a")->get<Flow>(), nullptr); // only the component went
    EXPECT_NE(world.scene().find("b")->get<Flow>(), nullptr);
}

TEST(SingletonManager, DisabledUnregistersAndReactivationDoesNotRegisterAgain) {
    engine::World world;
    engine::Object& o = world.scene().create("flow");
    o.add<Flow>();
    o.setActive(false);
    EXPECT_EQ(Flow::Instance(), nullptr);
    o.setActive(true);
    EXPECT_EQ(Flow::Instance(), nullptr);
}

TEST(SingletonManager, DestroyedComponentLeavesADeadSlotThatTheNextOneTakes) {
    engine::World world;
    engine::Object& o = world.scene().create("s");
    o.add<Sticky>();
    world.scene().destroy(o);
    world.step(0.016f);
    EXPECT_FALSE(Sticky::IsInitialized());
    auto& next = world.scene().create("t").add<Sticky>();
    EXPECT_EQ(Sticky::Instance(), &next);
    world.scene().destroyImmediate(next.object());
}

TEST(NameCode, LayerRangeIsContiguous) {
    // Eight apart means nine layer numbers from LayerPlayer to LayerOuter8, with LayerFall
    // directly behind them.
    EXPECT_EQ(NameCode::LayerOuter8 - NameCode::LayerPlayer, 8);
    EXPECT_EQ(NameCode::LayerFall, NameCode::LayerOuter8 + 1);
    EXPECT_STRNE(NameCode::LevelNum, NameCode::PreleveNo);
    EXPECT_EQ(static_cast<int>(State::gameState), 0);
}
