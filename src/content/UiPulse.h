// A decorative breathing of a UI element's scale while it is shown (victory effects).
#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tweens.h"

class UiPulse : public engine::Behaviour {
public:
    float peakScale = 1.2f; // times the resting scale
    float halfPeriodSeconds = 0.5f;
    float delaySeconds = 0; // so neighbours do not pulse in step

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Vec3 rest_{1};
    engine::Tween tween_;
};
