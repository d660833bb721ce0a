// Cues over the HUD: the prompt while the aim swings, and "FULL" while the ball rolls at its
// capacity (food it touches then stays on the track).
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"

class HudCues : public BaseBehaviour {
public:
    engine::Ref<engine::Object> throwPrompt;
    engine::Ref<engine::Object> fullCue;

protected:
    void onUpdate() override;
};
