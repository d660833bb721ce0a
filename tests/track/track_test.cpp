#include "ball/Food.h"
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/TrackPrefabs.h"
#include "core/NameCode.h"
#include "persistence/LogCapture.h"
#include "platform/physics/Volume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "support/GameFixture.h"
#include "track/CreamPool.h"
#include "track/Door.h"
#include "track/Obstacle.h"
#include "track/Thorn.h"

using engine::Object;
using engine::Vec3;

namespace {

class TrackTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
        frames(30);
    }
    // An element built from its template and, once it has had its first frame, moved onto the
    // ball so the next step touches it.
    Object& onBall(const engine::Prefab& prefab) {
        Object& o = away(prefab);
        frames(1);
        o.transform().setPosition(ctr->transform().position());
        return o;
    }
    Object& away(const engine::Prefab& prefab) {
        Object& o = world.scene().instantiate(prefab, "element");
        o.transform().setPosition(ctr->transform().position() + Vec3(50, 0, 0));
        return o;
    }
    void setCapacity(int can, int min, int max) {
        ctr->canAdsorbedFoodNum = can;
        ctr->minimumAdsorbedFoodNum = min;
        ctr->maximumAdsorbedFoodNum = max;
    }
    LevelItem gate(const char* door, float value) {
        LevelItem item;
        item.type = LevelItem::Type::Gate;
        item.kind = door;
        item.value = value;
        return item;
    }
    PlayerController* ctr = nullptr;
};

} // namespace

TEST(DoorLabel, SignAndGeneralFloatFormat) {
    using T = Door::DoorType;
    struct Case {
        T type;
        float radius;
        int change;
        const char* label;
    } cases[] = {{T::AddAttractDoor, 0.5f, 0, "+0.5"},
                 {T::AddAttractDoor, 2, 0, "+2"},
                 {T::SubAttractDoor, 1.25f, 0, "-1.25"},
                 {T::AddCapacityDoor, 0, 30, "+30"},
                 {T::SubCapacityDoor, 0, 20, "-20"}};
    for (const auto& c : cases)
        EXPECT_EQ(Door::LabelFor(c.type, c.radius, c.change), c.label);
}

// Each row of a kind table builds its element as its row says; a name no row has builds an
// empty spot and says so, never a default kind.
TEST_F(TrackTest, KindTablesBuildTheirElementsAndUnknownNamesBuildNothing) {
    for (const Door::Kind& kind : Door::Kinds()) {
        Object& g = away(gateTemplate(gate(kind.name, 3), 6));
        ASSERT_TRUE(g.get<Door>()) << kind.name;
        EXPECT_EQ(g.get<Door>()->doorType, kind.type) << kind.name;
        EXPECT_EQ(kind.attraction ? g.get<Door>()->radiusNum : g.get<Door>()->changeNum, 3);
        EXPECT_EQ(Door::LabelFor(kind.type, 3, 3), kind.raises ? "+3" : "-3") << kind.name;
    }
    for (const CreamKind& kind : creamKinds()) {
        LevelItem pool;
        pool.type = LevelItem::Type::Pool;
        pool.kind = kind.name;
        Object& p = away(poolTemplate(pool));
        ASSERT_TRUE(p.get<CreamPool>()) << kind.name;
        EXPECT_EQ(p.get<CreamPool>()->creamType, kind.type) << kind.name;
        EXPECT_EQ(p.get<CreamPool>()->surfaceMat.colour, engine::rgb(kind.colour)) << kind.name;
    }
    LevelItem unknown = gate("MagicDoor", 1);
    struct Case {
        const char* what;
        engine::Prefab prefab;
    } cases[] = {{"gate", gateTemplate(unknown, 6)},
                 {"pool", poolTemplate(unknown)},
                 {"obstacle", obstacleTemplate(unknown, 6)},
                 {"thorn", thornTemplate(unknown)}};
    for (const Case& c : cases) {
        LogCapture log;
        Object& o = away(c.prefab);
        EXPECT_TRUE(o.components().empty()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("\"MagicDoor\""), std::string::npos) << log.lines[0];
    }
}

