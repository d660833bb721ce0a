/*
 * Drives the in-game display through a whole in-memory game and checks what it ends up showing:
 * fill bar, counters, level label, reward card, coin burst and track progress. A test usually
 * writes the source state (the ball's food counts, the stored money or a static hook), steps one
 * or more frames, then reads back texts, fill amounts and active flags. Frames have to run in
 * between because much of the display is refreshed per frame, while the level label is rebuilt by
 * Init. The hooks on UIManager are static and outlive a fixture, so a test that sets one has to
 * see it cleared.
 */
#include "ball/PlayerController.h"
#include "content/FoodPrefabs.h"
#include "content/UiArtPack.h"
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "persistence/PlayerPrefs.h"
#include "platform/camera/Camera.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/RectTransform.h"
#include "pools/LPoolManager.h"
#include "run/GameManager.h"
#include "support/GameFixture.h"
#include "ui/LevelProgress.h"
#include "ui/UIManager.h"

#include <cmath>

namespace {

class Hud : public GameFixture {
protected:
    void SetUp() override {
        start();
        frames(1); // the level's own first frame (the ball resets its count there)
    }
    // The hook is static and one test's lambda captures a local counter by reference; left set, it
    // would dangle once that test returned.
    void TearDown() override { UIManager::NextLevelHook = nullptr; }
    UIManager& ui() { return *UIManager::Instance(); }
    // The container that is shown and hidden is the parent of the fill image, so visibility is
    // read here and the amount on `progress`.
    engine::Object& bar() { return *ui().progress->object().parent(); }
};

} // namespace

// One frame moves the fill by 5/60 of its distance to carried/capacity. From 0.9 with 300 of 100
// the target is 3, so the step gives 0.9 + 2.1 * 5/60 = 1.075, which must show as 1. A capacity of
// zero or less counts as a target of 0, which avoids the division.
TEST_F(Hud, FillBarSmoothsTowardsCarriedOverCapacity) {
    struct Case {
        const char* what;
        int carried, capacity;
        float startFill, afterOneFrame; // at 60 frames per second: t = 5/60
    } cases[] = {
        {"half full from empty", 50, 100, 0, 0.5f * 5 / 60},
        {"over capacity aims at a full bar", 300, 100, 0.9f, 0.9f + (3 - 0.9f) * 5 / 60},
        {"over capacity never shows past full", 300, 100, 1, 1},
        {"no capacity: empty, never NaN", 0, 0, 0, 0},
        {"no capacity drains a full bar", 5, 0, 1, 1 - 5.0f / 60},
        {"negative capacity drains too", 5, -3, 1, 1 - 5.0f / 60},
    };
    PlayerController& ball = *PlayerController::Instance();
    for (const auto& c : cases) {
        ball.curAdsorbedFoodNum = c.carried;
        ball.canAdsorbedFoodNum = c.capacity;
        ui().progress->fillAmount = c.startFill;
        frames(1);
        float fill = ui().progress->fillAmount;
        EXPECT_FALSE(std::isnan(fill)) << c.what;
        // The table holds the unclamped step, so the cap at a full bar is applied here.
        EXPECT_NEAR(fill, std::min(c.afterOneFrame, 1.0f), 1e-5f) << c.what;
    }
    ball.curAdsorbedFoodNum = 50;
    ball.canAdsorbedFoodNum = 100;
    // Each frame leaves 55/60 of the gap, so after 120 frames about 0.00003 of it remains, far
    // inside the tolerance.
    frames(120);
    EXPECT_NEAR(ui().progress->fillAmount, 0.5f, 1e-3f) << "settles on the ratio";
}

// Beside the bar: what is carried against what fits, after a real pickup too.
TEST_F(Hud, FillCountShowsCarriedAgainstCapacity) {
    engine::Text& count = *ui().progressCount;
    PlayerController& ball = *PlayerController::Instance();
    ball.curAdsorbedFoodNum = 37;
    ball.canAdsorbedFoodNum = 100;
    frames(1);
    EXPECT_EQ(count.text, "37/100");
    // This is a copy, so raising its worth to 3 leaves the shared kind table alone; 37 carried
    // plus 3 must then read 40.
    FoodKind candy = *findFoodKind("candy");
    candy.attractNum = 3;
    engine::Object& food = world.scene().instantiate(foodTemplate(candy).build, "food");
    food.transform().setPosition(ball.icePlayer->transform().position() +
                                 engine::Vec3(0.62f, 0, 0));
    frames(2);
    // Stops here if the pickup failed, so that a missed contact is not mistaken for a wrong label.
    ASSERT_EQ(ball.curAdsorbedFoodNum, 40) << "the food did not stick";
    EXPECT_EQ(count.text, "40/100");
}

