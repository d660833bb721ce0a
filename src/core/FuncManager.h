// Hands out the function managers (sound, data, pools, vibration) that sit below one scene
// object, by class. The list is taken once, when the FuncManager is created, inactive objects
// included; managers added later are not found.
#pragma once

#include "core/BaseBehaviour.h"
#include "core/BaseFuncManager.h"

#include <string>
#include <unordered_map>
#include <vector>

class FuncManager : public BaseBehaviour {
public:
    // The manager of class T under the last FuncManager created; null when there is none.
    template <class T> static T* GetManager() {
        if (!instance) return nullptr;
        auto found = instance->managerDict.find(engine::classNameOf<T>());
        if (found == instance->managerDict.end()) return nullptr;
        return dynamic_cast<T*>(found->second.get());
    }
    // Puts the "leveNo" level counter back to 1 (a scene control may call it).
    void ResetLevel();

protected:
    void onCreate() override;

private:
    void GetManagers();
    // One entry per class name; of two managers of one class the first in hierarchy order wins.
    void SaveToDict();

    std::vector<engine::Ref<BaseFuncManager>> managers;
    std::unordered_map<std::string, engine::Ref<BaseFuncManager>> managerDict;
    static inline engine::Ref<FuncManager> instance;
};
