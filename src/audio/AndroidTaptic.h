// Haptic levels on the phone's vibrator: a fixed pulse or a fixed rhythm per level. Below API
// level 26 (no effect class) pulses and rhythms run at the default strength; from 26 on they go
// out as effects with their amplitudes, which a motor without amplitude control plays at its
// default strength. The "OS handles" are the engine's vibrator service.
#pragma once

#include "audio/HapticTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Vibrator;
}

// The effect most recently built for an amplitude or rhythm request.
struct TapticEffect {
    enum class Kind { None, OneShot, Waveform } kind = Kind::None;
    int64_t milliseconds = 0;
    int32_t amplitude = 0;
    std::vector<int64_t> pattern;
    std::vector<int32_t> amplitudes;
    int repeat = -1;
};

class AndroidTaptic {
public:
    static constexpr int64_t LightDuration = 20; // milliseconds
    static constexpr int64_t MediumDuration = 40;
    static constexpr int64_t HeavyDuration = 80;
    static constexpr int32_t LightAmplitude = 40; // 1..255, 0 = motor off
    static constexpr int32_t MediumAmplitude = 120;
    static constexpr int32_t HeavyAmplitude = 255;
    static constexpr int64_t StandardDuration = 400; // the engine's standard phone vibration
    static constexpr int kEffectApiLevel = 26;       // one-shot and waveform effects from here

    static inline const std::vector<int64_t> _successPattern{0, LightDuration, LightDuration,
                                                             HeavyDuration};
    static inline const std::vector<int32_t> _successPatternAmplitude{0, LightAmplitude, 0,
                                                                      HeavyAmplitude};
    static inline const std::vector<int64_t> _warningPattern{0, HeavyDuration, LightDuration,
                                                             MediumDuration};
    static inline const std::vector<int32_t> _warningPatternAmplitude{0, HeavyAmplitude, 0,
                                                                      MediumAmplitude};
    static inline const std::vector<int64_t> _failurePattern{0,
                                                             MediumDuration,
                                                             LightDuration,
                                                             MediumDuration,
                                                             LightDuration,
                                                             HeavyDuration,
                                                             LightDuration,
                                                             LightDuration};
    static inline const std::vector<int32_t> _failurePatternAmplitude{
        0, MediumAmplitude, 0, MediumAmplitude, 0, HeavyAmplitude, 0, LightAmplitude};

    using Effect = TapticEffect;

    // The vibrator service this process talks to (null: no vibrator, every request a no-op).
    static void UseVibrator(engine::Vibrator* vibrator);
    static engine::Vibrator* AndroidVibrator() { return vibrator_; }

    static void Haptic(HapticTypes type);
    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(int64_t milliseconds, int32_t amplitude);
    static void AndroidVibrate(const std::vector<int64_t>& pattern,
                               const std::vector<int32_t>& amplitudes, int repeat);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, int repeat);
    static void AndroidCancelVibrations();
    static void Vibrate() { AndroidVibrate(MediumDuration); }
    // The engine's standard phone vibration: a plain pulse at the default strength.
    void Vib();
    static int AndroidSDKVersion();
    static void VibrationEffectClassInitialization();

    static bool VibrationEffectClass() { return effectClass_; }
    static const Effect& VibrationEffect() { return effect_; }

    // Parses the API level from an OS description ("Android OS 8.0.0 / API-26 (...)"): the
    // three characters after the first '-', blanks allowed. -1 when there is none.
    static int ParseSDKVersion(const std::string& osDescription);

private:
    static inline engine::Vibrator* vibrator_ = nullptr;
    static inline int _sdkVersion = -1;
    static inline bool effectClass_ = false;
    static inline Effect effect_;
};
