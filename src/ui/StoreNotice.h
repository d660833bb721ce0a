// Says it on screen when nothing of this run will be kept (the store is read-only, the disk or
// the browser's storage is full or blocked, or the game is open elsewhere): the console alone
// is not where a player looks. Shown from the first frame for a few seconds.
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/ui/Graphics.h"

#include <string>

class StoreNotice : public BaseBehaviour {
public:
    static constexpr float kShowSeconds = 6;

    engine::Ref<engine::Object> panel; // titled "Progress will not be saved"
    engine::Ref<engine::Text> reason;

    // Why, as the store says it; "" when the store saves.
    static std::string Reason();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    float shownFor = 0;
};
