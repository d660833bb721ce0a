/*
 * Checks the upgrade panel from stored values to the ball in play: prices, balance, button states,
 * the purchase effect and the layout of the cards. Most tests put money and grades into
 * PlayerPrefs, let a frame pass so the panel picks them up, then buy by calling the panel's
 * methods or by touching its cards. A card sells at most one step per frame, so repeated purchases
 * need frames between them. Results are read back from PlayerPrefs, the panel's fields and the
 * ball.
 */
#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "run/LevelManager.h"
#include "support/GameFixture.h"

#include <set>

namespace {

// Starts the game with the fixture's default level before each test, so the panel exists when the
// test body runs.
class Upgrades : public GameFixture {
protected:
    void SetUp() override { start(); }
    EvolutionManager& panel() { return *EvolutionManager::Instance(); }
    // The frame lets the panel refresh its buttons for the new balance. It also ends the
    // one-step-per-frame limit left by an earlier purchase.
    void setMoney(int money) {
        PlayerPrefs::SetInt(NameCode::TotalMoney, money);
        frames(1);
    }
};

} // namespace

TEST_F(Upgrades, FirstLaunchStoresTheDefaults) {
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(NameCode::InitScale), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::InitAdsorbNum), 100);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(NameCode::InitMulIncome), 1);
    for (auto key : {NameCode::ScaleGrade, NameCode::AdsorbNumGrade, NameCode::MulIncomeGrade})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
    EXPECT_EQ(panel().upScaleMoneyText->text, "400");
    EXPECT_EQ(panel().upIncomeMoneyText->text, "400");
}

TEST_F(Upgrades, ButtonsFollowTheBalance) {
    // One short of the first price: the card stays visible but cannot be pressed.
    setMoney(399);
    EXPECT_TRUE(panel().upScaleBut->object().activeSelf());
    EXPECT_FALSE(panel().upScaleBut->interactable);
    setMoney(1000);
    panel().UpScalePanel();
    frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 600);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::ScaleGrade), 2);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(NameCode::InitScale), 1.1f);
    EXPECT_EQ(panel().upScaleMoneyText->text, "800");
    // The purchase leaves 1000 - 400 = 600, which is below the 800 for the next scale step but
    // still covers the other two cards at 400.
    EXPECT_FALSE(panel().upScaleBut->interactable);
    EXPECT_TRUE(panel().upCapacityBut->interactable);
    EXPECT_TRUE(panel().upIncomeBut->interactable);
}

// The price is 400 times the current grade, and all three upgrades share it. Each pass buys one
// step of each, so three times the price must bring the balance to exactly zero.
TEST_F(Upgrades, FivePurchasesFollowThePriceTableThenMaxOut) {
    struct Step {
        int price;
        float scale;
        int capacity;
        float income;
    } table[] = {{400, 1.1f, 110, 1.1f},
                 {800, 1.2f, 120, 1.2f},
                 {1200, 1.3f, 130, 1.3f},
                 {1600, 1.4f, 140, 1.4f},
                 {2000, 1.5f, 150, 1.5f}};
    float scale = 1, income = 1;
    for (const auto& step : table) {
        setMoney(3 * step.price);
        EXPECT_EQ(panel().upScaleMoneyText->text, std::to_string(step.price));
        panel().UpScalePanel();
        panel().UpPastePanel();
        panel().UpIncomePanel();
        scale += 0.1f; // the stored value is a chain of single-precision additions
        income += 0.1f;
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 0);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(NameCode::InitScale), step.scale);
        // Compared without tolerance, unlike the line above: the expected value is built by the
        // same repeated additions, and 1.5f written directly need not have the same bits.
        EXPECT_EQ(PlayerPrefs::GetFloat(NameCode::InitScale), scale);
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::InitAdsorbNum), step.capacity);
        EXPECT_EQ(PlayerPrefs::GetFloat(NameCode::InitMulIncome), income);
    }
    frames(1);
    // After the fifth step the grade is at its cap, so the button gives way to the maxed image.
    EXPECT_FALSE(panel().upScaleBut->object().activeSelf());
    EXPECT_TRUE(panel().noTapUpScaleImg->object().activeSelf());
    EXPECT_EQ(vibrator.requests.size(), 15u); // one pulse per purchase
}

