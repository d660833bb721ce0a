// A world-space UI element that sits on an anchor point and faces the way the main camera looks,
// placed every physics step.
#pragma once

#include "core/BaseBehaviour.h"

class WorldUIFollowObj : public BaseBehaviour {
public:
    engine::Ref<engine::Object> UI;
    engine::Ref<engine::Object> UIPos;

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    engine::Ref<engine::Object> camTrans;
};
