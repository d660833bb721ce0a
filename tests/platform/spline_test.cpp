/*
 * Checks a curve measured by distance, then a component that moves its object along such a curve.
 * The spline tests query positions and tangents directly. The follower tests build a track and a
 * ball in a world, step time and compare the ball's travelled distance, position and facing with
 * the curve. Distance is the follower's state: its place on the track is derived from it and not
 * from where the object stands.
 */
#include "platform/app/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const std::vector<Vec3> kStraight = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
const std::vector<Vec3> kBend = {{0, 0, 0}, {0, 0, 10}, {5, 0, 18}, {15, 0, 20}, {25, 0, 20}};

} // namespace

TEST(Spline, StraightPointsGiveExactDistances) {
    Spline s(kStraight);
    EXPECT_NEAR(s.length(), 20, 1e-4);
    struct Case {
        float distance;
        Vec3 expected;
    };
    // Distances outside the curve clamp to its ends: -3 gives the first point and 25 the last,
    // with the tangent still along +z.
    for (Case c : {Case{0, {0, 0, 0}}, Case{5, {0, 0, 5}}, Case{20, {0, 0, 20}},
                   Case{-3, {0, 0, 0}}, Case{25, {0, 0, 20}}}) {
        SCOPED_TRACE(c.distance);
        expectNear(s.position(c.distance), c.expected);
        expectNear(s.tangent(c.distance), {0, 0, 1});
    }
}

TEST(Spline, EqualDistancesGiveEqualStepsOnABend) {
    for (SplineKind kind : {SplineKind::Centripetal, SplineKind::Uniform}) {
        Spline s(kBend, kind);
        expectNear(s.position(0), kBend.front());
        expectNear(s.position(s.length()), kBend.back());
        const int steps = 50;
        float step = s.length() / steps;
        for (int i = 0; i < steps; ++i) {
            // A chord is a little shorter than the arc it spans, hence the tolerance of 1 percent
            // of the step.
            float chord = glm::length(s.position((i + 1) * step) - s.position(i * step));
            EXPECT_NEAR(chord, step, step * 0.01f) << "step " << i;
        }
        // The curve runs through every control point.
        for (Vec3 p : kBend) {
            // Samples lie 0.01 apart along the curve, so a point on it has one within about 0.005,
            // inside the 0.01 limit.
            float nearest = 1e9f;
            for (float d = 0; d <= s.length(); d += 0.01f)
                nearest = std::min(nearest, glm::length(s.position(d) - p));
            EXPECT_LT(nearest, 0.01f);
        }
    }
}

TEST(Spline, SinglePointHasNoLength) {
    Spline s({{1, 2, 3}});
    EXPECT_EQ(s.length(), 0);
    expectNear(s.position(4), {1, 2, 3});
    // With one point there is no direction to derive, and +z is the expected fallback.
    expectNear(s.tangent(4), {0, 0, 1});
}

class FollowerTest : public ::testing::Test {
protected:
    FollowerTest() {
        Object& track = world.scene().create("Track");
        track.transform().setPosition({10, 0, 0}); // points are local to the track
        path = &track.add<SplinePath>();
        path->setPoints(kStraight);
        Object& ball = world.scene().create("Follower");
        follower = &ball.add<SplineFollower>();
        follower->path = path;
        follower->speed = 5;
    }
    // At speed 5 the default step moves the follower 1.25 units, so four frames make 5 units.
    void frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i)
            world.step(seconds);
    }
    Vec3 position() const { return follower->transform().position(); }

    World world;
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
};

TEST_F(FollowerTest, MovesAtItsSpeedAlongTheTrack) {
    frames(10, 0.1f); // 5 units per second for 1 s
    EXPECT_NEAR(follower->distance(), 5, 1e-4);
    expectNear(position(), {10, 0, 5});
    expectNear(follower->transform().forward(), {0, 0, 1});
}

TEST_F(FollowerTest, FacesAlongTheTangentOnABend) {
    path->setPoints(kBend);
    frames(12); // 15 units: in the turn towards +x
    // The path's tangent is in track space. It can be compared with the world forward because the
    // track is moved but not turned.
    Vec3 tangent = path->spline().tangent(15);
    EXPECT_GT(tangent.x, 0.3f);
    expectNear(follower->transform().forward(), tangent);
}

TEST_F(FollowerTest, EndEventReachesEachListenerOnce) {
    int calls[3] = {0, 0, 0};
    // Here c refers to the array element itself, so each listener counts in its own slot.
    for (int& c : calls)
        follower->onEndReached.add([&c] { ++c; });
    // The end is reached on frame 16 (16 * 1.25 = 20); the other 24 frames would show a repeated
    // event.
    frames(40); // 50 units on a 20-unit track
    for (int c : calls)
        EXPECT_EQ(c, 1);
    EXPECT_TRUE(follower->endReached());
    expectNear(position(), {10, 0, 20});
}

TEST_F(FollowerTest, DisabledLeavesTheObjectAndEnabledGoesOnFromItsDistance) {
    frames(4); // 5 units
    follower->setEnabled(false);
    follower->transform().setPosition({10, 0, 3}); // knocked back by someone else
    frames(4);
    expectNear(position(), {10, 0, 3});
    EXPECT_NEAR(follower->distance(), 5, 1e-4);
    follower->setEnabled(true);
    // Distance goes from 5 to 6.25 and the ball jumps there from z = 3: the knock back changed the
    // position but not the distance.
    frames(1);
    EXPECT_NEAR(follower->distance(), 6.25, 1e-4);
    expectNear(position(), {10, 0, 6.25f});
}
