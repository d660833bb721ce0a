#include "core/FuncManager.h"

#include "core/NameCode.h"
#include "platform/prefs/Prefs.h"

void FuncManager::onCreate() {
    instance = this; // a later FuncManager replaces an earlier one
    GetManagers();
    SaveToDict();
}

void FuncManager::GetManagers() {
    managers.clear();
    for (BaseFuncManager* manager : object().getAllInChildren<BaseFuncManager>(true))
        managers.emplace_back(manager);
}

void FuncManager::SaveToDict() {
    managerDict.clear();
    for (const engine::Ref<BaseFuncManager>& manager : managers)
        managerDict.try_emplace(manager->className(), manager);
}

void FuncManager::ResetLevel() {
    // The store comes as the scene's service: core stands below the game's persistence layer.
    if (auto* prefs = scene().service<engine::Prefs>()) prefs->setInt(NameCode::PreleveNo, 1);
}
