// The game held while the player cannot see it: no frame runs, the pause screen shows, and
// the tap that lets it go reaches nothing in the game; play goes on as before after it.
#include "app/GameApp.h"
#include "core/State.h"
#include "platform/app/World.h"
#include "platform/ui/Graphics.h"
#include "support/Scratch.h"
#include "ui/PausePanel.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Kind = engine::InputEvent::Kind;

void push(GameRun& run, Kind kind, glm::vec2 at = {270, 500}) {
    run.world().input().push({kind, 0, engine::Key::None, at});
}

int64_t framesRun(GameRun& run) {
    return run.world().scene().time().frame;
}

// Whether any part of the start screen's "TAP TO START" hint is drawn.
bool tapHintDrawn() {
    engine::Object* hint = PausePanel::Instance()->object().parent()->find("TapToStart");
    EXPECT_TRUE(hint);
    if (!hint) return false;
    auto graphics = hint->getAllInChildren<engine::Graphic>();
    EXPECT_FALSE(graphics.empty());
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const engine::Graphic* g) { return g->isActiveAndEnabled(); });
}

// A headless game on a fresh store, half a second in: the level waits for the first touch.
std::unique_ptr<GameRun> startHeadless() {
    GameOptions options;
    options.headless = true;
    options.assets = SCOOPTOSS_SOURCE_DIR "/assets";
    options.prefs = scratchPath("store.db").string();
    std::string error;
    auto run = GameRun::start(options, windowless(options, -1), error);
    EXPECT_TRUE(run) << error;
    for (int i = 0; run && i < 30; ++i)
        run->frame(1 / 60.0f);
    return run;
}

} // namespace

TEST(GameHold, StandsStillUntilATapAndTheTapStartsNothing) {
    auto run = startHeadless();
    ASSERT_TRUE(run);
    ASSERT_EQ(State::gameState, GameState::Ready);

    run->hold(PausePanel::ContinueText);
    ASSERT_TRUE(PausePanel::Instance());
    EXPECT_TRUE(PausePanel::Instance()->IsShown());
    EXPECT_FALSE(tapHintDrawn()) << "the start hint peeks out under the prompt";
    int64_t before = framesRun(*run);
    push(*run, Kind::TouchDown); // the press of the tap: held back
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(run->frame(5.0f)); // a long absence is no frame either
    EXPECT_EQ(framesRun(*run), before);
    EXPECT_TRUE(run->held());

    push(*run, Kind::TouchUp);
    for (int i = 0; i < 30; ++i)
        run->frame(1 / 60.0f);
    EXPECT_FALSE(run->held());
    EXPECT_FALSE(PausePanel::Instance()->IsShown());
    EXPECT_TRUE(tapHintDrawn());
    EXPECT_EQ(framesRun(*run), before + 30);
    EXPECT_EQ(State::gameState, GameState::Ready) << "the tap that lets go started the run";

    push(*run, Kind::TouchDown);
    for (int i = 0; i < 5; ++i)
        run->frame(1 / 60.0f);
    EXPECT_EQ(State::gameState, GameState::Playing);
    run->finish();
}

// A finger held on the aim as the game is held is let go, not lifted: play goes on still
// aiming, and the next press and lift throws.
TEST(GameHold, AFingerHeldThroughTheHoldThrowsNothingWhenPlayGoesOn) {
    auto run = startHeadless();
    ASSERT_TRUE(run);
    push(*run, Kind::TouchDown);
    for (int i = 0; i < 5; ++i)
        run->frame(1 / 60.0f);
    ASSERT_EQ(State::gameState, GameState::Playing);
    State::gameState = GameState::Throw; // the end of the track, the finger still down
    run->frame(1 / 60.0f);

    run->hold(PausePanel::ContinueText);
    push(*run, Kind::TouchDown);
    push(*run, Kind::TouchUp);
    for (int i = 0; i < 30; ++i)
        run->frame(1 / 60.0f);
    ASSERT_FALSE(run->held());
    EXPECT_EQ(State::gameState, GameState::Throw) << "the let-go finger threw";

    push(*run, Kind::TouchDown);
    run->frame(1 / 60.0f);
    push(*run, Kind::TouchUp);
    for (int i = 0; i < 3; ++i)
        run->frame(1 / 60.0f);
    EXPECT_EQ(State::gameState, GameState::Throwing);
    run->finish();
}
