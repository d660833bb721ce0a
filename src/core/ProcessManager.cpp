/*
 * Drives one process at a time from a keyed map: registration fills the map, a switch looks its
 * target up there, and each frame updates whichever process is current.
 */
#include "core/ProcessManager.h"

#include "platform/core/Log.h"

void ProcessManager::onCreate() {
    SingletonManager::onCreate();
    currentProcess = nullptr;
    processMap.emplace();
}

void ProcessManager::onUpdate() {
    if (currentProcess) currentProcess->OnUpdate(1);
}

void ProcessManager::RegisterProcess(EnumProcess stateId, BaseProcess& process) {
    if (!processMap) return;
    if (!processMap->try_emplace(stateId, &process).second)
        engine::Log::info("processMap have the same key:{}", ToString(stateId));
}

bool ProcessManager::SetCurrentProcess(EnumProcess processId, const std::any& param) {
    // A destroyed current process reads as null, so its id no longer blocks a switch.
    if (currentProcess && currentProcess->processID == processId) return false;
    BaseProcess* next = nullptr;
    if (processMap) {
        auto found = processMap->find(processId);
        if (found != processMap->end()) next = found->second.get(); // null if it was destroyed
    }
    if (!next) {
        engine::Log::info("SetCurrentProcess is null:{}", ToString(processId));
        return false;
    }
    // A process reads as "<object name> (<class name>)" in the log.
    engine::Log::info("nextProcess：{} ({})", next->object().name(), next->className());
    if (currentProcess) currentProcess->LeaveProcess();
    currentProcess = next;
    // Entered only after currentProcess is set, so a switch requested inside EnterProcess leaves
    // this process, not the previous one.
    next->EnterProcess(param);
    return true;
}
