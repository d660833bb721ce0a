// Haptics in a browser: navigator.vibrate, where the browser has it (most phones but iOS);
// elsewhere silently none. Pulses last as long as the native service's; waveforms are stepped
// by update(), one vibrate call per pulse, as the browser takes no strengths.
#include "platform/haptics/Vibrator.h"

#include <emscripten.h>

namespace engine {
namespace {

EM_JS(int, js_can_vibrate, (), { return typeof navigator.vibrate == "function" ? 1 : 0; });
EM_JS(void, js_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

class WebVibrator final : public Vibrator {
public:
    explicit WebVibrator(VibratorPlatform platform)
        : Vibrator(std::move(platform)), present_(js_can_vibrate() != 0) {}

    bool hasVibrator() const override { return present_; }
    bool hasAmplitudeControl() const override { return false; }

    void update(float unscaledSeconds) override {
        if (timings_.empty()) return;
        remainingMs_ -= double(unscaledSeconds) * 1000;
        while (!timings_.empty() && remainingMs_ <= 0) {
            if (++segment_ >= timings_.size()) {
                if (repeat_ < 0) {
                    timings_.clear();
                    return;
                }
                segment_ = size_t(repeat_);
            }
            startSegment();
        }
    }

protected:
    void doVibrate(int64_t milliseconds) override { doOneShot(milliseconds, 0); }
    void doOneShot(int64_t milliseconds, int) override {
        timings_.clear();
        pulse(milliseconds);
    }
    void doWaveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                    int repeat) override {
        timings_ = timingsMs;
        amplitudes_ = amplitudes;
        repeat_ = repeat;
        segment_ = 0;
        remainingMs_ = 0;
        startSegment();
    }
    void doCancel() override {
        timings_.clear();
        pulse(0);
    }

private:
    void startSegment() {
        remainingMs_ += double(timings_[segment_]);
        // Without amplitudes, even segments are pauses and odd ones pulses.
        bool on = amplitudes_.empty() ? segment_ % 2 == 1 : amplitudes_[segment_] > 0;
        pulse(on ? timings_[segment_] : 0);
    }
    void pulse(int64_t milliseconds) {
        if (present_) js_vibrate(int(std::min<int64_t>(milliseconds, 10000)));
    }

    bool present_;
    std::vector<int64_t> timings_; // the waveform playing; empty when none
    std::vector<int> amplitudes_;
    int repeat_ = -1;
    size_t segment_ = 0;
    double remainingMs_ = 0; // of the current segment
};

} // namespace

std::unique_ptr<Vibrator> makeWebVibrator(VibratorPlatform platform) {
    return std::make_unique<WebVibrator>(std::move(platform));
}

} // namespace engine
