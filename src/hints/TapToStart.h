// The tap hint: a hand swaying left and right on the start screen until the press on the game
// that starts the run, which hides its parent (the whole hint).
#pragma once

#include "core/BaseBehaviour.h"

class TapToStart : public BaseBehaviour {
protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::RoutineTask Hand();
};
