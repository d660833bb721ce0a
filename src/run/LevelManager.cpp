#include "run/LevelManager.h"

#include "ball/PlayerController.h"
#include "core/NameCode.h"
#include "economy/EvolutionManager.h"
#include "persistence/PlayerPrefs.h"
#include "persistence/StoredNumber.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

void LevelManager::onCreate() {
    SingletonManager::onCreate();
    LevelMessage = &scene().create(NameCode::LevelMessageParant);
    totalLevelNum = readStored(Stored::LevelNum, 1);
}

void LevelManager::onStart() {
    if (Levels.empty()) {
        // Nothing could be played: stop here rather than run a scene without a level.
        engine::Log::error("LevelManager: no level to load; the game stops");
        if (engine::Object* root = object().parent()) root->setActive(false);
        object().setActive(false);
        return;
    }
    LoadLevel();
}

void LevelManager::LoadLevel() {
    PlayerPrefs::SetInt(NameCode::LevelNum, totalLevelNum);
    int count = static_cast<int>(Levels.size());
    currentLevelNum = totalLevelNum > count ? scene().random().range(0, count) : totalLevelNum - 1;
    const engine::Template& level = Levels[static_cast<size_t>(currentLevelNum)];
    engine::Log::info("LevelManager: level {} plays {}", totalLevelNum, level.name);
    currentLevel = &scene().instantiate(level.build, level.name, LevelMessage.get());
    GameManager::Instance()->Init();
    if (UIManager* ui = UIManager::Instance()) ui->Init();
    PlayerController::Instance()->InitData();
    EvolutionManager::Instance()->InitData();
}

void LevelManager::NextLevel() {
    currentLevel->setActive(false);
    // Its endless tweens would run for the rest of the session.
    engine::Tweens& tweens = engine::tweensOf(scene());
    currentLevel->visit(true, [&](const engine::Object& o) {
        tweens.killEndlessTweensOf(o);
        return true;
    });
    // Finished copies stay, hidden for good, but as their root alone: their tracks, food and
    // props would add up to hundreds of megabytes over a long session, and a phone's browser
    // kills the tab long before. A copy is emptied only when the next level ends, so that what
    // its end started (tweens that complete, volumes that leave physics at the next step) has
    // played out as it would have.
    if (engine::Object* old = emptiedNext.get())
        for (engine::Object* part : old->children())
            scene().destroy(*part);
    emptiedNext = currentLevel;
    totalLevelNum = saturatingAdd(totalLevelNum, 1);
    // The victory screen stored this number with the reward at the Next tap; written again for
    // the developer keys, which skip the card.
    PlayerPrefs::SetInt(NameCode::LevelNum, totalLevelNum);
    PlayerPrefs::Save();
    LoadLevel();
}
