/*
 * Builds the panel registry at creation and answers lookups by class name. GetUI gathers the
 * panels, then SaveToDict keys them and publishes the static instance that lookUp goes through. A
 * lookup before that, or after the root is gone, logs an error and returns null.
 */
#include "ui/UIManager.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <fmt/core.h>

void UIManager::onCreate() {
    SingletonManager::onCreate();
    GetUI();
    SaveToDict();
}

void UIManager::GetUI() {
    UIList.clear();
    for (BaseUIManager* panel : object().getAllInChildren<BaseUIManager>(true))
        UIList.emplace_back(panel);
}

void UIManager::SaveToDict() {
    UIDic.clear();
    for (const auto& panel : UIList) {
        const std::string& name = panel->className();
        // A second panel of a class is a scene mistake; the first one keeps the key.
        if (!UIDic.emplace(name, panel).second)
            engine::Log::error(fmt::format("UIManager: duplicate panel {} on {} ignored", name,
                                           panel->object().name()));
    }
    instance = this;
}

BaseUIManager* UIManager::lookUp(const std::string& className) {
    UIManager* root = instance.get();
    if (!root) {
        engine::Log::error(fmt::format("UIManager: no UI root to find panel {}", className));
        return nullptr;
    }
    auto it = root->UIDic.find(className);
    // An entry can outlive its panel, so an emptied Ref counts as not found.
    if (it == root->UIDic.end() || !it->second) {
        engine::Log::error(fmt::format("UIManager: no panel {}", className));
        return nullptr;
    }
    return it->second.get();
}

engine::Vec2 UIManager::CanvasSize() const {
    const auto* rect = object().get<engine::RectTransform>();
    // A zero size means the root has no RectTransform; check for it before dividing.
    return rect ? rect->rectSize() : engine::Vec2(0);
}
