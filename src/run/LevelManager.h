// The level list and the player's place in it: creates the level copy for the stored level
// number (the list in order, then at random), sets the run up for it, and moves on to the next
// level. Finished level copies are deactivated and kept under "LevelMessageParant", their endless
// tweens stopped; from the end of the level after, a copy keeps only its root.
#pragma once

#include "core/SingletonManager.h"

#include <vector>

class LevelManager : public SingletonManager<LevelManager> {
public:
    std::vector<engine::Template> Levels; // the playing order
    int totalLevelNum = 1;                // the player's level number, from 1; stored as "LevelNum"
    int currentLevelNum = 0;              // index into Levels of the level in play
    engine::Ref<engine::Object> currentLevel;

    void LoadLevel();
    // Called by the victory screen once the reward is credited.
    void NextLevel();
    void RetryLevel() {}
    engine::Object* GetCurrentLevel() const { return currentLevel.get(); }

    // Its level is built before anyone else's first frame looks for it.
    int executionOrder() const override { return -100; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDisable() override { Ondestroy(); }

private:
    engine::Ref<engine::Object> LevelMessage; // parent of every level copy
    engine::Ref<engine::Object> emptiedNext;  // the copy finished last, still whole
};