TEST_F(Hud, MoneyCounterShowsTheStoredBalanceEveryFrame) {
    // The balance is written straight to the store and no UI method is called, so the counter
    // passes by reading the store during the frame.
    PlayerPrefs::SetInt(NameCode::TotalMoney, 777);
    frames(1);
    EXPECT_EQ(ui().moneyText->text, "777");
}

// The number shown is `total`, while the prefix depends on `current`, which counts from zero: 9
// still gets "Level", 10 does not, and total 37 with current 4 reads "Level 37".
TEST_F(Hud, LevelLabelHasThePrefixForTheFirstTenTemplatesOnly) {
    struct Case {
        int total, current;
        const char* label;
    } cases[] = {{1, 0, "Level 1"}, {10, 9, "Level 10"}, {11, 10, "11"}, {37, 4, "Level 37"}};
    for (const auto& c : cases) {
        UIManager::LevelNumbersHook = [c] { return UIManager::LevelNumbers{c.total, c.current}; };
        ui().Init();
        EXPECT_EQ(ui().levelText->text, c.label);
    }
}

// The numbers the game writes into the pills and the reward card stay inside their boxes however
// long they grow; short ones keep the size they were laid out at.
TEST_F(Hud, LongNumbersShrinkToStayInsideTheirBoxes) {
    const engine::Font& font = gameUiArt().font;
    struct Case {
        int money, level;
        const char* reward;
    } cases[] = {{0, 1, "+100"}, {2147483647, 123456, "+2147483647"}, {77, 9, "+1"}};
    // These three are the texts whose content grows with play: balance, level number and reward.
    engine::Text* texts[] = {ui().moneyText.get(), ui().levelText.get(), ui().getMoneyCount.get()};
    ui().victoryShow->object().setActive(true);
    frames(1);
    // Sizes are recorded before any long number is written, as the reference for text that fits.
    // The cases then run short, long, short, so the last one also proves that a shrunken text
    // grows back.
    std::vector<float> laidOut;
    for (engine::Text* t : texts)
        laidOut.push_back(t->fontSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        PlayerPrefs::SetInt(NameCode::TotalMoney, c.money);
        // A current of 0 keeps the "Level" prefix, so the label is tested in its longer form, such
        // as "Level 123456".
        UIManager::LevelNumbersHook = [c] { return UIManager::LevelNumbers{c.level, 0}; };
        ui().Init();
        ui().getMoneyCount->text = c.reward;
        frames(1);
        for (size_t i = 0; i < std::size(texts); ++i) {
            const engine::Text& t = *texts[i];
            float box = t.object().get<engine::RectTransform>()->rectSize().x;
            float wide = font.lineWidth(t.text, t.fontSize, t.bold);
            EXPECT_LE(wide, box * 1.001f) << "\"" << t.text << "\" runs out of its box";
            // Measures the text at its original size: if it would have fitted there, the size must
            // be exactly the original one.
            if (font.lineWidth(t.text, laidOut[i], t.bold) <= box) {
                EXPECT_EQ(t.fontSize, laidOut[i]) << "\"" << t.text << "\" shrank for nothing";
            }
        }
    }
    UIManager::LevelNumbersHook = nullptr;
}

TEST_F(Hud, FirstLevelIsLabelledLevelOne) {
    EXPECT_EQ(ui().levelText->text, "Level 1");
}

TEST_F(Hud, BarContainerFollowsTheRun) {
    EXPECT_FALSE(bar().activeSelf());
    EXPECT_EQ(ui().progress->fillAmount, 0);
    touchDown(gameView());
    frames(1);
    EXPECT_TRUE(bar().activeSelf()) << "shown once the run starts";
    touchUp(gameView());
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    EXPECT_FALSE(bar().activeSelf()) << "hidden at the end of the track";
    // A non-zero amount is planted first, otherwise the check for an empty bar after Init could
    // pass without Init doing anything.
    ui().progress->fillAmount = 0.7f;
    GameManager::Instance()->Init();
    EXPECT_FALSE(bar().activeSelf());
    EXPECT_EQ(ui().progress->fillAmount, 0) << "a level load empties it";
}

