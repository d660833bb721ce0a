/*
 * Plays the game scene with synthetic touches and mouse events, checking what starts a run and how
 * the run ends. SetUp starts a scene for each test. Input is queued first and shows its effect
 * after frames() steps the world, so the tests push, step and then check. The state is the static
 * State::gameState, which a test may also set directly, and GameManager::Init() brings it back to
 * Ready between cases in one scene.
 */
#include "ball/PlayerController.h"
#include "core/State.h"
#include "platform/spline/SplineFollower.h"
#include "run/GameManager.h"
#include "support/GameFixture.h"

namespace {

class GameFlow : public GameFixture {
protected:
    void SetUp() override { start(); }
    engine::Vec2 overUpgradeButton() const { return {105, 165}; } // the scale button
};

} // namespace

TEST_F(GameFlow, StartsInReadyWithTheStartCameraLive) {
    EXPECT_EQ(State::gameState, GameState::Ready);
    GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.mainCamera->liveCamera(), game.vCamera_2.get());
    EXPECT_EQ(game.splineCtr->speed, 0);
}

TEST_F(GameFlow, StartTouchRules) {
    struct Case {
        const char* what;
        bool overUI;
        bool startsRun;
    } cases[] = {{"a new touch on the game view", false, true},
                 {"a touch over an upgrade button", true, false}};
    for (const auto& c : cases) {
        GameManager::Instance()->Init(); // Ready, with the upgrade panel shown
        frames(1);
        touchDown(c.overUI ? overUpgradeButton() : gameView());
        frames(1);
        EXPECT_EQ(State::gameState == GameState::Playing, c.startsRun) << c.what;
        // Lifting the finger and stepping leaves no touch held, so the touch of the next case
        // counts as a new one.
        touchUp(gameView());
        frames(2);
    }
}

// Only a touch starts the run. The desktop maps the mouse to finger 0 on purpose (that is how
// a desktop player plays); a touch screen, where the mouse is no finger, ignores a bare click.
TEST_F(GameFlow, MouseClickStartsOnlyWhereTheMouseActsAsAFinger) {
    struct Case {
        const char* what;
        bool mouseAsTouch;
        bool startsRun;
    } cases[] = {{"desktop", true, true}, {"touch screen", false, false}};
    for (const auto& c : cases) {
        world.input().setMouseAsTouch(c.mouseAsTouch);
        GameManager::Instance()->Init();
        frames(1);
        world.input().push({engine::InputEvent::Kind::MouseDown, 0, engine::Key::None, gameView()});
        frames(1);
        world.input().push({engine::InputEvent::Kind::MouseUp, 0, engine::Key::None, gameView()});
        frames(1);
        EXPECT_EQ(State::gameState == GameState::Playing, c.startsRun) << c.what;
        // The desktop case is already Playing here; the touch screen case goes on to show that the
        // ignored click did not block a real touch.
        if (c.startsRun) continue;
        touchDown(gameView());
        frames(1);
        EXPECT_EQ(State::gameState, GameState::Playing) << c.what << ": a touch starts it";
        touchUp(gameView());
        frames(1);
    }
}

TEST_F(GameFlow, SecondFingerAfterAFirstOverUIDoesNotStart) {
    touchDown(overUpgradeButton(), 0);
    frames(1);
    // Finger 0 is still down on the button, so this touch is over the free game view but is not
    // the first one.
    touchDown(gameView(), 1);
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Ready);
}

TEST_F(GameFlow, HeldTouchDoesNotStartButANewOneDoes) {
    // Outside Ready the touch starts nothing, so the finger is already down when Init() makes the
    // level ready.
    State::gameState = GameState::Completed;
    touchDown(gameView());
    frames(2);
    GameManager::Instance()->Init(); // a level load while the finger is held
    frames(2);
    EXPECT_EQ(State::gameState, GameState::Ready);
    touchUp(gameView());
    frames(1);
    touchDown(gameView());
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Playing);
}

TEST_F(GameFlow, RunReachesThrowCentredAndStopped) {
    touchDown(gameView());
    frames(1);
    GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.splineCtr->speed, GameManager::kRunSpeed);
    EXPECT_EQ(game.mainCamera->defaultBlendSeconds, GameManager::kRunBlendSeconds);
    // Steers the ball off the middle; without this the zero checks at the end would pass even if
    // nothing centred it.
    touchMove(gameView() + engine::Vec2(200, 0));
    frames(10);
    touchUp(gameView() + engine::Vec2(200, 0));
    ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
    // Thirty frames of 1/60 s are 0.5 s, longer than the 18 frames the centring takes.
    frames(30); // the 0.3 s centring
    EXPECT_FALSE(game.splineCtr->enabled());
    EXPECT_EQ(PlayerController::Instance()->move_x, 0);
    EXPECT_NEAR(PlayerController::Instance()->transform().position().x, 0, 1e-4);
}
