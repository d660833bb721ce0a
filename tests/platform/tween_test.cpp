// Tweens of single values: endpoints per value kind, easing, loops, delay, timing in the frame,
// kill, target queries, destroyed targets, unscaled time and waiting in a routine.
#include "platform/app/World.h"
#include "platform/core/Component.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Compares four components with one tolerance, so positions, colours and single numbers can share
// one table of cases.
void expectNear(Vec4 actual, Vec4 expected, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

// A child at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
struct Stage {
    // Must be declared before the references below, which are initialised from it.
    World world;
    Tweens& tweens = world.tweens();
    Object& parent = world.scene().create("parent");
    Object& child = world.scene().create("child", &parent);
    Vec4 colour{0, 0, 0, 1};
    float number = 2;

    Stage() {
        parent.transform().setLocalPosition({10, 0, 0});
        child.transform().setLocalPosition({1, 2, 3});
    }
    // Advances in steps of a power of two, so the sums are exact.
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step)
            tweens.advance(step, step);
    }
};

struct TweenFixture : ::testing::Test, Stage {};

TEST_F(TweenFixture, EveryValueKindGoesFromItsStartToItsTarget) {
    using Start = std::function<Tween(Stage&)>;
    using Read = std::function<Vec4(Stage&)>;
    // Readers bring each value into a Vec4 and fill unused components with 0, which the expected
    // values repeat.
    const Read world = [](Stage& f) { return Vec4(f.child.transform().position(), 0); };
    const Read local = [](Stage& f) { return Vec4(f.child.transform().localPosition(), 0); };
    const Read scale = [](Stage& f) { return Vec4(f.child.transform().localScale(), 0); };
    // Reads world angles. It also serves the localRotate case, because the parent is not turned
    // and both spaces agree.
    const Read euler = [](Stage& f) { return Vec4(f.child.transform().eulerAngles(), 0); };
    const Read colour = [](Stage& f) { return f.colour; };
    const Read number = [](Stage& f) { return Vec4(f.number, 0, 0, 0); };
    struct Case {
        const char* name;
        Start start;
        Read read;
        Vec4 half, end; // after 0.5 s and 1 s of a linear 1 s tween
    };
    // The lambdas take the stage as a parameter because each case runs on a new one, made in the
    // loop below. Starting values come from that stage: child at world x = 11, local x = 1, scale
    // 1, number 2.
    const std::vector<Case> cases = {
        {"move",
         [](auto& f) {
             // From world x = 11 to 15, so half way is 13. The parent's 10 is included, unlike in
             // the local cases.
             return f.tweens.move(f.child, {15, 2, 3}, 1);
         },
         world,
         {13, 2, 3, 0},
         {15, 2, 3, 0}},
        {"moveX",
         [](auto& f) { return f.tweens.moveX(f.child, 13, 1); },
         world,
         {12, 2, 3, 0},
         {13, 2, 3, 0}},
        {"moveY",
         [](auto& f) { return f.tweens.moveY(f.child, 4, 1); },
         world,
         {11, 3, 3, 0},
         {11, 4, 3, 0}},
        {"localMove",
         [](auto& f) {
             return f.tweens.localMove(f.child, {5, 2, 3}, 1);
         },
         local,
         {3, 2, 3, 0},
         {5, 2, 3, 0}},
        {"localMoveZ",
         [](auto& f) { return f.tweens.localMoveZ(f.child, 7, 1); },
         local,
         {1, 2, 5, 0},
         {1, 2, 7, 0}},
        {"relative localMoveX",
         [](auto& f) { return f.tweens.localMoveX(f.child, 2, 1).relative(); },
         local,
         {2, 2, 3, 0},
         {3, 2, 3, 0}},
        {"scale",
         [](auto& f) { return f.tweens.scale(f.child, 3.0f, 1); },
         scale,
         {2, 2, 2, 0},
         {3, 3, 3, 0}},
        {"scaleY",
         [](auto& f) { return f.tweens.scaleY(f.child, 5, 1); },
         scale,
         {1, 3, 1, 0},
         {1, 5, 1, 0}},
        {"rotate",
         [](auto& f) {
             return f.tweens.rotate(f.child, {0, 90, 0}, 1);
         },
         euler,
         {0, 45, 0, 0},
         {0, 90, 0, 0}},
        {"localRotate",
         [](auto& f) {
             return f.tweens.localRotate(f.child, {60, 0, 0}, 1);
         },
         euler,
         {30, 0, 0, 0},
         {60, 0, 0, 0}},
        {"color",
         [](auto& f) {
             // Alpha is animated along with the other channels: from 1 to 0 it is 0.5 half way.
             return f.tweens.color([&f] { return f.colour; }, [&f](Vec4 c) { f.colour = c; },
                                   Vec4(1, 0.5f, 0, 0), 1);
         },
         colour,
         {0.5f, 0.25f, 0, 0.5f},
         {1, 0.5f, 0, 0}},
        {"floatTo",
         [](auto& f) {
             // The start comes from the getter: 2 to 4 passes 3. The value case below names its
             // own start and ignores the 2.
             return f.tweens.floatTo([&f] { return f.number; }, [&f](float v) { f.number = v; }, 4,
                                     1);
         },
         number,
         {3, 0, 0, 0},
         {4, 0, 0, 0}},
        {"value",
         [](auto& f) { return f.tweens.value(0, 10, 1, [&f](float v) { f.number = v; }); },
         number,
         {5, 0, 0, 0},
         {10, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Stage f;
        // Linear easing replaces the default before the first advance, so that half the time means
        // half the way.
        Tween t = c.start(f).ease(Ease::Linear);
        f.run(0.5f);
        expectNear(c.read(f), c.half, std::string(c.name) + " half way");
        // Still active half way and inactive right after the last step: reaching the target and
        // ending happen in the same advance.
        EXPECT_TRUE(t.isActive()) << c.name;
        f.run(0.5f);
        expectNear(c.read(f), c.end, std::string(c.name) + " end");
        EXPECT_FALSE(t.isActive()) << c.name;
    }
}

TEST_F(TweenFixture, WorldRotationUnderATurnedParentReachesTheWorldTarget) {
    parent.transform().setEulerAngles({0, 90, 0});
    // The child inherits 90 degrees from its parent, so the world angle runs from 90 to 180 and
    // passes 135. It ends at local 90, as the parent supplies the rest.
    tweens.rotate(child, {0, 180, 0}, 1).ease(Ease::Linear);
    run(0.5f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 135, 1e-3f);
    run(0.5f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 180, 1e-3f);
    EXPECT_NEAR(child.transform().localEulerAngles().y, 90, 1e-3f);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on the curves lying without gaps between these two. A
    // curve placed after InOutBack would not be visited.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(easeValue(static_cast<Ease>(e), 0), 0, 1e-6f) << "ease " << e;
        EXPECT_NEAR(easeValue(static_cast<Ease>(e), 1), 1, 1e-6f) << "ease " << e;
    }
}

TEST(Ease, ShapesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Values follow from the usual formulas: InQuad gives 0.5 * 0.5 = 0.25, OutQuad mirrors it to
    // 0.75, and InCirc at 0.6 gives 1 - sqrt(1 - 0.36) = 0.2. The Back curves leave the range 0 to
    // 1 on purpose: InBack dips below 0 early and OutBack passes 1 late, by the same amount.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},       {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InBack, 0.2f, -0.0464506f}, {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::InOutBack, 0.5f, 0.5f},     {Ease::InOutExpo, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(easeValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease);
}

TEST_F(TweenFixture, DefaultEasingIsOutQuad) {
    // No ease call here, unlike in most tests: 1 - 0.5 * 0.5 = 0.75 shows the default.
    tweens.value(0, 1, 1, [this](float v) { number = v; });
    run(0.5f);
    EXPECT_FLOAT_EQ(number, 0.75f);
}

TEST_F(TweenFixture, LoopsEndWhereTheirModeSays) {
    struct Case {
        int loops;
        LoopType type;
        float seconds; // of a linear 0 -> 1 tween of 1 s per loop
        float value;
        int loopCallbacks;
        bool completed;
    };
    // A yoyo runs every second loop backwards: at 1.25 s it is a quarter of the way back, at 0.75.
    // So an even number of loops ends at 0 and an odd number at 1, while a restart ends at 1. A
    // count of -1 never completes: at 11.25 s eleven loops have ended and the twelfth runs
    // backwards. A single loop still reports its end once.
    const Case cases[] = {
        {1, LoopType::Restart, 1, 1, 1, true},
        {3, LoopType::Restart, 2.5f, 0.5f, 2, false},
        {3, LoopType::Restart, 3, 1, 3, true},
        {2, LoopType::Yoyo, 1.25f, 0.75f, 1, false},
        {2, LoopType::Yoyo, 2, 0, 2, true},
        {3, LoopType::Yoyo, 3, 1, 3, true},
        {4, LoopType::Yoyo, 4, 0, 4, true},
        {-1, LoopType::Yoyo, 11.25f, 0.75f, 11, false},
        {-1, LoopType::Restart, 5.5f, 0.5f, 5, false},
    };
    for (const Case& c : cases) {
        Stage f;
        int loopsSeen = 0;
        bool completed = false;
        f.tweens.value(0, 1, 1, [&f](float v) { f.number = v; })
            .ease(Ease::Linear)
            .loops(c.loops, c.type)
            .onLoop([&] { ++loopsSeen; })
            .onComplete([&] { completed = true; });
        f.run(c.seconds);
        const std::string what =
            std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : "");
        EXPECT_FLOAT_EQ(f.number, c.value) << what;
        EXPECT_EQ(loopsSeen, c.loopCallbacks) << what;
        EXPECT_EQ(completed, c.completed) << what;
    }
}

