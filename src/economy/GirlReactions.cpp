#include "economy/GirlReactions.h"

#include "audio/VibratorManager.h"
#include "core/LevelMessage.h"
#include "core/State.h"
#include "ui/UIManager.h"

namespace {

// Lets a scene leave an effect unset: an empty reference is skipped.
void setActive(const engine::Ref<engine::Object>& object, bool on) {
    if (object) object->setActive(on);
}

// Undoes the throw's zoom, then shows the victory screen with the mood's effect. The rating
// label has been read by now: left up, it would hang behind the card as the camera pulls back.
void showVictory(bool happy) {
    if (LevelMessage* level = LevelMessage::Instance(); level && level->textPro)
        level->textPro->object().setActive(false);
    if (GirlReactionHooks::RestoreRunCamera) GirlReactionHooks::RestoreRunCamera();
    UIManager& ui = *UIManager::Instance();
    if (ui.victoryShow) ui.victoryShow->object().setActive(true);
    setActive(happy ? ui.happyEffec : ui.disappointEffect, true);
}

} // namespace

void HappyAnim::onStateEnter(engine::Animator&) {
    setActive(LevelMessage::Instance()->rainBowEffects, true);
    State::gameState = GameState::Completed;
}

void HappyAnim::onStateExit(engine::Animator&) {
    showVictory(true);
}

// Turns the rainbow off explicitly, as the crying reaction does, so it can't show beside the sick
// effect.
void SickAnim::onStateEnter(engine::Animator&) {
    LevelMessage& level = *LevelMessage::Instance();
    setActive(level.rainBowEffects, false);
    if (level.sickEffect) level.sickEffect->object().setActive(true);
    State::gameState = GameState::Completed;
}

void SickAnim::onStateExit(engine::Animator&) {
    showVictory(false);
}

void CryingAnim::onStateEnter(engine::Animator&) {
    VibratorManager::Trigger(2);
    LevelMessage& level = *LevelMessage::Instance();
    setActive(level.rainBowEffects, false);
    setActive(level.cryEffects, true);
    State::gameState = GameState::Completed;
}

void CryingAnim::onStateExit(engine::Animator&) {
    showVictory(false);
}
