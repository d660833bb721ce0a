#include "core/NameCode.h"
#include "hints/ArrowMark.h"
#include "hints/BaseRotation.h"
#include "hints/FingerTips.h"
#include "hints/MsgTips.h"
#include "hints/RandomMove.h"
#include "persistence/DataManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/app/World.h"
#include "platform/physics/Volume.h"
#include "platform/prefs/Prefs.h"

#include <array>
#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60;

class Hints : public ::testing::Test {
protected:
    Hints() { PlayerPrefs::Use(store.get()); }
    ~Hints() override { PlayerPrefs::Use(nullptr); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    engine::Scene& scene() { return world.scene(); }

    std::unique_ptr<engine::Prefs> store = engine::Prefs::inMemory();
    engine::World world;
};

} // namespace

TEST(MsgTipsCalculate, DistanceToScale) {
    MsgTips tips;
    struct Case {
        float distance, scale;
    } cases[] = {{1, 0.05f}, {2, 0.05f}, {2.5f, 0.2f / 6.25f}, {3, 0.2f / 9}, {3.5f, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tips.Calculate(c.distance), c.scale) << "distance " << c.distance;
}

TEST_F(Hints, FingerRunsThroughItsSegmentEndsAndLoops) {
    const std::array<engine::Vec3, 9> points{{{0, 0, 0},
                                              {1, 2, 0},
                                              {2, 0, 0},
                                              {3, -2, 0},
                                              {4, 0, 0},
                                              {5, 2, 0},
                                              {6, 0, 0},
                                              {7, -2, 0},
                                              {8, 0, 0}}};
    engine::Object& hint = scene().create("Hint");
    engine::Object& hand = scene().create("Hand", &hint);
    for (size_t i = 1; i < points.size(); ++i)
        scene().create("P" + std::to_string(i), &hint).transform().setLocalPosition(points[i]);
    auto& finger = hand.add<FingerTips>();
    frames(1); // the stroke starts here and first moves in this frame
    ASSERT_EQ(finger.vector3s.size(), 9u);
    // Each leg is 0.8 s = 48 frames; the legs end on p2, p4 and p6...
    for (int leg = 1; leg <= 3; ++leg) {
        frames(leg == 1 ? 47 : 48);
        engine::Vec3 at = hand.transform().localPosition();
        EXPECT_NEAR(glm::distance(at, points[static_cast<size_t>(leg * 2)]), 0, 1e-3f)
            << "leg " << leg;
    }
    // ...and the last one on p8, where the lap ends and the next starts from p0 again.
    frames(47);
    EXPECT_LT(glm::distance(hand.transform().localPosition(), points[8]), 0.3f);
    frames(1);
    EXPECT_NEAR(glm::distance(hand.transform().localPosition(), points[0]), 0, 1e-3f);
    frames(24); // half a leg into the second lap: back on the first curve
    EXPECT_GT(hand.transform().localPosition().y, 0.5f);
    EXPECT_LT(hand.transform().localPosition().x, 2);
    EXPECT_TRUE(hint.activeSelf());
}

TEST_F(Hints, FirstPressHidesTheFinger) {
    engine::Object& hint = scene().create("Hint");
    scene().create("Hand", &hint).add<FingerTips>();
    world.input().push({engine::InputEvent::Kind::TouchDown, 0, engine::Key::None, {10, 10}});
    frames(1);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(Hints, ArrowLivesWhileItsFlagIsOne) {
    auto makeArrow = [&] {
        engine::Object& arrow = scene().create("Arrow");
        engine::Object& label = scene().create("Label");
        engine::Object& tips = scene().create("Tips", &arrow);
        tips.setActive(false);
        tips.add<MsgTips>().UI = &label;
        tips.setActive(true);
        arrow.add<engine::BoxVolume>(engine::Vec3(1), true);
        arrow.add<ArrowMark>();
        return std::pair<engine::Object*, engine::Object*>{&arrow, &label};
    };
    // Never written: hides itself and its message.
    auto [unset, unsetLabel] = makeArrow();
    EXPECT_FALSE(unset->activeSelf());
    EXPECT_FALSE(unsetLabel->activeSelf());

    DataManager::SetKey("Arrow", 1);
    auto [arrow, label] = makeArrow();
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(label->activeSelf());

    engine::Object& ball = scene().create("Ball");
    ball.setTag(NameCode::Player);
    ball.add<engine::SphereVolume>(0.5f, true);
    ball.transform().setPosition(arrow->transform().position());
    frames(2);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(DataManager::GetKey("Arrow"), 0);

    arrow->setActive(true); // entering its place again keeps it hidden
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(Hints, RotationXTurnsAboutTheNegativeAxisAndStops) {
    engine::Object& coin = scene().create("Coin");
    auto& spin = coin.add<BaseRotation>();
    frames(1);
    EXPECT_EQ(spin.axis(), engine::Vec3(-1, 0, 0));
    engine::Quat before = coin.transform().localRotation();
    spin.stop = true;
    frames(30);
    EXPECT_EQ(coin.transform().localRotation(), before);
}

// Two units out at the default speed: four seconds home, facing away from home on the way, also
// when home is straight below (where a look-at along the up axis has no sideways direction).
TEST_F(Hints, WandererWalksHomeInDistanceOverSpeedFacingAway) {
    for (engine::Vec3 start : {engine::Vec3(0, 0, 2), engine::Vec3(0, 2, 0)}) {
        engine::Object& home = scene().create("Home");
        home.transform().setPosition({5, 1, 5});
        engine::Object& walker = scene().create("Walker", &home);
        walker.transform().setLocalPosition(start);
        walker.add<RandomMove>();
        frames(1);
        engine::Vec3 forward = walker.transform().localRotation() * engine::Vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(forward, start / 2.0f), 0, 1e-4f) << start.y;
        frames(60 * 2);
        EXPECT_NEAR(glm::length(walker.transform().localPosition()), 1, 0.05f) << start.y;
        frames(60 * 2);
        EXPECT_NEAR(glm::length(walker.transform().localPosition()), 0, 1e-4f) << start.y;
        frames(10); // home: every new walk is empty, and nothing turns to NaN
        EXPECT_EQ(walker.transform().localPosition(), engine::Vec3(0));
        engine::Quat turn = walker.transform().localRotation();
        EXPECT_FALSE(glm::any(glm::isnan(glm::vec4(turn.x, turn.y, turn.z, turn.w))));
        scene().destroy(home);
    }
}