TEST_F(TrackTest, GateArithmeticTable) {
    struct Case {
        const char* door;
        float value;
        int norm, can, min, max;
        int canAfter, maxAfter;
    } cases[] = {
        {"AddAttractDoor", 1, 100, 100, 100, 300, 110, 300},   // +10
        {"AddAttractDoor", 0.5f, 45, 100, 100, 300, 102, 300}, // 2.25 truncated
        {"AddAttractDoor", 5, 100, 280, 100, 300, 300, 300},   // clamped at the maximum
        {"AddAttractDoor", 1, 100, 300, 100, 300, 300, 300},   // at the maximum: no-op
        {"SubAttractDoor", 1, 100, 150, 100, 300, 140, 300},
        {"SubAttractDoor", 5, 100, 120, 100, 300, 100, 300},   // clamped at the minimum
        {"SubAttractDoor", 1, 100, 100, 100, 300, 100, 300},   // at the minimum: no-op
        {"AddCapacityDoor", 30, 100, 290, 100, 300, 320, 330}, // moves the maximum, no clamp
        {"SubCapacityDoor", 20, 100, 110, 100, 300, 90, 280},  // may go below the minimum
        {"SubCapacityDoor", 500, 100, 100, 100, 300, 50, 50},  // not below half the ball
        {"AddAttractDoor", 1, 100, 50, 100, 50, 50, 50},       // then no size past that bag
    };
    for (const auto& c : cases) {
        ctr->normAdsorbedFoodNum = c.norm;
        setCapacity(c.can, c.min, c.max);
        vibrator.requests.clear();
        Object& g = onBall(gateTemplate(gate(c.door, c.value), 6));
        frames(2);
        EXPECT_EQ(ctr->canAdsorbedFoodNum, c.canAfter) << c.door << " " << c.value;
        EXPECT_EQ(ctr->maximumAdsorbedFoodNum, c.maxAfter) << c.door << " " << c.value;
        EXPECT_EQ(vibrator.requests.size(), 1u);
        EXPECT_FALSE(g.get<engine::BoxVolume>()->enabled()); // spent
        EXPECT_FALSE(g.get<engine::MeshRenderer>()->enabled());
        world.scene().destroy(g);
        frames(40);
    }
}

TEST_F(TrackTest, AttractionGateResizesTheBallAndPassingOneSwitchesOffThePartner) {
    ctr->normAdsorbedFoodNum = 100;
    setCapacity(100, 100, 300);
    Object& partner = away(gateTemplate(gate("SubAttractDoor", 1), 6));
    Object& g = away(gateTemplate(gate("AddAttractDoor", 2), 6));
    g.get<Door>()->otherDoor = &partner;
    frames(1);
    g.transform().setPosition(ctr->transform().position());
    frames(40);
    EXPECT_NEAR(ctr->transform().localScale().x, 1.2f, 1e-4);
    EXPECT_FALSE(partner.get<engine::BoxVolume>()->enabled());
    EXPECT_TRUE(partner.get<engine::MeshRenderer>()->enabled()); // visible but inert
}

TEST_F(TrackTest, CreamPoolsGainColourAndSickMark) {
    ctr->normAdsorbedFoodNum = 100;
    setCapacity(100, 100, 300);
    LevelItem sick;
    sick.kind = "SickCream";
    Object& pool = onBall(poolTemplate(sick));
    frames(40);
    EXPECT_EQ(ctr->canAdsorbedFoodNum, 120);
    EXPECT_TRUE(ctr->isSickCream);
    auto colourOf = [](Object& o) { return o.get<engine::MeshRenderer>()->materials()[0].colour; };
    glm::vec4 sickColour = pool.get<CreamPool>()->surfaceMat.colour;
    EXPECT_EQ(colourOf(*ctr->icePlayer), sickColour);

    // Food picked up inside the pool takes the sick colour when the ball leaves it.
    Object& food = away(foodTemplate(*findFoodKind("candy")).build);
    // Above the ball's volume, so its ray down to the dipped ball meets the volume.
    food.transform().setPosition(ctr->transform().position() + Vec3(0, 1.35f, 0));
    frames(2);
    ASSERT_TRUE(food.get<Food>()->isByAdsorb);
    pool.transform().setPosition(pool.transform().position() + Vec3(50, 0, 0));
    frames(30);
    EXPECT_EQ(colourOf(food), sickColour);

    // Red after sick clears the mark; the sick food keeps its colour; capacity clamps.
    setCapacity(295, 100, 300);
    LevelItem red;
    red.kind = "RedCream";
    Object& redPool = onBall(poolTemplate(red));
    frames(40);
    EXPECT_FALSE(ctr->isSickCream);
    EXPECT_EQ(ctr->canAdsorbedFoodNum, 300);
    EXPECT_EQ(colourOf(*ctr->icePlayer), redPool.get<CreamPool>()->surfaceMat.colour);
    EXPECT_EQ(colourOf(food), sickColour);
}

