// The persistent scene: cameras, the flow controller, the function managers, the UI root with
// its panels, the aim-line markers, and the level manager that creates the level in play.
#pragma once

#include "content/LevelFile.h"
#include "platform/app/World.h"

#include <vector>

struct GameSetup {
    std::vector<LevelData> levels; // in play order; at least one
    bool soundsLater = false;      // silent until loadGameSounds
};

// Builds the scene into the world; creation callbacks run once it is complete.
engine::Object& buildGameScene(engine::World& world, const GameSetup& setup);
// Makes the sound set (once a process) and gives the scene's sources their clips.
void loadGameSounds(engine::World& world);
