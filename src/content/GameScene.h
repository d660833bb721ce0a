// The persistent scene: cameras, the flow controller, the function managers, the UI root with
// its panels, the aim-line markers, and the level manager that creates the level in play.
#pragma once

#include "content/LevelFile.h"
#include "platform/app/World.h"

#include <vector>

struct GameSetup {
    std::vector<LevelData> levels; // in play order; at least one
};

// Builds the scene into the world; creation callbacks run once it is complete.
engine::Object& buildGameScene(engine::World& world, const GameSetup& setup);
