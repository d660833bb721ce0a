/*
 * Fires haptic pulses when a stored switch allows it. onCreate reads the switch from PlayerPrefs,
 * with on as the default, and passes it through SetVibratorEnable, so loading also stores the
 * value and tells the listeners. DeviceModel feeds the two device checks.
 */
#include "audio/VibratorManager.h"

#include "audio/AndroidTaptic.h"
#include "persistence/PlayerPrefs.h"
#include "platform/haptics/Vibrator.h"

#include <cstdlib>

namespace {
constexpr float kCooldownSeconds = 0.05f;
}

void VibratorManager::Trigger(int level) {
    if (!vibratorEnable) return;
    if (level < 0 || level > 6) return;
    AndroidTaptic::Haptic(static_cast<HapticTypes>(level));
}

void VibratorManager::SetVibratorEnable(bool on) {
    vibratorEnable = on;
    PlayerPrefs::SetInt("VibratorEnable", on ? 1 : 0);
    if (!OnSwitch.empty()) OnSwitch.invoke(on);
}

void VibratorManager::BindEvent(std::function<void(bool)> listener) {
    OnSwitch.add(std::move(listener));
    // Gives the new listener the current state at once, so it need not read the switch itself.
    OnSwitch.invoke(vibratorEnable);
}

void VibratorManager::UpdateTrigger(int level, float) {
    if (timer > 0) return;
    Trigger(level);
    timer = kCooldownSeconds;
}

std::string VibratorManager::DeviceModel() {
    engine::Vibrator* v = AndroidTaptic::AndroidVibrator();
    return v ? v->deviceModel() : std::string();
}

bool VibratorManager::IsiPad() { return DeviceModel().find("iPad") != std::string::npos; }

bool VibratorManager::IsTapticEngine() {
    if (IsiPad()) return false;
    std::string model = DeviceModel();
    // "iPhone10,3": the generation sits at index 6 (and 7 unless that is the comma).
    if (model.size() < 7) return false;
    std::string generation(1, model[6]);
    // "iPhone10,3" gives "10" and passes the final test; "iPhone8,1" gives "8", since index 7 is
    // the comma, and fails it.
    if (model.size() > 7 && model[7] != ',') generation += model[7];
    char* end = nullptr;
    long value = std::strtol(generation.c_str(), &end, 10);
    // Rejects a model whose characters at this position are not all digits.
    if (end == generation.c_str() || *end != '\0') return false;
    return value > 8;
}

void VibratorManager::onCreate() { SetVibratorEnable(PlayerPrefs::GetInt("VibratorEnable", 1) == 1); }

void VibratorManager::onUpdate() {
    if (timer > 0) timer -= scene().time().delta;
}
