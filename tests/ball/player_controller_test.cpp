#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "support/GameFixture.h"

TEST(CapacityModel, TruncatesInSinglePrecision) {
    struct Case {
        float scale;
        int minimum, norm, capacity;
    } cases[] = {{1.1f, 100, 100, 110}, {1.1f, 100, 45, 104}, {1.0f, 100, 100, 100},
                 {1.5f, 150, 100, 200}, {0.0f, 0, 100, -100}};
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
    // offset.x after one 1/60 s frame with offsetSpeed 10: 20 * 1/6
    float offset = 20.0f * (10.0f / 60.0f);
    float expected = std::clamp(offset / 110 + offset / 100, -2.0f, 2.0f);
    EXPECT_NEAR(ctr->move_x, expected, 1e-5);
    EXPECT_EQ(ctr->transform().localPosition().x, localX);
}
