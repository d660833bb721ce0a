// A waveform played one segment at a time on frame time, for devices that take a single
// pulse per call (gamepad rumble, the browser's vibration API).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class WaveformSteps {
public:
    // Called as each segment begins: its strength (0 is a pause) and length.
    using Play = std::function<void(int amplitude, int64_t milliseconds)>;
    WaveformSteps(Play play, int defaultAmplitude)
        : play_(std::move(play)), defaultAmplitude_(defaultAmplitude) {}

    void start(const std::vector<int64_t>& timingsMs, const std::vector<int>& amplitudes,
               int repeat) {
        timings_ = timingsMs;
        amplitudes_ = amplitudes;
        repeat_ = repeat;
        segment_ = 0;
        remainingMs_ = 0;
        startSegment();
    }
    void stop() { timings_.clear(); }

    void update(float unscaledSeconds) {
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

private:
    void startSegment() {
        remainingMs_ += double(timings_[segment_]);
        // Without amplitudes, even segments are pauses and odd ones pulses.
        int amplitude =
            amplitudes_.empty() ? (segment_ % 2 ? defaultAmplitude_ : 0) : amplitudes_[segment_];
        play_(amplitude, timings_[segment_]);
    }

    Play play_;
    int defaultAmplitude_;
    std::vector<int64_t> timings_; // the waveform playing; empty when none
    std::vector<int> amplitudes_;
    int repeat_ = -1;
    size_t segment_ = 0;
    double remainingMs_ = 0; // of the current segment
};

} // namespace engine