TEST_F(TweenFixture, LongFramesCrossSeveralLoopsAtOnce) {
    int loopsSeen = 0;
    tweens.value(0, 1, 0.1f, [](float) {}).loops(3).onLoop([&] { ++loopsSeen; });
    // One advance of 0.25 s passes the ends at 0.1 s and 0.2 s, and the callback runs for both.
    // The next one passes the third end at 0.3 s, and the time left over adds no further loop.
    tweens.advance(0.25f, 0.25f);
    EXPECT_EQ(loopsSeen, 2);
    tweens.advance(0.25f, 0.25f);
    EXPECT_EQ(loopsSeen, 3);
}

TEST_F(TweenFixture, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    // The child is at x = 1 here, a value that must not be used as the start.
    Tween t = tweens.localMoveX(child, 10, 1).ease(Ease::Linear).delay(0.5f);
    child.transform().setLocalPosition({4, 2, 3}); // moved before the first advance
    run(0.25f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 4) << "untouched during the delay";
    child.transform().setLocalPosition({6, 2, 3}); // moved again, still inside the delay
    // The first 0.25 s uses up the rest of the delay and the next 0.5 s is half of the tween.
    run(0.25f + 0.5f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 8) << "half way from 6 to 10";
    EXPECT_TRUE(t.isActive());
    run(0.5f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 10);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenFixture, HalfSecondTweenCompletesOnTheThirtiethSixtiethOfASecond) {
    int completedOnFrame = 0;
    // The frame number is taken inside the callback, so it is the frame of completion and not the
    // last one run. 1/60 has no exact float, and the sum of 30 such steps must still count as 0.5
    // s instead of slipping to frame 31.
    tweens.scale(child, 2.0f, 0.5f).onComplete([&] {
        completedOnFrame = static_cast<int>(world.scene().time().frame);
    });
    for (int i = 0; i < 40; ++i)
        world.step(1 / 60.f);
    EXPECT_EQ(completedOnFrame, 30);
    EXPECT_EQ(child.transform().localScale(), Vec3(2));
}

