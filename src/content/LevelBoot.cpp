#include "content/LevelBoot.h"

#include "ball/PlayerController.h"
#include "content/LevelTemplate.h"
#include "core/NameCode.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

#include <algorithm>

void LevelBoot::onStart() {
    // The stored level number picks the level, so a run continues where the player left off.
    totalLevelNum = std::max(1, PlayerPrefs::GetInt(NameCode::LevelNum, 1));
    currentLevelNum = (totalLevelNum - 1) % static_cast<int>(levels.size());
    const LevelData& level = levels[static_cast<size_t>(currentLevelNum)];
    scene().instantiate(levelTemplate(level), level.name);
    GameManager::Instance()->Init();
    UIManager::Instance()->Init();
    PlayerController::Instance()->InitData();
    EvolutionManager::Instance()->InitData();
}