// A pool gives its colour, capacity and mark once: a second pass only dips and lifts the ball.
TEST_F(TrackTest, SecondPassThroughAPoolOnlyDipsAndLifts) {
    ctr->normAdsorbedFoodNum = 100;
    setCapacity(100, 100, 300);
    engine::Transform& ball = ctr->icePlayer->transform();
    const float rest = ball.localPosition().y;
    LevelItem sick;
    sick.kind = "SickCream";
    Object& pool = onBall(poolTemplate(sick));
    frames(40);
    ASSERT_EQ(ctr->canAdsorbedFoodNum, 120);
    pool.transform().setPosition(pool.transform().position() + Vec3(50, 0, 0));
    frames(30);
    ASSERT_NEAR(ball.localPosition().y, rest, 1e-5f);

    // Undo what the first pass gave, so the second pass would show any of it again.
    const glm::vec4 marker(0.1f, 0.2f, 0.3f, 1);
    auto colourOf = [](Object& o) -> glm::vec4& {
        return o.get<engine::MeshRenderer>()->materials()[0].colour;
    };
    Object& food = away(foodTemplate(*findFoodKind("candy")).build);
    food.setParent(ctr->outers[0].get(), true);
    colourOf(food) = marker;
    colourOf(*ctr->icePlayer) = marker;
    setCapacity(100, 100, 300);
    ctr->isSickCream = false;
    vibrator.requests.clear();
    const float scale = ctr->transform().localScale().x;

    pool.transform().setPosition(ctr->transform().position());
    frames(20);
    EXPECT_NEAR(ball.localPosition().y, rest - pool.get<CreamPool>()->dipDepth, 1e-5f);
    pool.transform().setPosition(pool.transform().position() + Vec3(50, 0, 0));
    frames(20);
    EXPECT_NEAR(ball.localPosition().y, rest, 1e-5f);
    EXPECT_EQ(ctr->canAdsorbedFoodNum, 100);
    EXPECT_EQ(ctr->transform().localScale().x, scale);
    EXPECT_FALSE(ctr->isSickCream);
    EXPECT_TRUE(vibrator.requests.empty());
    EXPECT_EQ(colourOf(*ctr->icePlayer), marker);
    EXPECT_EQ(colourOf(food), marker);
}

// Two pools side by side and quick swipes: whatever the order and timing of the entries and
// exits, the ball ends at its rest height once it is out, and dips from the rest height.
TEST_F(TrackTest, PoolsAlwaysReturnTheBallToItsRestHeight) {
    engine::Transform& ball = ctr->icePlayer->transform();
    const float rest = ball.localPosition().y;
    LevelItem cream;
    cream.kind = "RedCream";
    Object* pools[2] = {&away(poolTemplate(cream)), &away(poolTemplate(cream))};
    frames(1);
    const float depth = pools[0]->get<CreamPool>()->dipDepth;
    ASSERT_GT(depth, 0);
    struct Step {
        int pool;
        bool in;
        int framesAfter; // 12 frames = the 0.2 s dip
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"one pool, settled", {{0, true, 30}, {0, false, 30}}},
        {"a swipe out before the dip ends", {{0, true, 4}, {0, false, 30}}},
        {"in and out within a frame", {{0, true, 0}, {0, false, 1}}},
        {"side by side, settled", {{0, true, 30}, {1, true, 30}, {0, false, 30}, {1, false, 30}}},
        {"side by side, quick", {{0, true, 3}, {1, true, 3}, {0, false, 3}, {1, false, 3}}},
        {"across, first out first", {{0, true, 6}, {1, true, 2}, {1, false, 5}, {0, false, 1}}},
        {"back and forth",
         {{0, true, 5}, {0, false, 5}, {1, true, 5}, {1, false, 2}, {0, true, 7}, {0, false, 9}}},
    };
    for (const auto& c : cases) {
        for (const Step& step : c.steps) {
            Vec3 at = ctr->transform().position() + Vec3(step.in ? 0 : 50, 0, 0);
            pools[step.pool]->transform().setPosition(at);
            frames(step.framesAfter);
        }
        frames(30);
        EXPECT_NEAR(ball.localPosition().y, rest, 1e-5f) << c.what;
    }
    pools[1]->transform().setPosition(ctr->transform().position());
    frames(30);
    EXPECT_NEAR(ball.localPosition().y, rest - depth, 1e-5f) << "a dip after all of them";
}

