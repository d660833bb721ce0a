/*
 * Swings the scale between rest and peak without end while enabled, taking the resting scale anew
 * each time.
 */
#include "content/UiPulse.h"

#include "platform/core/Object.h"

void UiPulse::onEnable() {
    rest_ = transform().localScale();
    tween_ = engine::tweensOf(object())
                 .scale(object(), rest_ * peakScale, halfPeriodSeconds)
                 .ease(engine::Ease::InOutSine)
                 .loops(-1, engine::LoopType::Yoyo)
                 .delay(delaySeconds);
}

void UiPulse::onDisable() {
    tween_.kill();
    // Without this the next onEnable would take a half-grown scale as the resting one.
    transform().setLocalScale(rest_);
}
