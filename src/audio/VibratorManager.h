// Haptic feedback behind a persistent on/off switch. Class-wide, so callers never need the
// instance; the one scene instance loads the switch and counts the cool-down down every frame.
#pragma once

#include "core/BaseFuncManager.h"
#include "platform/core/Listeners.h"

#include <string>

class VibratorManager : public BaseFuncManager {
public:
    static inline engine::Listeners<bool> OnSwitch;

    static void Trigger(int level);
    static bool VibratorEnable() { return vibratorEnable; }
    static void SetVibratorEnable(bool on);
    static void Switch() { SetVibratorEnable(!vibratorEnable); }
    static void BindEvent(std::function<void(bool)> listener);
    // At most one trigger per 0.05 s; the cool-down is armed even when the switch is off.
    static void UpdateTrigger(int level, float interval);
    static bool IsiPad();
    static bool IsTapticEngine();

    static float Timer() { return timer; }
    // The device model string (the vibrator service's, or what tests set).
    static std::string DeviceModel();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    static inline bool vibratorEnable = false;
    static inline float timer = 0;
};
