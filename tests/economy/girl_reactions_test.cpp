// The girl's reactions: entering one ends the run and sets the mood effects; leaving it puts
// the run camera back and shows the victory screen with the matching effect.
#include "core/LevelMessage.h"
#include "core/NameCode.h"
#include "core/State.h"
#include "run/GameManager.h"
#include "support/GameFixture.h"
#include "ui/UIManager.h"

namespace {

// One row of expectations for one trigger. The trigger also becomes the name of the test instance,
// so it must be unique among the rows and hold only letters, digits and underscores.
struct Reaction {
    const char* trigger;
    bool rainbow, tears, bubbles, buzzes, happyEffect;
};

class GirlReaction : public GameFixture, public ::testing::WithParamInterface<Reaction> {
protected:
    // The run has to be started before the widgets are made, because they are hung on the UI
    // manager of the running scene.
    void SetUp() override {
        start();
        // The victory widgets the UI root carries.
        UIManager& ui = *UIManager::Instance();
        engine::Object& victory = world.scene().create("Victory");
        ui.victoryShow = &victory.add<engine::Image>();
        ui.happyEffec = &world.scene().create("Happy", &victory);
        ui.disappointEffect = &world.scene().create("Disappoint", &victory);
        // All three start hidden, so finding one active later shows that the reaction switched it
        // on.
        victory.setActive(false);
        ui.happyEffec->setActive(false);
        ui.disappointEffect->setActive(false);
        touchDown(gameView());
        ASSERT_TRUE(runUntil([] { return State::gameState == GameState::Throw; }));
        // The state is moved on by hand from Throw to Throwing, so the test needs no real throw
        // before it triggers a reaction.
        State::gameState = GameState::Throwing;
        GameManager& game = *GameManager::Instance();
        game.vcBody->trackedObjectOffset = {-2, 1, -1}; // zoomed by the flight
        game.vcBody->cameraDistance = 6.5f;
    }
};

} // namespace

TEST_P(GirlReaction, EnterEndsTheRunLeaveShowsTheVictory) {
    const Reaction& r = GetParam();
    LevelMessage& level = *LevelMessage::Instance();
    UIManager& ui = *UIManager::Instance();
    // Requests made earlier in the run are counted out. A row with buzzes false therefore demands
    // that the reaction adds none.
    size_t buzzes = vibrator.requests.size();
    level.textPro->object().setActive(true); // the rating shows it
    level.girlAnim->setTrigger(r.trigger);
    // One frame is enough for the trigger to take effect, and the checks below look at the moment
    // of entering.
    frames(1);
    EXPECT_EQ(State::gameState, GameState::Completed);
    EXPECT_EQ(level.rainBowEffects->activeSelf(), r.rainbow);
    EXPECT_EQ(level.cryEffects->activeSelf(), r.tears);
    EXPECT_EQ(level.sickEffect->object().activeSelf(), r.bubbles);
    EXPECT_EQ(vibrator.requests.size() > buzzes, r.buzzes);
    EXPECT_FALSE(ui.victoryShow->object().activeSelf()) << "only once the reaction has played";

    // Reaching Idle means the reaction's state has been left. The 600 bounds the wait, so a
    // reaction that never ends fails here.
    ASSERT_TRUE(runUntil([&] { return level.girlAnim->isInState("Idle"); }, 600));
    GameManager& game = *GameManager::Instance();
    EXPECT_EQ(game.vcBody->trackedObjectOffset, game.vcBodyV3);
    EXPECT_EQ(game.vcAim->trackedObjectOffset, game.vcAimV3);
    // SetUp left the distance at 6.5, so 3 can only come from a reset on leaving.
    EXPECT_EQ(game.vcBody->cameraDistance, 3);
    EXPECT_TRUE(ui.victoryShow->object().activeSelf());
    EXPECT_FALSE(level.textPro->object().activeSelf()) << "the rating hangs behind the card";
    EXPECT_EQ(ui.happyEffec->activeSelf(), r.happyEffect);
    EXPECT_EQ(ui.disappointEffect->activeSelf(), !r.happyEffect);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, GirlReaction,
    ::testing::Values(Reaction{NameCode::HappyAnim, true, false, false, false, true},
                      Reaction{NameCode::SickAnim, false, false, true, false, false},
                      Reaction{NameCode::CryingAnim, false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.trigger); });
