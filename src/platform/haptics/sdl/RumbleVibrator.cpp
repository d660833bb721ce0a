// Haptics on a desktop: the first attached game controller's rumble motors. Strength 1..255
// drives both motors; waveforms are stepped by update(), one rumble call per segment.
#include "platform/core/Log.h"
#include "platform/haptics/Vibrator.h"
#include "platform/haptics/WaveformSteps.h"

#include <SDL.h>

namespace engine {
namespace {

constexpr int kDefaultAmplitude = 180; // the "device default" strength of a plain pulse

// Pulses and waveform segments both end in rumble(), which looks the controller up on each call,
// so one plugged in later is picked up without a restart.
class RumbleVibrator final : public Vibrator {
public:
    explicit RumbleVibrator(VibratorPlatform platform) : Vibrator(std::move(platform)) {
        ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ready_) Log::info("haptics: no game controller support: {}", SDL_GetError());
    }
    ~RumbleVibrator() override {
        // The controller is closed before its subsystem shuts down, and the subsystem is released
        // only if its start succeeded.
        if (controller_) SDL_GameControllerClose(controller_);
        if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool hasVibrator() const override {
        SDL_GameController* c = controller();
        return c && SDL_GameControllerHasRumble(c);
    }
    bool hasAmplitudeControl() const override { return hasVibrator(); }

    void update(float unscaledSeconds) override { waveform_.update(unscaledSeconds); }

protected:
    void doVibrate(int64_t milliseconds) override { doOneShot(milliseconds, kDefaultAmplitude); }
    void doOneShot(int64_t milliseconds, int amplitude) override {
        // Stops a running waveform first, or its next segment would override this pulse from
        // update().
        waveform_.stop();
        rumble(amplitude, milliseconds);
    }
    void doWaveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                    int repeat) override {
        // Replaces any waveform in progress and plays the first segment at once, without waiting
        // for update().
        waveform_.start(timingsMs, amplitudes, repeat);
    }
    void doCancel() override {
        waveform_.stop();
        rumble(0, 0);
    }

private:
    SDL_GameController* controller() const {
        if (!ready_) return nullptr;
        // Keeps the open handle while its device is attached; otherwise closes it and scans again,
        // taking the first controller that opens. Const callers such as hasVibrator can trigger
        // this, hence the mutable handle.
        if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
        if (controller_) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        return controller_;
    }
    void rumble(int amplitude, int64_t milliseconds) {
        SDL_GameController* c = controller();
        if (!c) return;
        // Multiplying by 257 spreads 0..255 over the full 16 bits: 180 becomes 46260, and 0 stays
        // 0 for a pause.
        auto strength = Uint16(amplitude * 257); // 255 -> 0xffff
        SDL_GameControllerRumble(c, strength, strength, Uint32(milliseconds));
    }

    bool ready_ = false;
    mutable SDL_GameController* controller_ = nullptr;
    // Segments call rumble() directly; going through doOneShot would stop the waveform that is
    // playing them. The default strength serves waveforms given without amplitudes.
    WaveformSteps waveform_{[this](int amplitude, int64_t ms) { rumble(amplitude, ms); },
                            kDefaultAmplitude};
};

} // namespace

std::unique_ptr<Vibrator> makeRumbleVibrator(VibratorPlatform platform) {
    return std::make_unique<RumbleVibrator>(std::move(platform));
}

} // namespace engine
