// The vibrator service: pulses at the default strength, one-shots with a strength, waveforms
// with a repeat index, cancel, and what the game asks the system about the phone (OS
// description, device model, API level). Backends: none, gamepad rumble (SDL), a recorder
// for tests. Requests are checked here, so every backend gets only sound ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What the platform reports. Desktop backends report an amplitude-capable Android-like
// platform by default, so the game takes its richest haptic path; tests set older ones.
struct VibratorPlatform {
    std::string osDescription = "Desktop / API-26";
    std::string deviceModel = "Desktop";
    int apiLevel = 26;
};

class Vibrator {
public:
    static constexpr int kMaxAmplitude = 255;

    explicit Vibrator(VibratorPlatform platform = {}) : platform_(std::move(platform)) {}
    virtual ~Vibrator() = default;

    virtual bool hasVibrator() const = 0;
    virtual bool hasAmplitudeControl() const = 0;

    // A pulse at the device's default strength; non-positive durations do nothing.
    void vibrate(int64_t milliseconds);
    // A pulse at `amplitude`, clamped to 1..255.
    void oneShot(int64_t milliseconds, int amplitude);
    // Segments of `timingsMs`, each at its amplitude (0..255, 0 = off). Without amplitudes the
    // segments alternate off and on at the default strength, starting with off. `repeat` is
    // the segment index to loop from, -1 plays once. Mismatched or out-of-range input is
    // dropped (logged), never half-played.
    void waveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                  int repeat);
    void cancel() { doCancel(); }
    // Once per frame with the real time passed, seconds (backends that play waveforms).
    virtual void update(float unscaledSeconds) { (void)unscaledSeconds; }

    const VibratorPlatform& platform() const { return platform_; }
    void setPlatform(VibratorPlatform platform) { platform_ = std::move(platform); }
    const std::string& osDescription() const { return platform_.osDescription; }
    const std::string& deviceModel() const { return platform_.deviceModel; }
    int apiLevel() const { return platform_.apiLevel; }

protected:
    virtual void doVibrate(int64_t milliseconds) = 0;
    virtual void doOneShot(int64_t milliseconds, int amplitude) = 0;
    virtual void doWaveform(const std::vector<int64_t>& timingsMs,
                            const std::vector<int>& amplitudes, int repeat) = 0;
    virtual void doCancel() = 0;

private:
    VibratorPlatform platform_;
};

// A phone without a vibrator: reports none and ignores every request.
std::unique_ptr<Vibrator> makeNoVibrator(VibratorPlatform platform = {});
// The first game controller's rumble motors; no vibrator while none is attached.
std::unique_ptr<Vibrator> makeRumbleVibrator(VibratorPlatform platform = {});
// navigator.vibrate in a browser (web build only).
std::unique_ptr<Vibrator> makeWebVibrator(VibratorPlatform platform = {});

} // namespace engine
