// Nothing is drawn inside anything while the ball rolls: a hit shows the ball outside the bar or
// thorn from the frame of the hit on, and food the ball does not take is parted as it passes and
// lies where it was once the ball is by. Drawing only: what is hit and taken stays the same.
#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/TrackPrefabs.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "support/DrawnBounds.h"
#include "support/GameFixture.h"

#include <cmath>
#include <functional>

using engine::Object;
using engine::Vec3;

namespace {

constexpr float kRollSpeed = 6; // world units a second: a few frames from touch to the middle

class BallClearanceTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
        frames(30); // the ball has grown to its stored scale
        spline = ctr->object().parent()->get<engine::SplineFollower>();
        spline->speed = 0;
    }
    Sphere ball() const { return drawnBounds(*ctr->icePlayer->get<engine::MeshRenderer>()); }
    // Put in the ball's lane `ahead` units down the track, after its first frame.
    Object& ahead(const engine::Prefab& prefab, float by) {
        Object& o = world.scene().instantiate(prefab, "element");
        o.transform().setPosition(ctr->transform().position() + Vec3(50, 0, 0));
        frames(1);
        o.transform().setPosition(ctr->transform().position() + Vec3(0, 0, by));
        engine::tweensOf(world.scene()).killTweensOf(o); // it stays where it is put
        return o;
    }
    PlayerController* ctr = nullptr;
    engine::SplineFollower* spline = nullptr;
};

// Whether a sphere reaches into a box volume, in the box's own axes (touching is clear).
bool inside(const Sphere& s, const engine::BoxVolume& box) {
    Vec3 p = box.transform().inverseTransformPoint(s.centre) - box.centre();
    Vec3 half = 0.5f * box.size() - Vec3(1e-4f);
    return std::abs(p.x) < half.x + s.radius && std::abs(p.y) < half.y + s.radius &&
           std::abs(p.z) < half.z + s.radius;
}

struct HazardCase {
    const char* name;
    std::function<engine::Prefab()> build;
    bool risesBehind; // a bar can hit again once the ball is by; a thorn is spent
};

LevelItem kindOf(const char* kind) {
    LevelItem item;
    item.kind = kind;
    return item;
}

const HazardCase kHazards[] = {
    {"Bar", [] { return obstacleTemplate(kindOf("Right"), 6); }, true},
    {"BigThorn", [] { return thornTemplate(kindOf("BigThorn")); }, false},
    {"LittleThorns",
     [] {
         LevelItem item = kindOf("LittleThorn");
         item.spikes = 5;
         return thornTemplate(item);
     },
     false},
};

class HazardClearance : public BallClearanceTest,
                        public ::testing::WithParamInterface<HazardCase> {};

} // namespace

// From the hit on the ball is seen outside the hazard and on the road, moving on smoothly: a
// push-out that lifted it over the hazard or carried it across from one face to the other showed
// it floating or jumping a ball's width in a frame. The hazard sinks under the road meanwhile.
TEST_P(HazardClearance, TheDrawnBallStaysOutOfTheHazardOnTheRoadAndNeverJumps) {
    Object& hazard = ahead(GetParam().build(), 2);
    auto& box = *hazard.get<engine::BoxVolume>();
    float rest = ball().centre.y, stands = hazard.transform().position().y;
    Vec3 was = ball().centre;
    spline->speed = kRollSpeed;
    int drawnInside = 0;
    float highest = 0, longestStep = 0;
    for (int frame = 0; frame < 240; ++frame) {
        frames(1);
        Sphere b = ball();
        if (inside(b, box)) ++drawnInside;
        highest = std::max(highest, b.centre.y - rest);
        longestStep = std::max(longestStep, glm::distance(b.centre, was));
        was = b.centre;
    }
    EXPECT_GE(vibrator.requests.size(), 1u) << "the ball never hit it";
    EXPECT_EQ(drawnInside, 0) << "frames drawn with the ball inside";
    EXPECT_LT(highest, 0.35f) << "lifted off the road (a thorn's shake is 0.3)";
    EXPECT_LT(longestStep, 0.7f) << "the drawn ball jumped";
    ASSERT_GT(ctr->transform().position().z, hazard.transform().position().z + 3) << "it is by";
    float sunk = stands - hazard.transform().position().y;
    if (GetParam().risesBehind)
        EXPECT_NEAR(sunk, 0, 1e-4f) << "drawn where it stands again";
    else
        EXPECT_GT(sunk, box.size().y) << "drawn under the road";
}

INSTANTIATE_TEST_SUITE_P(Hazards, HazardClearance, ::testing::ValuesIn(kHazards),
                         [](const auto& info) { return std::string(info.param.name); });

struct UntakenCase {
    const char* name;
    int capacity;    // of the ball
    float itemScale; // the ball's scale an item needs
};

class UntakenFood : public BallClearanceTest, public ::testing::WithParamInterface<UntakenCase> {};

TEST_P(UntakenFood, IsPartedWhileTheBallPassesAndLiesWhereItWasAfter) {
    const UntakenCase& c = GetParam();
    ctr->canAdsorbedFoodNum = c.capacity;
    FoodKind kind = *findFoodKind("candy");
    kind.adsorbedScale = c.itemScale;
    std::vector<Food*> row;
    std::vector<Vec3> laid;
    for (float x : {-0.2f, 0.0f, 0.3f}) {
        Object& o = ahead(foodTemplate(kind).build, 2);
        o.transform().setPosition(o.transform().position() + Vec3(x, 0.15f, 0));
        row.push_back(o.get<Food>());
        laid.push_back(o.transform().position());
    }
    spline->speed = kRollSpeed;
    int drawnInside = 0;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        Sphere b = ball();
        for (Food* food : row) {
            Sphere f = drawnBounds(*food->object().get<engine::MeshRenderer>());
            if (glm::distance(b.centre, f.centre) < b.radius + f.radius - 1e-4f) ++drawnInside;
        }
    }
    EXPECT_EQ(drawnInside, 0) << "item frames drawn inside the ball";
    ASSERT_GT(ctr->transform().position().z, laid[0].z + 2) << "the ball is by";
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_FALSE(row[i]->isByAdsorb);
        EXPECT_LT(glm::distance(row[i]->transform().position(), laid[i]), 1e-4f) << "item " << i;
    }
    EXPECT_EQ(ctr->curAdsorbedFoodNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Untaken, UntakenFood,
                         ::testing::Values(UntakenCase{"Full", 0, 0.5f},
                                           UntakenCase{"TooBig", 100, 9.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
