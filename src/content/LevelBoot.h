// Creates the first level before the first frame and runs the level set-up calls in order
// (flow controller, HUD, ball, upgrade panel). Runs before the other behaviours' first frame.
#pragma once

#include "content/LevelFile.h"
#include "core/BaseBehaviour.h"

#include <vector>

class LevelBoot : public BaseBehaviour {
public:
    std::vector<LevelData> levels;
    int totalLevelNum = 1;   // the player's level number, from 1
    int currentLevelNum = 0; // index into levels of the level in play
    int executionOrder() const override { return -100; }

protected:
    void onStart() override;
};
