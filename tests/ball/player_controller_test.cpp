#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "support/GameFixture.h"

#include <cmath>

TEST(CapacityModel, TruncatesInSinglePrecision) {
    struct Case {
        float scale;
        int minimum, norm, capacity;
    } cases[] = {{1.1f, 100, 100, 110},
                 {1.1f, 100, 45, 104},
                 {1.0f, 100, 100, 100},
                 {1.5f, 150, 100, 200},
                 {0.0f, 0, 100, -100}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayerController::CapacityFor(c.scale, c.minimum, c.norm), c.capacity)
            << c.scale << " " << c.norm;
    EXPECT_FLOAT_EQ(PlayerController::ScaleFor(110, 100, 100), 1.1f);
}

namespace {

class Steering : public GameFixture {
protected:
    void SetUp() override {
        start();
        ctr = PlayerController::Instance();
    }
    PlayerController* ctr = nullptr;
};

} // namespace

TEST_F(Steering, InitDataReadsTheStoredUpgrades) {
    PlayerPrefs::SetFloat(NameCode::InitScale, 1.1f);
    PlayerPrefs::SetInt(NameCode::InitAdsorbNum, 100);
    PlayerPrefs::SetInt(NameCode::AdsorbNumGrade, 1);
    ctr->InitData();
    EXPECT_EQ(ctr->canAdsorbedFoodNum, 110);
    EXPECT_EQ(ctr->minimumAdsorbedFoodNum, 100);
    EXPECT_EQ(ctr->maximumAdsorbedFoodNum, 300);
    frames(30);
    EXPECT_NEAR(ctr->transform().localScale().x, 1.1f, 1e-5);
}

TEST_F(Steering, PressAndReleaseInOneFrameSteersNothing) {
    State::gameState = GameState::Playing;
    world.input().push({engine::InputEvent::Kind::MouseDown, 0, engine::Key::None, {100, 500}});
    world.input().push({engine::InputEvent::Kind::MouseUp, 0, engine::Key::None, {400, 500}});
    frames(1);
    EXPECT_EQ(ctr->move_x, 0);
}

TEST_F(Steering, StaysWithinTheTrackOnALongFastDrag) {
    State::gameState = GameState::Playing;
    touchDown({270, 500});
    frames(1);
    float x = 270;
    for (int i = 0; i < 120; ++i) {
        x += 400; // a long, very fast drag to the right
        touchMove({x, 500});
        frames(1);
        ASSERT_LE(ctr->move_x, 2.0f);
        ASSERT_GE(ctr->move_x, -2.0f);
    }
    EXPECT_FLOAT_EQ(ctr->move_x, 2.0f);
    EXPECT_FLOAT_EQ(ctr->transform().localPosition().x, 2.0f);
}

TEST_F(Steering, ThrowAccumulatesWithoutMovingTheBall) {
    State::gameState = GameState::Throw;
    ctr->move_x = 0;
    touchDown({270, 500});
    frames(1);
    float localX = ctr->transform().localPosition().x;
    touchMove({290, 500});
    frames(1);
    // A 20 px move smoothed at offsetSpeed 10 over 1/60 s: 3.333 px, counted at 110 px a unit
    // and again at 100 px a unit while aiming: 0.030303 + 0.033333.
    ASSERT_EQ(ctr->offsetSpeed, 10);
    EXPECT_NEAR(ctr->move_x, 0.0636364f, 1e-5);
    EXPECT_EQ(ctr->transform().localPosition().x, localX);
}

namespace {

// The signed turn of the visible ball about the world forward axis since `before`, in degrees.
float leanSince(const PlayerController& ctr, engine::Quat before) {
    engine::Quat turn = ctr.icePlayer->transform().rotation() * glm::inverse(before);
    return glm::degrees(2.0f * std::atan2(turn.z, turn.w));
}

} // namespace

// A swipe across the same share of the screen steers and leans alike on every width: the
// pixel constants are a 540-wide screen's, so 540 keeps them exactly.
TEST_F(Steering, CountsTheShareOfTheScreenWidthNotPixels) {
    State::gameState = GameState::Playing;
    ctr->speed = 0; // no rolling: every turn of the ball is the lean
    for (int width : {540, 1080, 1620, 360}) {
        world.setScreenSize(width, width * 16 / 9);
        float perPixel = width / 540.0f, middle = width / 2.0f;
        touchDown({middle, 500});
        frames(120); // held still: the last case's smoothed movement dies away
        float before = ctr->move_x;
        engine::Quat pose = ctr->icePlayer->transform().rotation();
        touchMove({middle + 20 * perPixel, 500});
        frames(1);
        // 20 px of a 540-wide screen smoothed to 3.333 px, 110 px a unit; leaning 3.333 / 2.
        EXPECT_NEAR(ctr->move_x - before, 0.0303030f, 1e-5) << width;
        EXPECT_NEAR(leanSince(*ctr, pose), -1.6666667f, 1e-3f) << width;
        touchUp({middle + 20 * perPixel, 500});
        frames(1);
    }
}

// The lean follows the smoothed movement clamped to 20 px, so a gentle drag leans by its smoothed
// movement and no drag, however fast, leans more than 20 / reverseRotateSpeed a frame.
TEST_F(Steering, LeanIsBoundByTheClampedMovement) {
    State::gameState = GameState::Playing;
    ctr->speed = 0; // no rolling: every turn of the ball is the lean
    ASSERT_EQ(ctr->offsetSpeed, 10);
    ASSERT_EQ(ctr->reverseRotateSpeed, 2);
    const float bound = 10; // 20 px / 2
    struct Case {
        float step;      // pointer pixels per frame
        float firstLean; // degrees on the first moving frame: step x 10/60, over 2
    } cases[] = {{30, -2.5f}, {-30, 2.5f}, {400, -bound}, {-400, bound}};
    for (const Case& c : cases) {
        touchDown({270, 500});
        frames(120); // held still: what the last drag left of the smoothed movement dies away
        float x = 270;
        for (int i = 0; i < 30; ++i) {
            engine::Quat before = ctr->icePlayer->transform().rotation();
            x += c.step;
            touchMove({x, 500});
            frames(1);
            float lean = leanSince(*ctr, before);
            if (i == 0) {
                EXPECT_NEAR(lean, c.firstLean, 1e-3f) << c.step;
            }
            ASSERT_LE(std::abs(lean), bound + 1e-3f) << c.step << " frame " << i;
        }
        touchUp({x, 500});
        frames(1);
    }
}

// At the left edge a drag further left moves nothing; only the ball leans on.
TEST_F(Steering, AtTheLeftEdgeADragFurtherLeftOnlyLeans) {
    State::gameState = GameState::Playing;
    ctr->speed = 0;
    touchDown({270, 500});
    frames(1);
    float x = 270;
    for (int i = 0; i < 60 && ctr->move_x > -2; ++i) {
        x -= 200;
        touchMove({x, 500});
        frames(1);
    }
    ASSERT_FLOAT_EQ(ctr->move_x, -2.0f);
    engine::Vec3 at = ctr->transform().position();
    for (int i = 0; i < 10; ++i) {
        engine::Quat before = ctr->icePlayer->transform().rotation();
        x -= 200;
        touchMove({x, 500});
        frames(1);
        EXPECT_FLOAT_EQ(ctr->move_x, -2.0f);
        EXPECT_NEAR(ctr->transform().localPosition().x, -2.0f, 1e-6f);
        EXPECT_NEAR(glm::distance(ctr->transform().position(), at), 0, 1e-5f);
        EXPECT_GT(leanSince(*ctr, before), 0) << "frame " << i;
    }
}
