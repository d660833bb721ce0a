// Haptics on a desktop: the first attached game controller's rumble motors. Strength 1..255
// drives both motors; waveforms are stepped by update(), one rumble call per segment.
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"

#include <SDL.h>

namespace engine {
namespace {

constexpr int kDefaultAmplitude = 180; // the "device default" strength of a plain pulse

class RumbleVibrator final : public Vibrator {
public:
    explicit RumbleVibrator(VibratorPlatform platform) : Vibrator(std::move(platform)) {
        ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ready_) Log::info("haptics: no game controller support: {}", SDL_GetError());
    }
    ~RumbleVibrator() override {
        if (controller_) SDL_GameControllerClose(controller_);
        if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool hasVibrator() const override {
        SDL_GameController* c = controller();
        return c && SDL_GameControllerHasRumble(c);
    }
    bool hasAmplitudeControl() const override { return hasVibrator(); }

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
    void doVibrate(int64_t milliseconds) override { doOneShot(milliseconds, kDefaultAmplitude); }
    void doOneShot(int64_t milliseconds, int amplitude) override {
        timings_.clear();
        rumble(amplitude, milliseconds);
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
        rumble(0, 0);
    }

private:
    SDL_GameController* controller() const {
        if (!ready_) return nullptr;
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        return controller_;
    }
    void startSegment() {
        remainingMs_ += double(timings_[segment_]);
        // Without amplitudes, even segments are pauses and odd ones pulses.
        int amplitude =
            amplitudes_.empty() ? (segment_ % 2 ? kDefaultAmplitude : 0) : amplitudes_[segment_];
        rumble(amplitude, timings_[segment_]);
    }
    void rumble(int amplitude, int64_t milliseconds) {
        SDL_GameController* c = controller();
        if (!c) return;
        auto strength = Uint16(amplitude * 257); // 255 -> 0xffff
        SDL_GameControllerRumble(c, strength, strength, Uint32(milliseconds));
    }

    bool ready_ = false;
    mutable SDL_GameController* controller_ = nullptr;
    std::vector<int64_t> timings_; // the waveform playing; empty when none
    std::vector<int> amplitudes_;
    int repeat_ = -1;
    size_t segment_ = 0;
    double remainingMs_ = 0; // of the current segment
};

} // namespace

std::unique_ptr<Vibrator> makeRumbleVibrator(VibratorPlatform platform) {
    return std::make_unique<RumbleVibrator>(std::move(platform));
}

} // namespace engine