TEST_F(TweenFixture, TweenMadeInACallbackStartsOnTheNextFrame) {
    std::vector<float> seen;
    // Lasts exactly one frame, so its callback creates the second tween while the tweens are being
    // advanced.
    tweens.value(0, 1, 1 / 60.f, [](float) {}).onComplete([&] {
        tweens.value(0, 1, 1, [&](float v) { seen.push_back(v); }).ease(Ease::Linear);
    });
    world.step(1 / 60.f);
    EXPECT_TRUE(seen.empty());
    world.step(1 / 60.f);
    ASSERT_EQ(seen.size(), 1u);
    // The first value is one frame's worth. If the new tween had also been advanced in the frame
    // that made it, there would have been a value one step earlier.
    EXPECT_NEAR(seen[0], 1 / 60.f, 1e-6f);
}

TEST_F(TweenFixture, KilledTweenStaysWhereItIsAndNeverCompletes) {
    bool completed = false;
    Tween t =
        tweens.localMoveX(child, 9, 1).ease(Ease::Linear).onComplete([&] { completed = true; });
    run(0.5f);
    // Half way from 1 to 9 is 5, where the child has to stay: a kill neither jumps to the target
    // nor goes back to the start.
    t.kill();
    EXPECT_FALSE(t.isActive());
    run(1);
    EXPECT_FLOAT_EQ(child.transform().localPosition().x, 5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenFixture, KillingFromCallbacksIsSafe) {
    Tween other = tweens.localMoveY(child, 10, 4).ease(Ease::Linear);
    // Declared before it is assigned so that the callback can capture it by reference. The
    // callback first runs during a later advance, when the handle has been set.
    Tween self;
    int loopsSeen = 0;
    self = tweens.value(0, 1, 0.25f, [](float) {}).loops(-1).onLoop([&] {
        if (++loopsSeen == 2) {
            self.kill();
            other.kill();
            tweens.value(0, 1, 1, [](float) {}); // and a new one may take a freed slot later
        }
    });
    run(2);
    EXPECT_EQ(loopsSeen, 2);
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(other.isActive());
    // The second loop ends at 0.5 s, so y has covered an eighth of the way from 2 to 10 and is at
    // 3. That includes the step in which it was killed.
    EXPECT_FLOAT_EQ(child.transform().localPosition().y, 2 + 8 * 0.5f / 4);
}

TEST_F(TweenFixture, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Tween old = tweens.value(0, 1, 0.125f, [](float) {});
    // Twice the tween's length, so it has completed and its handle is stale before the next tween
    // is made.
    run(0.25f);
    Tween fresh = tweens.value(0, 1, 1, [](float) {});
    old.kill();
    // Setters on a stale handle do nothing, and the chain of calls still works.
    old.ease(Ease::InBack).delay(3);
    EXPECT_FALSE(old.isActive());
    EXPECT_TRUE(fresh.isActive());
    // Exactly the new tween's length: with a delay of 3 s on it, it would still be running.
    run(1);
    EXPECT_FALSE(fresh.isActive()) << "the stale delay did not land on it";
}

TEST_F(TweenFixture, KillAndQueryByTarget) {
    Object& other = world.scene().create("other");
    Tween a = tweens.localMoveX(child, 5, 1);
    Tween b = tweens.scale(child, 2.0f, 1);
    // A plain value tween has no object of its own; target ties it to one, so that queries and
    // kills by object find it.
    Tween linked = tweens.value(0, 1, 1, [](float) {}).target(&child);
    Tween elsewhere = tweens.scale(other, 2.0f, 1);
    Tween delayed = tweens.scale(parent, 2.0f, 1).delay(5);
    Tween sequence = tweens.sequence();
    // The sequence belongs to the child through its own target, although the part inside it scales
    // another object.
    sequence.append(tweens.scale(other, 3.0f, 1)).target(&child);
    EXPECT_TRUE(tweens.isTweening(child));
    EXPECT_TRUE(tweens.isTweening(parent)) << "waiting out its delay counts";
    // Counts a, b, linked and the sequence. The part inside the sequence is not counted
    // separately.
    EXPECT_EQ(tweens.killTweensOf(child), 4);
    EXPECT_FALSE(a.isActive() || b.isActive() || linked.isActive() || sequence.isActive());
    EXPECT_FALSE(tweens.isTweening(child));
    EXPECT_TRUE(elsewhere.isActive());
    EXPECT_TRUE(delayed.isActive());
    run(1);
    // The sequence's part also animated this object, so this shows that it went with its killed
    // parent.
    EXPECT_FALSE(tweens.isTweening(other)) << "completed";
}

TEST_F(TweenFixture, KillEndlessTweensOfLeavesTheOnesThatEnd) {
    bool completed = false;
    Tween endless = tweens.localMoveX(child, 5, 1).loops(-1, LoopType::Yoyo);
    Tween linked = tweens.value(0, 1, 1, [](float) {}).target(&child).loops(-1);
    Tween twice = tweens.scale(child, 2.0f, 0.5f).loops(2).onComplete([&] { completed = true; });
    Tween elsewhere = tweens.scale(parent, 2.0f, 1).loops(-1);
    // Endless means a loop count of -1. The tween with two loops stays, and so does the parent's
    // endless one, because the kill does not reach up the hierarchy.
    EXPECT_EQ(tweens.killEndlessTweensOf(child), 2);
    EXPECT_FALSE(endless.isActive() || linked.isActive());
    EXPECT_TRUE(twice.isActive());
    EXPECT_TRUE(elsewhere.isActive());
    // Two loops of 0.5 s, so the tween that was left completes exactly here.
    run(1);
    EXPECT_TRUE(completed);
}

TEST_F(TweenFixture, TweenOfADestroyedObjectDiesSilently) {
    bool completed = false;
    Tween moving = tweens.move(child, {0, 0, 0}, 1).onComplete([&] { completed = true; });
    Tween linked =
        tweens.value(0, 1, 1, [](float) {}).target(&parent).onComplete([&] { completed = true; });
    // Lets both tweens run once before their objects go away.
    world.step(1 / 60.f);
    world.scene().destroy(parent); // takes the child with it at the end of the frame
    world.step(1 / 60.f);
    world.step(1 / 60.f);
    EXPECT_FALSE(moving.isActive());
    EXPECT_FALSE(linked.isActive());
    // Runs past the 1 s both tweens would have needed, so a late completion would show up.
    for (int i = 0; i < 60; ++i)
        world.step(1 / 60.f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenFixture, UnscaledTweenRunsWhileTimeIsStopped) {
    world.scene().time().scale = 0;
    // Takes the time that ignores the scene's scale, so it finishes after 30 frames although game
    // time does not move. The other tween stays active at its starting scale of 1.
    Tween ui = tweens.scale(child, 2.0f, 0.5f).unscaled();
    Tween game = tweens.scale(parent, 2.0f, 0.5f);
    for (int i = 0; i < 30; ++i)
        world.step(1 / 60.f);
    EXPECT_FALSE(ui.isActive());
    EXPECT_EQ(child.transform().localScale(), Vec3(2));
    EXPECT_TRUE(game.isActive());
    EXPECT_EQ(parent.transform().localScale(), Vec3(1));
}

struct WaitsForTween : Behaviour {
    // -1 means the routine has not gone on yet; frames of the tests count from 1.
    int64_t resumedOnFrame = -1;
    // The handle is taken by value, so the coroutine keeps its own copy while it waits, even when
    // the caller passed a temporary.
    RoutineTask grow(Tween t) {
        co_await completion(t);
        resumedOnFrame = scene().time().frame;
    }
};

TEST_F(TweenFixture, RoutineWaitsForATweenToComplete) {
    auto& waiter = child.add<WaitsForTween>();
    waiter.startRoutine(waiter.grow(tweens.scale(child, 2.0f, 0.5f)));
    // One frame short of the 0.5 s the tween needs, so the routine must still be waiting.
    for (int i = 0; i < 29; ++i)
        world.step(1 / 60.f);
    EXPECT_EQ(waiter.resumedOnFrame, -1);
    world.step(1 / 60.f); // completes in phase 7 of frame 30
    world.step(1 / 60.f); // the routine sees it in phase 6 of frame 31
    EXPECT_EQ(waiter.resumedOnFrame, 31);
}

TEST_F(TweenFixture, RoutineWaitingForAKilledTweenGoesOn) {
    auto& waiter = child.add<WaitsForTween>();
    Tween t = tweens.scale(child, 2.0f, 5);
    waiter.startRoutine(waiter.grow(t));
    world.step(1 / 60.f);
    // The wait ends once the tween is no longer active, however it ended. Killed after frame 1, it
    // lets the routine go on in frame 2, though the tween had 5 s to run. Code after such a wait
    // cannot assume that the target was reached.
    t.kill();
    world.step(1 / 60.f);
    EXPECT_EQ(waiter.resumedOnFrame, 2);
}

} // namespace
} // namespace engine
