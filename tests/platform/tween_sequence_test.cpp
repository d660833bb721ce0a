// Sequences (append, join, interval, callback, insert, loops, nesting, kill), position shakes
// and paths of points.
#include "platform/app/World.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// A world with one object and two plain floats to animate. Tests that go through a table make a
// new one per case, so no values or tweens carry over. The world must stay first, since the
// references after it are initialised from it.
struct Stage {
    World world;
    Tweens& tweens = world.tweens();
    Object& ball = world.scene().create("ball");
    float a = 0, b = 0;
    std::vector<std::string> log;

    // Builds a linear tween that reads and writes the given float through references and logs its
    // name on completion. The float must outlive the tween. The name is kept as a bare pointer, so
    // pass a string literal.
    Tween value(float& into, float to, float seconds, const char* name) {
        return tweens.floatTo([&into] { return into; }, [&into](float v) { into = v; }, to, seconds)
            .ease(Ease::Linear)
            .onComplete([this, name] { log.push_back(name); });
    }
    // Exact sums: steps of 1/8 s.
    void run(float seconds) {
        // Advances the tweens alone, without stepping the world. A length that is not a multiple
        // of 1/8 s is rounded up to the next step: 0.3 s would run 0.375 s.
        for (float t = 0; t < seconds; t += 0.125f)
            tweens.advance(0.125f, 0.125f);
    }
};

// Inheriting from Stage lets tests use its members directly, and gtest builds a new fixture for
// each test.
struct SequenceFixture : ::testing::Test, Stage {};

TEST_F(SequenceFixture, AppendJoinIntervalCallbackAndInsertPlaceTheirParts) {
    // a: 0 -> 1 over [0, 1]; a: -> 3 over [1, 2] (starts from 1); b: 0 -> 2 over [1, 1.5];
    // gap to 2.5; callback at 2.5; b: inserted at 0.5 -> 4 over [0.5, 0.75]... b is also
    // animated by the join, which starts from where the insert left it.
    Tween seq = tweens.sequence();
    // The join starts together with the part appended before it, at 1 s, and the insert takes an
    // absolute time. Both end before the appended parts do, so the duration is 1 + 1 + 0.5 = 2.5
    // s.
    seq.append(value(a, 1, 1, "a1"))
        .append(value(a, 3, 1, "a2"))
        .join(value(b, 2, 0.5f, "b-join"))
        .interval(0.5f)
        .callback([this] { log.push_back("callback"); })
        .insert(0.5f, value(b, 4, 0.25f, "b-insert"))
        .onComplete([this] { log.push_back("sequence"); });
    EXPECT_FLOAT_EQ(seq.duration(), 2.5f);
    struct Step {
        float until; // seconds since the start
        float a, b;
        std::vector<std::string> log;
    };
    // At 1.25 s the join is half way from 4, where the insert left b, to 2, which gives 3. Names
    // are logged by end time and not by the order of the calls: b-join ends at 1.5 s and comes
    // before a2 at 2 s.
    const Step steps[] = {
        {0.5f, 0.5f, 0, {}},
        {0.75f, 0.75f, 4, {"b-insert"}},
        {1.0f, 1, 4, {"b-insert", "a1"}},
        {1.25f, 1.5f, 3, {"b-insert", "a1"}},
        {2.0f, 3, 2, {"b-insert", "a1", "b-join", "a2"}},
        {2.375f, 3, 2, {"b-insert", "a1", "b-join", "a2"}},
        {2.5f, 3, 2, {"b-insert", "a1", "b-join", "a2", "callback", "sequence"}},
    };
    float now = 0;
    for (const Step& s : steps) {
        // Runs just the time since the previous row, because the rows share one sequence and its
        // state.
        run(s.until - now);
        now = s.until;
        EXPECT_FLOAT_EQ(a, s.a) << "at " << now;
        EXPECT_FLOAT_EQ(b, s.b) << "at " << now;
        EXPECT_EQ(log, s.log) << "at " << now;
    }
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceFixture, KnockBackGoesBackAndReturnsToWhereItWas) {
    ball.transform().setLocalPosition({0, 0, 10});
    Tween seq = tweens.sequence();
    // The second move has to read its start when its turn comes, at z = 8. Had it been read while
    // building, when z was 10, the object would jump back at once.
    seq.append(tweens.localMoveZ(ball, 8, 0.5f).ease(Ease::OutCubic))
        .append(tweens.localMoveZ(ball, 10, 1.0f).ease(Ease::InCubic));
    run(0.5f);
    EXPECT_FLOAT_EQ(ball.transform().localPosition().z, 8);
    run(1.0f);
    EXPECT_FLOAT_EQ(ball.transform().localPosition().z, 10);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceFixture, SequenceLoopsReplayOrGoBack) {
    struct Case {
        LoopType type;
        float seconds;
        float a;
        // Completions of the first child. A restart plays it again, so there are two by 3 s. On
        // the way back a yoyo adds none and the count stays at 1.
        int a1Completions;
        bool done;
    };
    // Two loops of a 2 s sequence: a 0 -> 1 in [0, 1], then a -> 3 in [1, 2].
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 0.5f, 1, false}, {LoopType::Restart, 3, 1, 2, false},
        {LoopType::Restart, 4, 3, 2, true},        {LoopType::Yoyo, 2.5f, 2, 1, false},
        {LoopType::Yoyo, 3.5f, 0.5f, 1, false},    {LoopType::Yoyo, 4, 0, 1, true},
    };
    for (const Case& c : cases) {
        Stage f;
        int a1 = 0, loopsSeen = 0;
        Tween seq = f.tweens.sequence();
        seq.append(f.value(f.a, 1, 1, "a1").onComplete([&] { ++a1; }))
            .append(f.value(f.a, 3, 1, "a2"))
            .loops(2, c.type)
            .onLoop([&] { ++loopsSeen; });
        f.run(c.seconds);
        const std::string what =
            (c.type == LoopType::Yoyo ? "yoyo at " : "restart at ") + std::to_string(c.seconds);
        EXPECT_FLOAT_EQ(f.a, c.a) << what;
        EXPECT_EQ(a1, c.a1Completions) << what;
        EXPECT_EQ(seq.isActive(), !c.done) << what;
        // The loop callback fires at the end of the last loop too. The unfinished cases all stop
        // between 2 s and 4 s, where one loop has ended.
        EXPECT_EQ(loopsSeen, c.done ? 2 : 1) << what;
    }
}

