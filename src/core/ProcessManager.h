// Keeps the registered processes by key and runs exactly one of them: switching leaves the
// current process and enters the next; every frame the current one gets OnUpdate(1).
#pragma once

#include "core/BaseProcess.h"
#include "core/EnumProcess.h"
#include "core/SingletonManager.h"

#include <any>
#include <optional>
#include <unordered_map>

class ProcessManager : public SingletonManager<ProcessManager> {
public:
    // The first registration of a key stays; a second one is logged and ignored. Before this
    // manager is created there is no map and nothing is registered.
    void RegisterProcess(EnumProcess stateId, BaseProcess& process);
    // False, changing nothing, for the current process's own id or an unregistered one.
    bool SetCurrentProcess(EnumProcess processId, const std::any& param = {});

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    std::optional<std::unordered_map<EnumProcess, engine::Ref<BaseProcess>>> processMap;
    engine::Ref<BaseProcess> currentProcess;
};
