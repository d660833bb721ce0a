/*
 * Maps haptic levels to pulses and rhythms and sends them to one vibrator service shared by the
 * whole process. Each request with amplitudes first asks for the API level, which is looked up
 * once and kept, and then goes out either as an effect or as a plain vibration. The level, the
 * effect flag and the last effect are static state that belongs to the current service, so
 * changing the service resets them.
 */
#include "audio/AndroidTaptic.h"

#include "platform/haptics/Vibrator.h"

#include <cctype>
#include <cstdlib>

// Forgets what was learned from the previous service; otherwise its cached API level would decide
// how requests reach the new one.
void AndroidTaptic::UseVibrator(engine::Vibrator* vibrator) {
    vibrator_ = vibrator;
    _sdkVersion = -1;
    effectClass_ = false;
    effect_ = {};
}

void AndroidTaptic::Haptic(HapticTypes type) {
    switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::LightImpact:
        AndroidVibrate(LightDuration, LightAmplitude);
        break;
    case HapticTypes::MediumImpact:
        AndroidVibrate(MediumDuration, MediumAmplitude);
        break;
    case HapticTypes::HeavyImpact:
        AndroidVibrate(HeavyDuration, HeavyAmplitude);
        break;
    case HapticTypes::Success:
        // The pattern alternates off and on times, starting with off. Success {0, 20, 20, 80} with
        // amplitudes {0, 40, 0, 255} starts at once: 20 ms light, 20 ms pause, 80 ms at full
        // strength. The -1 means no repeat.
        AndroidVibrate(_successPattern, _successPatternAmplitude, -1);
        break;
    case HapticTypes::Warning:
        AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1);
        break;
    case HapticTypes::Failure:
        AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1);
        break;
    }
}

void AndroidTaptic::AndroidVibrate(int64_t milliseconds) {
    if (vibrator_) vibrator_->vibrate(milliseconds);
}

// Below the effect level the amplitude is dropped and just the duration is sent; the recorded
// effect is then left as it was.
void AndroidTaptic::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
    if (AndroidSDKVersion() < kEffectApiLevel) {
        AndroidVibrate(milliseconds);
        return;
    }
    VibrationEffectClassInitialization();
    if (!effectClass_) {
        AndroidVibrate(milliseconds);
        return;
    }
    effect_ = Effect{Effect::Kind::OneShot, milliseconds, amplitude, {}, {}, -1};
    if (vibrator_)
        vibrator_->oneShot(milliseconds, amplitude);
    else
        AndroidVibrate(milliseconds);
}

void AndroidTaptic::AndroidVibrate(const std::vector<int64_t>& pattern,
                                   const std::vector<int32_t>& amplitudes, int repeat) {
    if (AndroidSDKVersion() < kEffectApiLevel) {
        // Read as alternating off and on times: the pulses keep their timing at default strength.
        if (vibrator_) vibrator_->waveform(pattern, {}, repeat);
        return;
    }
    VibrationEffectClassInitialization();
    if (!effectClass_) return;
    effect_ = Effect{Effect::Kind::Waveform, 0, 0, pattern, amplitudes, repeat};
    if (vibrator_) vibrator_->waveform(pattern, amplitudes, repeat);
}

// Both paths send the same rhythm without amplitudes; from the effect level on, the request is
// also recorded as the last effect.
void AndroidTaptic::AndroidVibrate(const std::vector<int64_t>& pattern, int repeat) {
    if (AndroidSDKVersion() >= kEffectApiLevel) {
        VibrationEffectClassInitialization();
        if (!effectClass_) return;
        effect_ = Effect{Effect::Kind::Waveform, 0, 0, pattern, {}, repeat};
        if (vibrator_) vibrator_->waveform(pattern, {}, repeat);
        return;
    }
    if (vibrator_) vibrator_->waveform(pattern, {}, repeat);
}

void AndroidTaptic::AndroidCancelVibrations() {
    if (vibrator_) vibrator_->cancel();
}

int AndroidTaptic::ParseSDKVersion(const std::string& description) {
    size_t dash = description.find('-');
    if (dash == std::string::npos) return -1;
    // In "API-26 (" the three characters are "26 ", which reads as 26. Digits may have blanks
    // around them, but any other character gives -1.
    std::string digits = description.substr(dash + 1, 3);
    size_t i = 0;
    while (i < digits.size() && digits[i] == ' ')
        ++i;
    size_t start = i;
    while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
        ++i;
    size_t end = i;
    while (i < digits.size() && digits[i] == ' ')
        ++i;
    if (start == end || i != digits.size()) return -1;
    return std::atoi(digits.substr(start, end - start).c_str());
}

// Here -1 means not asked yet. Without a vibrator the answer is 0, which keeps every request on
// the plain path, and it holds until UseVibrator resets it.
int AndroidTaptic::AndroidSDKVersion() {
    if (_sdkVersion != -1) return _sdkVersion;
    int parsed = vibrator_ ? ParseSDKVersion(vibrator_->osDescription()) : -1;
    // A description without "-<level>" (a desktop) asks the service for its own level.
    _sdkVersion = parsed >= 0 ? parsed : (vibrator_ ? vibrator_->apiLevel() : 0);
    return _sdkVersion;
}

void AndroidTaptic::VibrationEffectClassInitialization() {
    // The effect class comes with API level 26, amplitude control or not: a motor without it
    // plays an effect's amplitudes at its default strength.
    if (!effectClass_) effectClass_ = AndroidSDKVersion() >= kEffectApiLevel;
}

void AndroidTaptic::Vib() {
    AndroidVibrate(StandardDuration);
}
