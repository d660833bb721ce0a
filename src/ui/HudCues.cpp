/*
 * Polls the game state and the ball's load each frame and switches two optional cue objects to
 * match.
 */
#include "ui/HudCues.h"

#include "ball/PlayerController.h"
#include "core/State.h"

void HudCues::onUpdate() {
    GameState state = State::gameState;
    if (throwPrompt) throwPrompt->setActive(state == GameState::Throw);
    if (!fullCue) return;
    const PlayerController* ball = PlayerController::Instance();
    // Without the test for a positive capacity, 0 of 0 would count as full.
    bool full = ball && ball->canAdsorbedFoodNum > 0 &&
                ball->curAdsorbedFoodNum >= ball->canAdsorbedFoodNum;
    fullCue->setActive(state == GameState::Playing && full);
}
