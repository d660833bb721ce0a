// A world message that faces the way the camera looks, sits on an anchor point and grows as
// `target` comes near: full size (maxScale) up to sqrt(k / maxScale), then k / d², none beyond
// maxDis. Without a target it measures to the ball, so a message can wait for the run.
#pragma once

#include "core/BaseBehaviour.h"

class MsgTips : public BaseBehaviour {
public:
    engine::Ref<engine::Object> UI;
    engine::Ref<engine::Object> uiPos;
    float maxScale = 0.05f;
    float k = 0.2f;
    float maxDis = 3; // world units

    void ShowMsgTips();
    void SetScale();
    float Calculate(float dis) const;
    engine::Ref<engine::Object> target;

protected:
    void onEnable() override;
    void onLateUpdate() override;
};
