// Haptics in a browser: navigator.vibrate, where the browser has it (most phones but iOS);
// elsewhere silently none. Pulses last as long as the native service's; waveforms are stepped
// by update(), one vibrate call per pulse, as the browser takes no strengths.
#include "platform/haptics/Vibrator.h"
#include "platform/haptics/WaveformSteps.h"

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

    void update(float unscaledSeconds) override { waveform_.update(unscaledSeconds); }

protected:
    void doVibrate(int64_t milliseconds) override { doOneShot(milliseconds, 0); }
    void doOneShot(int64_t milliseconds, int) override {
        waveform_.stop();
        pulse(milliseconds);
    }
    void doWaveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                    int repeat) override {
        waveform_.start(timingsMs, amplitudes, repeat);
    }
    void doCancel() override {
        waveform_.stop();
        pulse(0);
    }

private:
    void pulse(int64_t milliseconds) {
        if (present_) js_vibrate(int(std::min<int64_t>(milliseconds, 10000)));
    }

    bool present_;
    // The browser takes no strengths: a segment vibrates or pauses.
    WaveformSteps waveform_{[this](int amplitude, int64_t ms) { pulse(amplitude > 0 ? ms : 0); },
                            1};
};

} // namespace

std::unique_ptr<Vibrator> makeWebVibrator(VibratorPlatform platform) {
    return std::make_unique<WebVibrator>(std::move(platform));
}

} // namespace engine
