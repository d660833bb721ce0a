/*
 * Joins the manager's phases on start, if there is a manager, and on entry applies the show list
 * before moving the camera.
 */
#include "core/BaseProcess.h"

#include "core/ProcessManager.h"

void BaseProcess::onStart() {
    if (ProcessManager* manager = ProcessManager::Instance())
        manager->RegisterProcess(processID, *this);
}

void BaseProcess::EnterProcess(const std::any& /*param*/) {
    if (DoOnce) {
        for (const engine::Ref<engine::Object>& shown : showObjs) {
            if (!shown) continue;
            // The object's name is the key, so objects with equal names share a flag. The listener
            // holds its own reference and checks it again, in case the object is gone when the
            // answer comes.
            DoOnce(shown->name(), [shown](bool on) {
                if (shown) shown->setActive(on);
            });
        }
    }
    if (cameraFollowTarget && Follow) Follow(cameraFollowTarget->transform().position());
}
