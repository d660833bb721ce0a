#include "persistence/DebugManager.h"

#include "persistence/PlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

void DebugManager::onStart() {
    engine::Log::setEnabled(logEnabled);
}

void DebugManager::onUpdate() {
    if (!scene().service<engine::Input>()->keyDown(engine::Key::D)) return;
    // A wipe cannot be undone: the first press only asks.
    double now = scene().time().unscaledTotal;
    bool confirmed = now - armedAt <= kConfirmSeconds;
    armedAt = confirmed ? -1e9 : now;
    if (!confirmed) {
        engine::Log::error("DebugManager: press D again within 2 s to wipe the whole store");
        return;
    }
    engine::Log::info("DeleteAll:------------------------------------");
    PlayerPrefs::DeleteAll();
    // Flushed at once: a wipe is meant to hold after a restart, however the run ends.
    PlayerPrefs::Save();
}