TEST_F(Upgrades, HiddenWhenTheRunStartsShownAgainAtTheNextLevelLoad) {
    setMoney(400);
    panel().UpScalePanel();
    ASSERT_TRUE(panel().evolveEffect);
    ASSERT_TRUE(panel().evolveEffect->object().activeSelf());
    // A touch on the game view starts the run, which hides both the panel and an effect that was
    // still showing.
    touchDown(gameView());
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Playing);
    EXPECT_FALSE(panel().object().activeSelf());
    EXPECT_FALSE(panel().evolveEffect->object().activeSelf());
}

// Scale and capacity purchases show the effect at the ball; an income purchase shows nothing.
TEST_F(Upgrades, EffectForScaleAndCapacityNotIncome) {
    ASSERT_TRUE(panel().evolveEffect);
    engine::ParticleSystem& effect = *panel().evolveEffect;
    EXPECT_FALSE(effect.object().activeSelf());
    // Income comes first, so the effect is seen to stay off before any other purchase has switched
    // it on.
    struct Case {
        const char* what;
        void (EvolutionManager::*buy)();
        bool shown;
    } cases[] = {{"income", &EvolutionManager::UpIncomePanel, false},
                 {"scale", &EvolutionManager::UpScalePanel, true},
                 {"capacity", &EvolutionManager::UpPastePanel, true}};
    for (const auto& c : cases) {
        // Clears what the case before left behind; otherwise an effect still playing would pass
        // for a new one.
        effect.stop(true);
        effect.object().setActive(false);
        setMoney(400);
        (panel().*c.buy)();
        EXPECT_EQ(effect.object().activeSelf(), c.shown) << c.what;
        EXPECT_EQ(effect.isPlaying(), c.shown) << c.what;
        if (c.shown) {
            // Particles appear only as frames pass, so the count is read after two.
            frames(2);
            EXPECT_GT(effect.particleCount(), 0) << c.what;
            EXPECT_LT(glm::distance(effect.transform().position(),
                                    PlayerController::Instance()->transform().position()),
                      1e-4f)
                << c.what;
        }
    }
}

// Fingers on several cards in one frame: each press is paid from what the ones before it left,
// so the balance never goes below zero.
TEST_F(Upgrades, CardsPressedTogetherBuyOnlyWhatTheMoneyCovers) {
    // All three cards cost 400 here. With 799 the first press leaves 399 and the other two are
    // refused; with 1200 all three go through and leave zero.
    struct Case {
        int money;
        int bought;
    } cases[] = {{399, 0}, {400, 1}, {799, 1}, {800, 2}, {1200, 3}};
    auto upgrades = EvolutionManager::Upgrades();
    for (const auto& c : cases) {
        // The cases share one store, so every grade goes back to 1 to bring the prices back to
        // 400.
        for (const auto& u : upgrades)
            PlayerPrefs::SetInt(u.grade.key, 1);
        setMoney(c.money);
        int finger = 0;
        // Every card gets its own finger id, and no frame runs between the touches, so the panel
        // receives them all together.
        for (const auto& u : upgrades)
            touchDown(engine::Vec2((panel().*u.button)->transform().position()), finger++);
        finger = 0;
        for (const auto& u : upgrades)
            touchUp(engine::Vec2((panel().*u.button)->transform().position()), finger++);
        frames(2);
        int bought = 0;
        // Grades start at 1, so the grade less one is the number of steps bought for that card.
        for (const auto& u : upgrades)
            bought += PlayerPrefs::GetInt(u.grade.key) - 1;
        EXPECT_EQ(bought, c.bought) << c.money;
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), c.money - 400 * c.bought) << c.money;
        // Touches that land on cards must not count as the touch that starts the run, even when
        // the purchase is refused.
        EXPECT_EQ(State::gameState, GameState::Ready) << c.money;
    }
}

