/*
 * Checks and clamps requests before handing them to the backend's do methods, and supplies the
 * backend that ignores them all. Pulses without a positive length are dropped silently, bad
 * waveforms with a log line.
 */
#include "platform/haptics/Vibrator.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

void Vibrator::vibrate(int64_t milliseconds) {
    if (milliseconds > 0) doVibrate(milliseconds);
}

void Vibrator::oneShot(int64_t milliseconds, int amplitude) {
    if (milliseconds > 0) doOneShot(milliseconds, std::clamp(amplitude, 1, kMaxAmplitude));
}

void Vibrator::waveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                        int repeat) {
    bool sizesMatch = amplitudes.empty() || amplitudes.size() == timingsMs.size();
    // The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
    // value and fail.
    bool repeatValid = repeat >= -1 && repeat < int(timingsMs.size());
    bool timingsValid =
        std::none_of(timingsMs.begin(), timingsMs.end(), [](int64_t t) { return t < 0; });
    // A loop over segments that last nothing would never advance.
    bool loopLasts = repeat < 0 || (repeatValid && timingsValid &&
                                    std::any_of(timingsMs.begin() + repeat, timingsMs.end(),
                                                [](int64_t t) { return t > 0; }));
    // Timings {100, 0, 0} are dropped with repeat 1, since the loop would last 0 ms, but accepted
    // with repeat 0.
    if (timingsMs.empty() || !sizesMatch || !repeatValid || !timingsValid || !loopLasts) {
        Log::info("haptics: waveform dropped ({} timings, {} amplitudes, repeat {})",
                  timingsMs.size(), amplitudes.size(), repeat);
        return;
    }
    // Works on a copy because the caller's list is const. The lower bound is 0 here, not 1 as in
    // oneShot, since 0 is a pause: {0, 300} becomes {0, 255}.
    std::vector<int> clamped(amplitudes);
    for (int& a : clamped)
        a = std::clamp(a, 0, kMaxAmplitude);
    doWaveform(timingsMs, clamped, repeat);
}

namespace {

class NoVibrator final : public Vibrator {
public:
    using Vibrator::Vibrator;
    bool hasVibrator() const override { return false; }
    bool hasAmplitudeControl() const override { return false; }

protected:
    void doVibrate(int64_t) override {}
    void doOneShot(int64_t, int) override {}
    void doWaveform(const std::vector<int64_t>&, const std::vector<int>&, int) override {}
    void doCancel() override {}
};

} // namespace

std::unique_ptr<Vibrator> makeNoVibrator(VibratorPlatform platform) {
    return std::make_unique<NoVibrator>(std::move(platform));
}

} // namespace engine