// Two presses fall in one frame and a third in a later one, all within the wait. The lock must
// swallow the last two, so 500 + 120 gives 620 once, with one vibration and one level change.
TEST_F(Hud, NextPressedTwiceCreditsOnceAndAdvancesOnce) {
    int nextLevels = 0;
    UIManager::NextLevelHook = [&] { ++nextLevels; };
    PlayerPrefs::SetInt(NameCode::TotalMoney, 500);
    frames(1);
    ui().getMoney = 120;
    ui().victoryShow->object().setActive(true);
    ui().happyEffec->setActive(true);
    size_t pulses = vibrator.requests.size();

    ui().NextButOnclick();
    ui().NextButOnclick();
    frames(1);
    ui().NextButOnclick();
    EXPECT_EQ(ui().moneyText->text, "620") << "the counter jumps in the frame of the press";
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 620);
    EXPECT_EQ(vibrator.requests.size(), pulses + 1);

    // 125 frames are about 2.08 s, just past the wait.
    frames(125); // the 2 s wait, then the next level
    EXPECT_EQ(nextLevels, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(NameCode::TotalMoney), 620);
    EXPECT_FALSE(ui().victoryShow->object().activeSelf());
    EXPECT_FALSE(ui().happyEffec->activeSelf());
    EXPECT_NEAR(ui().UIMoneyEndPos->transform().localScale().y, 1, 1e-4f)
        << "the pulse ends on the resting scale";
    ui().Init();
    EXPECT_FALSE(ui().NextButLocked()) << "a level load unlocks Next";
}

// Deactivating the object stops the routine before it can release its own lock, and reactivating
// does not resume it. Without the reset in Init, Next would stay dead on the following level.
TEST_F(Hud, InitClearsTheLockOfACutShortRoutine) {
    ui().NextButOnclick();
    ui().object().setActive(false); // stops the routine mid-wait
    ui().object().setActive(true);
    EXPECT_TRUE(ui().NextButLocked());
    ui().Init();
    EXPECT_FALSE(ui().NextButLocked());
}

namespace {

// Odd screen sizes make the half-pixel offset of the start formula visible.
class CoinBurst : public GameFixture {
protected:
    void SetUp() override {
        // Set before the scene is built, so the canvas size read later belongs to this odd-sized
        // screen.
        world.setScreenSize(541, 961);
        start();
    }
};

} // namespace

TEST_F(CoinBurst, SixteenCoinsFromTheCentreDiagonalIntoTheCounter) {
    UIManager& ui = *UIManager::Instance();
    Pool& coins = *LPoolManager::dic.at(NameCode::PoolUIMoney);
    const int W = 541, H = 961;
    engine::Vec2 S = ui.CanvasSize();
    int checked = 0;
    // The routine's first coin is placed inside the start call, before any tween moves it;
    // every later coin is placed during a frame's routine phase, before that frame's tweens.
    auto checkNewest = [&] {
        engine::Object& coin = *coins.queue.back();
        engine::Vec3 p = coin.get<engine::RectTransform>()->anchoredPosition3D();
        // Inverts a start position of (r - 0.5) / W * S.x to recover r. Both axes must give the
        // same whole number, from -200 to 199, which puts the coin on the diagonal.
        float rx = p.x / S.x * W + 0.5f; // r, from the x formula
        float ry = p.y / S.y * H + 0.5f;
        EXPECT_NEAR(rx, ry, 1e-2f) << "on the diagonal";
        EXPECT_NEAR(rx, std::round(rx), 1e-2f);
        EXPECT_GE(std::round(rx), -200);
        EXPECT_LE(std::round(rx), 199);
        EXPECT_EQ(coin.parent(), &ui.object());
        EXPECT_EQ(coin.layer(), NameCode::LayerUI);
        ++checked;
    };
    // An empty hook takes the place of the level change, since 200 frames run past the 2 s wait.
    // It is cleared at the end because this fixture has no TearDown for it.
    UIManager::NextLevelHook = [] {};
    ui.NextButOnclick();
    checkNewest();
    frames(200);
    EXPECT_EQ(coins.runTimeSize(), 16) << "no coin beyond one burst was made";
    int underRoot = 0;
    // The queue holds coins that were handed back, so finding all 16 here, inactive and at the
    // counter, shows that each one finished its flight.
    for (const auto& coin : coins.queue) {
        underRoot += coin->parent() == &ui.object();
        EXPECT_FALSE(coin->activeSelf()) << "landed coins are handed back";
        EXPECT_NEAR(
            glm::distance(coin->transform().position(), ui.UIMoneyEndPos->transform().position()),
            0, 1e-2f);
    }
    EXPECT_EQ(underRoot, 16);
    EXPECT_EQ(checked, 1);
    UIManager::NextLevelHook = nullptr;
}