// Five fingers on one card in one frame are one purchase at the price of the grade it had; the
// cap holds whatever the balance.
TEST_F(Upgrades, FingersOnOneCardBuyOneStepPerFrame) {
    // The price at grade 2 is 800, so 2000 leaves 1200 and 799 buys nothing. Grade 5 costs 2000
    // and leads to the cap, 99999 - 2000 = 97999; at grade 6 nothing more is sold.
    struct Case {
        int grade, money, gradeAfter, moneyAfter;
    } cases[] = {{2, 2000, 3, 1200}, {2, 799, 2, 799}, {5, 99999, 6, 97999}, {6, 99999, 6, 99999}};
    for (const auto& c : cases) {
        PlayerPrefs::SetInt(NameCode::ScaleGrade, c.grade);
        setMoney(c.money);
        engine::Vec2 at(panel().upScaleBut->transform().position());
        for (int finger = 0; finger < 5; ++finger)
            touchDown(at, finger);
        for (int finger = 0; finger < 5; ++finger)
            touchUp(at, finger);
        frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::ScaleGrade), c.gradeAfter) << c.grade;
        EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), c.moneyAfter) << c.grade;
    }
    // Presses in the same frame by code as well: the second waits for the next frame.
    PlayerPrefs::SetInt(NameCode::ScaleGrade, 1);
    setMoney(2000);
    panel().UpScalePanel();
    panel().UpScalePanel();
    // The balance of 1600 would have covered the second call's 800, so it is the frame limit that
    // stops it and not the money.
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::ScaleGrade), 2);
    frames(1);
    panel().UpScalePanel();
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::ScaleGrade), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 2000 - 400 - 800);
}

// Each row of the upgrade table gets its own card, wired to its fields, and the cards stand side
// by side inside the reference screen's width without touching.
TEST_F(Upgrades, EveryUpgradeHasItsOwnCardAndTheCardsFitSideBySide) {
    auto upgrades = EvolutionManager::Upgrades();
    std::set<std::string> keys;
    // Lies far left of any card, so the first one passes the overlap check.
    float lastRight = -1e9f;
    for (const auto& u : upgrades) {
        SCOPED_TRACE(u.name);
        // insert reports false for a key already in the set, which would mean two upgrades sharing
        // one stored grade.
        EXPECT_TRUE(keys.insert(u.grade.key).second) << "a grade key shared with another row";
        EXPECT_EQ(u.grade.max, EvolutionManager::kMaxGrade + 1)
            << "the maxed grade must be storable";
        ASSERT_TRUE(panel().*u.button);
        ASSERT_TRUE(panel().*u.priceText);
        ASSERT_TRUE(panel().*u.maxedImage);
        engine::Object& card = (panel().*u.button)->object();
        EXPECT_EQ(card.name(), std::string(u.name) + "_Btn");
        const auto& rect = *card.get<engine::RectTransform>();
        // Takes the anchored position as the card's centre. The limits of -540 and 540 are
        // measured from the middle of a 1080-wide screen.
        float left = rect.anchoredPosition().x - rect.sizeDelta().x / 2;
        EXPECT_GT(left, lastRight) << "overlaps the card before it";
        EXPECT_GE(left, -540.0f);
        lastRight = left + rect.sizeDelta().x;
        EXPECT_LE(lastRight, 540.0f);
    }
}

namespace {

// Has no SetUp of its own, because the test starts the game with two levels and not with the
// default one.
class UpgradesOverLevels : public GameFixture {};

} // namespace

// Every level copy builds its own ball: a purchase on the second level changes the one in play.
TEST_F(UpgradesOverLevels, PurchaseOnTheSecondLevelReachesTheBallInPlay) {
    start({testLevel(), testLevel()});
    frames(2);
    // Kept only to compare addresses. The test goes on with the instance fetched after the level
    // change.
    PlayerController* first = PlayerController::Instance();
    LevelManager::Instance()->NextLevel();
    frames(2);
    PlayerController& ball = *PlayerController::Instance();
    ASSERT_NE(&ball, first);
    ASSERT_EQ(State::gameState, GameState::Ready);
    EvolutionManager& panel = *EvolutionManager::Instance();

    // Pays for both purchases at 400 each, with 400 to spare.
    PlayerPrefs::SetInt(NameCode::TotalMoney, 1200);
    frames(1);
    panel.UpScalePanel();
    frames(30); // the 0.3 s resize
    EXPECT_NEAR(ball.transform().localScale().x, 1.1f, 1e-5f);
    EXPECT_EQ(ball.canAdsorbedFoodNum, 110); // (1.1 - 1) x 100 + 100
    panel.UpPastePanel();
    frames(1);
    // The minimum carries only the bought capacity, 100 + 10. The scale's bonus is added on top of
    // it, so both purchases together give 120.
    EXPECT_EQ(ball.minimumAdsorbedFoodNum, 110);
    EXPECT_EQ(ball.canAdsorbedFoodNum, 120); // the bought 10 on top of the scale's 10
    EXPECT_LT(
        glm::distance(panel.evolveEffect->transform().position(), ball.transform().position()),
        1e-4f);
}
