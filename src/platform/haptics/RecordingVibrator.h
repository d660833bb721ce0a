// A vibrator for tests: keeps every request it receives, in order.
#pragma once

#include "platform/haptics/Vibrator.h"

namespace engine {

struct VibrationRequest {
    enum class Kind : uint8_t { Pulse, OneShot, Waveform, Cancel };
    Kind kind = Kind::Pulse;
    int64_t milliseconds = 0;       // Pulse, OneShot
    int amplitude = -1;             // OneShot (1..255); -1: the default strength
    std::vector<int64_t> timingsMs; // Waveform
    std::vector<int> amplitudes;    // Waveform; empty: off/on at the default strength
    int repeat = -1;                // Waveform
};

class RecordingVibrator final : public Vibrator {
public:
    using Vibrator::Vibrator;

    bool vibrator = true;         // what hasVibrator reports
    bool amplitudeControl = true; // what hasAmplitudeControl reports
    std::vector<VibrationRequest> requests;

    bool hasVibrator() const override { return vibrator; }
    bool hasAmplitudeControl() const override { return amplitudeControl; }

protected:
    void doVibrate(int64_t milliseconds) override {
        requests.push_back({VibrationRequest::Kind::Pulse, milliseconds});
    }
    void doOneShot(int64_t milliseconds, int amplitude) override {
        requests.push_back({VibrationRequest::Kind::OneShot, milliseconds, amplitude});
    }
    void doWaveform(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
                    int repeat) override {
        requests.push_back(
            {VibrationRequest::Kind::Waveform, 0, -1, timingsMs, amplitudes, repeat});
    }
    void doCancel() override { requests.push_back({VibrationRequest::Kind::Cancel}); }
};

} // namespace engine
