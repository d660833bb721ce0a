#include "content/LevelBoot.h"

#include "ball/PlayerController.h"
#include "content/LevelTemplate.h"
#include "economy/EvolutionManager.h"
#include "run/GameManager.h"

void LevelBoot::onStart() {
    const LevelData& level = levels.front();
    scene().instantiate(levelTemplate(level), level.name);
    GameManager::Instance()->Init();
    PlayerController::Instance()->InitData();
    EvolutionManager::Instance()->InitData();
}