TEST_F(SequenceFixture, NestedSequencePlaysInsideItsParent) {
    Tween inner = tweens.sequence();
    inner.append(value(a, 1, 0.5f, "inner-a")).append(value(b, 1, 0.5f, "inner-b"));
    Tween outer = tweens.sequence();
    // The inner sequence takes up its whole 1 s as a single part after the first 0.5 s, so the
    // outer one lasts 1.5 s.
    outer.append(value(a, 2, 0.5f, "first")).append(inner).onComplete([this] {
        log.push_back("outer");
    });
    EXPECT_FLOAT_EQ(outer.duration(), 1.5f);
    // By now a has gone 0 to 2 and, inside the inner sequence, 2 to 1; b is about to start.
    run(1.0f);
    EXPECT_FLOAT_EQ(a, 1) << "inner took a from 2 back to 1";
    EXPECT_FLOAT_EQ(b, 0);
    run(0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "inner-a", "inner-b", "outer"}));
    EXPECT_FALSE(inner.isActive());
}

TEST_F(SequenceFixture, KilledSequenceStopsItsChildrenWithoutCompleting) {
    Tween child = value(a, 1, 1, "child");
    Tween seq = tweens.sequence();
    seq.append(child).onComplete([this] { log.push_back("sequence"); });
    run(0.5f);
    child.kill(); // a child belongs to its sequence: ignored
    EXPECT_TRUE(child.isActive());
    // Killing the parent ends the child as well. Neither callback runs and a stays at 0.5, half
    // way.
    seq.kill();
    EXPECT_FALSE(child.isActive());
    run(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(SequenceFixture, DelayedCallbackSequenceRunsOncePerLoop) {
    int calls = 0;
    // The sequence itself has no length, so its three loops all end in the advance that uses up
    // the delay. The delay is waited out once and not per loop.
    tweens.sequence().callback([&] { ++calls; }).delay(0.5f).loops(3);
    run(0.375f);
    EXPECT_EQ(calls, 0);
    // The fourth step of 1/8 s brings the total to exactly 0.5 s.
    run(0.125f);
    EXPECT_EQ(calls, 3);
}

TEST_F(SequenceFixture, SequenceGoesOnPastAChildWhoseObjectDied) {
    Object& doomed = world.scene().create("doomed");
    Tween seq = tweens.sequence();
    seq.append(tweens.scale(doomed, 2.0f, 0.5f)).join(tweens.scale(ball, 2.0f, 0.5f));
    seq.onComplete([this] { log.push_back("sequence"); });
    // One frame lets both children start before one of them loses its object. These tests step the
    // whole world because destroying an object is the scene's work.
    world.step(1 / 60.f);
    world.scene().destroy(doomed);
    // 40 frames are about 0.67 s, enough for the 0.5 s sequence to finish with the child that is
    // left.
    for (int i = 0; i < 40; ++i)
        world.step(1 / 60.f);
    EXPECT_EQ(ball.transform().localScale(), Vec3(2));
    EXPECT_EQ(log, (std::vector<std::string>{"sequence"}));
}

TEST_F(SequenceFixture, ShakeEndsBackAtTheStartAndStaysWithinItsStrength) {
    struct Case {
        ShakeSettings settings;
        const char* name;
    };
    const Case cases[] = {
        {{.strength = 0.5f, .vibrato = 10, .randomness = 90}, "default"},
        {{.strength = 2, .vibrato = 20, .randomness = 0}, "along one line"},
        {{.strength = 3, .vibrato = 5, .randomness = 45, .snapping = true}, "snapping"},
        {{.strength = 1, .vibrato = 30, .randomness = 180, .fadeOut = false}, "no fade"},
    };
    for (const Case& c : cases) {
        Stage f;
        const Vec3 start(1, 2, 3);
        f.ball.transform().setLocalPosition(start);
        bool completed = false;
        f.tweens.shake(f.ball, 1, c.settings).onComplete([&] { completed = true; });
        float largest = 0;
        std::vector<Vec3> offsets;
        // 60 steps of 1/60 s cover the 1 s shake, so the last offset is taken after completion.
        for (int i = 0; i < 60; ++i) {
            f.world.step(1 / 60.f);
            const Vec3 offset = f.ball.transform().localPosition() - start;
            largest = std::max(largest, glm::length(offset));
            offsets.push_back(offset);
            // The start has whole coordinates, so a snapped position gives whole offsets as well.
            if (c.settings.snapping) {
                EXPECT_EQ(offset, glm::round(offset)) << c.name;
            }
        }
        EXPECT_TRUE(completed) << c.name;
        // Compared exactly: the end has to restore the start itself, without leftover rounding
        // from the offsets.
        EXPECT_EQ(f.ball.transform().localPosition(), start) << c.name;
        // A lower bound, as a shake that never moved the object would pass the other checks.
        EXPECT_GT(largest, 0.2f * c.settings.strength) << c.name;
        // Snapping rounds each axis of the position: up to half a unit more per axis.
        const float slack = c.settings.snapping ? 0.87f : 1e-4f;
        EXPECT_LE(largest, c.settings.strength + slack) << c.name;
        if (c.settings.randomness == 0) { // every offset on the line of the first jolt
            // Uses the third frame for the direction, since normalising an offset of zero length
            // would give no usable line. The cross product with a unit vector is the distance from
            // that line.
            const Vec3 line = glm::normalize(offsets[2]);
            for (const Vec3& o : offsets)
                EXPECT_NEAR(glm::length(glm::cross(o, line)), 0, 1e-4f) << c.name;
        }
    }
}

TEST_F(SequenceFixture, ShakeCompletionMayPlaceTheObjectItself) {
    ball.transform().setLocalPosition({0, 1, 0});
    // The shake must write its final position before it calls back. Otherwise it would overwrite
    // the callback's (0, 0, 0) with the start at (0, 1, 0).
    tweens.shake(ball, 0.25f, {.strength = 1}).onComplete([this] {
        ball.transform().setLocalPosition({0, 0, 0});
    });
    // 20 frames are about 0.33 s, so the check also covers frames after the end.
    for (int i = 0; i < 20; ++i)
        world.step(1 / 60.f);
    EXPECT_EQ(ball.transform().localPosition(), Vec3(0));
}

TEST_F(SequenceFixture, PathRunsThroughItsPointsAtConstantSpeed) {
    Object& parent = world.scene().create("parent");
    // The offset makes world and local space differ, so a path run in the wrong space misses by 10
    // in y.
    parent.transform().setLocalPosition({0, 10, 0});
    Object& walker = world.scene().create("walker", &parent);
    struct Case {
        bool local, relative;
        Vec3 start;                             // in the space of the path
        std::vector<Vec3> points;               // a corner: 2 units along x, then 2 up y
        Vec3 quarter, half, threeQuarters, end; // after 0.25 s steps of a linear 1 s path
    };
    // The start is not among the points: the path begins where the walker stands. Its length is 2
    // + 2 = 4 units, so 0.25 s covers 1 unit. In the relative case the points are added to the
    // start: (1, 0, 0) + (2, 2, 0) ends at (3, 2, 0).
    const Case cases[] = {
        {false,
         false,
         {0, 10, 0},
         {{2, 10, 0}, {2, 12, 0}},
         {1, 10, 0},
         {2, 10, 0},
         {2, 11, 0},
         {2, 12, 0}},
        {true,
         false,
         {0, 0, 0},
         {{2, 0, 0}, {2, 2, 0}},
         {1, 0, 0},
         {2, 0, 0},
         {2, 1, 0},
         {2, 2, 0}},
        {true, true, {1, 0, 0}, {{2, 0, 0}, {2, 2, 0}}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        // The setter takes local coordinates, so a world start has the parent's offset removed:
        // (0, 10, 0) becomes (0, 0, 0).
        walker.transform().setLocalPosition(c.local ? c.start : c.start - Vec3(0, 10, 0));
        Tween t =
            c.local ? tweens.localPath(walker, c.points, 1) : tweens.path(walker, c.points, 1);
        // Set before the first advance, when the path has not yet moved the walker.
        t.ease(Ease::Linear).relative(c.relative);
        const auto at = [&] {
            return c.local ? walker.transform().localPosition() : walker.transform().position();
        };
        const Vec3 expected[] = {c.quarter, c.half, c.threeQuarters, c.end};
        for (const Vec3& e : expected) {
            run(0.25f);
            const Vec3 p = at();
            EXPECT_NEAR(glm::distance(p, e), 0, 1e-4f)
                << (c.local ? "local" : "world") << (c.relative ? " relative" : "") << " expected ("
                << e.x << ", " << e.y << ", " << e.z << ") got (" << p.x << ", " << p.y << ", "
                << p.z << ")";
        }
        EXPECT_FALSE(t.isActive());
    }
}

} // namespace
} // namespace engine
