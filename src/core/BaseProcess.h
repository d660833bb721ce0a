// A game phase run by the ProcessManager: registers itself under `processID` before its first
// frame, and when entered shows or hides its show list (by the once-only flags of the data
// store) and pans the camera to `cameraFollowTarget`. Derive from it; it is never used as is.
#pragma once

#include "core/EnumProcess.h"
#include "platform/core/Object.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

class BaseProcess : public engine::Behaviour {
public:
    // The once-only flag of the data store (the bool form of DataManager::DoOnce): answers
    // `listener` with the flag stored under `key`. The scene assembly points it at the data
    // store; unset, show lists are left as they are.
    static inline std::function<void(const std::string& key, std::function<void(bool)> listener)>
        DoOnce;
    // The camera pan to a world position (MainCameraController::Follow), set by the scene
    // assembly; unset, entering a process does not move the camera.
    static inline std::function<void(engine::Vec3 position)> Follow;

    EnumProcess processID = EnumProcess::None;
    std::vector<engine::Ref<engine::Object>> showObjs;
    engine::Ref<engine::Object> cameraFollowTarget;
    std::string progression01;

    void SetProcessId(EnumProcess processId) { processID = processId; }
    // `param` is for the deriving process; the base does not read it.
    virtual void EnterProcess(const std::any& param);
    virtual void LeaveProcess() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }

protected:
    BaseProcess() = default;
    void onStart() override;
    // Calls OnUpdate(1) every frame, so the current process gets it twice: here and from the
    // manager.
    void onUpdate() override { OnUpdate(1); }
};