// The share is clamped at both ends: 10 of 50 gives 0.2, -2 gives 0 and 61 gives 1. A zero length
// gives 0 instead of dividing.
TEST(LevelProgressShare, IsTheDistanceOverTheLengthWithinTheTrack) {
    struct Case {
        float distance, length, share;
    } cases[] = {{10, 50, 0.2f}, {0, 50, 0}, {-2, 50, 0}, {50, 50, 1}, {61, 50, 1}, {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LevelProgress::Fraction(c.distance, c.length), c.share) << c.distance;
}

// On a straight track of 50 units at the run's speed of 5, two seconds in the ball is a fifth
// of the way: the bar fills to there and its ball marker stands there; the numbers are this
// level's and the next; the bar goes when the throw begins.
TEST_F(GameFixture, LevelProgressFollowsTheBallFromStartToFinish) {
    start({testLevel(50)});
    frames(1);
    auto& progress = *world.scene().find("UIRoot")->get<LevelProgress>();
    EXPECT_TRUE(progress.bar->activeSelf()) << "shown while the level waits";
    EXPECT_EQ(progress.fraction(), 0);
    EXPECT_EQ(progress.fromText->text, "1");
    EXPECT_EQ(progress.toText->text, "2");

    touchDown(gameView());
    frames(1);
    auto& follower =
        *PlayerController::Instance()->object().parent()->get<engine::SplineFollower>();
    // Measured from here because the follower may already have moved in the first frame; 120
    // frames at speed 5 then add 10 units.
    float startedAt = follower.distance();
    frames(120);
    float travelled = follower.distance() - startedAt;
    ASSERT_NEAR(travelled, 10, 0.1f) << "the run's speed is not 5";
    frames(1);
    // Within a frame of travel: the bar may read the follower before it moves.
    EXPECT_NEAR(progress.fraction(), follower.distance() / 50, 0.1f / 50);
    EXPECT_NEAR(progress.fraction(), 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(progress.fill->fillAmount, progress.fraction());
    auto* marker = progress.marker->get<engine::RectTransform>();
    EXPECT_NEAR(marker->anchoredPosition().x, progress.span * progress.fraction(), 1e-3f);
    touchUp(gameView());
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    frames(1);
    EXPECT_FALSE(progress.bar->activeSelf()) << "still shown over the throw";
}

// The progress bar leaves the road's far end in sight: on a wide screen that end, and the girl
// waiting there with her cone, is in the middle of the top row all through the run.
TEST_F(GameFixture, LevelProgressLeavesTheGirlInSightThroughTheRun) {
    start({testLevel(50)});
    touchDown(gameView());
    // Resized after the start, so the layout has to adapt to the wide screen while the game is
    // running.
    world.setScreenSize(1280, 720);
    frames(1);
    const engine::Camera& camera = *engine::Camera::main(world.scene());
    const engine::Object& bar = *world.scene().find("UIRoot")->get<LevelProgress>()->bar;
    // The bar's local rectangle, scaled and shifted by its world transform, is compared directly
    // with the camera's screen coordinates of the cone.
    engine::UiRect r = bar.get<engine::RectTransform>()->localRect();
    engine::Vec3 at = bar.transform().position(), scale = bar.transform().lossyScale();
    const engine::Transform& cone = LevelMessage::Instance()->iceCreamT->transform();
    int hidden = 0, frame = 0;
    for (; State::gameState == GameState::Playing && frame < 600; ++frame) {
        frames(1);
        engine::Vec3 seen = camera.worldToScreen(cone.position());
        if (seen.x > at.x + r.min.x * scale.x && seen.x < at.x + r.max().x * scale.x &&
            seen.y > at.y + r.min.y * scale.y && seen.y < at.y + r.max().y * scale.y)
            ++hidden;
    }
    // Guards against an empty pass: if the run ended at once, no frame would have been examined
    // and `hidden` would still be 0.
    EXPECT_GT(frame, 60);
    EXPECT_EQ(hidden, 0) << "frames with the girl's cone behind the progress bar";
}