TEST_F(TrackTest, ObstacleKnockBackRestartsFromWhereTheBallIs) {
    LevelItem item;
    item.kind = "Right";
    Object& follower = *ctr->object().parent();
    auto* spline = follower.get<engine::SplineFollower>();
    spline->speed = 0;
    float z0 = follower.transform().localPosition().z;
    onBall(obstacleTemplate(item, 6));
    frames(2);
    EXPECT_TRUE(Obstacle::IsObstacled);
    EXPECT_FALSE(spline->enabled());
    frames(20); // partway back
    EXPECT_LT(follower.transform().localPosition().z, z0);
    // A second bar hits the ball on its way.
    Object& second = away(obstacleTemplate(item, 6));
    frames(1);
    second.transform().setPosition(ctr->transform().position());
    float zHit2 = follower.transform().localPosition().z; // the next step hits
    frames(30);                                           // 0.5 s out from the second hit
    EXPECT_NEAR(follower.transform().localPosition().z, zHit2 - 2, 0.1f);
    EXPECT_TRUE(Obstacle::IsObstacled);
    frames(60); // the 1 s way back ends where the second hit found the ball
    EXPECT_NEAR(follower.transform().localPosition().z, zHit2, 1e-4f);
    EXPECT_FALSE(Obstacle::IsObstacled);
    EXPECT_TRUE(spline->enabled());
}

// A bar that hit the ball lets it by until the track has carried it past the bar: the ball
// returns to the point of the hit, and a bar swinging over its lane would hit it there for good.
TEST_F(TrackTest, ObstacleLetsTheBallByAfterAHit) {
    LevelItem item;
    item.kind = "Right";
    auto* spline = ctr->object().parent()->get<engine::SplineFollower>();
    spline->speed = 0;
    Object& bar = onBall(obstacleTemplate(item, 6));
    frames(2);
    ASSERT_TRUE(Obstacle::IsObstacled);
    engine::tweensOf(world.scene()).killTweensOf(bar); // it stays where it is put
    auto reenter = [&] {
        bar.transform().setPosition(ctr->transform().position() + Vec3(50, 0, 0));
        frames(3);
        bar.transform().setPosition(ctr->transform().position());
        frames(3);
    };
    reenter(); // during the knock-back
    frames(90);
    ASSERT_FALSE(Obstacle::IsObstacled);
    size_t buzzes = vibrator.requests.size();
    reenter(); // back at the point of the hit
    EXPECT_FALSE(Obstacle::IsObstacled);
    EXPECT_EQ(vibrator.requests.size(), buzzes);
    // Past the bar (its depth 0.6 and the ball's width 1, with room to grow): a new pass.
    spline->setDistance(spline->distance() + 2.2f);
    frames(1);
    reenter();
    EXPECT_TRUE(Obstacle::IsObstacled);
    EXPECT_EQ(vibrator.requests.size(), buzzes + 1);
}

TEST_F(TrackTest, RightSwingsTowardNegativeX) {
    LevelItem item;
    item.kind = "Right";
    Object& o = away(obstacleTemplate(item, 6));
    float x0 = o.transform().localPosition().x;
    frames(30); // one 0.5 s swing
    EXPECT_NEAR(o.transform().localPosition().x, x0 - 1, 0.05f);
}

TEST_F(TrackTest, ThornShakesAgainUntilItsShakeCompletes) {
    LevelItem item;
    item.kind = "BigThorn";
    item.time = 0.5f;
    Object& thorn = onBall(thornTemplate(item));
    frames(2);
    EXPECT_EQ(vibrator.requests.size(), 1u);
    EXPECT_TRUE(thorn.get<engine::BoxVolume>()->enabled());
    frames(40);
    EXPECT_FALSE(thorn.get<engine::BoxVolume>()->enabled());
}
