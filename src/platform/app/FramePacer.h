// Paces a window's frames to the display's refresh, for loops where vsync does nothing.
#pragma once

#include <chrono>
#include <thread>

namespace engine {

// Frames come no faster than the display refreshes, even where vsync does nothing (a software
// GL, some compositors): otherwise the loop spins a whole core.
class FramePacer {
public:
    explicit FramePacer(int refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60)) {}
    // The real time since the last frame, after waiting out what is left of the period.
    float wait() {
        auto due = last_ + period_;
        if (Clock::now() < due) std::this_thread::sleep_until(due);
        auto now = Clock::now();
        float seconds = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return seconds;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> period_;
    Clock::time_point last_ = Clock::now();
};

} // namespace engine
