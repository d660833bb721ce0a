// The game held still while the player cannot see it: the page hidden, the window unfocused,
// the phone turned, or the page's first start before sound may play.
#include "app/GameApp.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "ui/PausePanel.h"

void GameRun::hold(const std::string& prompt) {
    if (PausePanel* panel = PausePanel::Instance()) panel->Show(prompt);
    if (held_) return;
    held_ = true;
    world_->input().holdBack(true);
    world_->audio().setPaused(true);
}

void GameRun::release() {
    held_ = false;
    world_->input().holdBack(false);
    world_->audio().setPaused(false);
    if (PausePanel* panel = PausePanel::Instance()) panel->Hide();
}
