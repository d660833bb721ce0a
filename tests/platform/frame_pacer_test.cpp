#include "platform/app/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;

// The pacer only ever waits, so a busy machine can make frames longer but never shorter than
// the display's period: the checks are lower bounds.
TEST(FramePacer, FramesComeNoFasterThanTheDisplayRefreshes) {
    struct Case {
        int refreshHz;
        float period; // seconds
    } cases[] = {{50, 1.0f / 50}, {120, 1.0f / 120}, {0, 1.0f / 60}, {-5, 1.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        FramePacer pacer(c.refreshHz);
        auto start = std::chrono::steady_clock::now();
        float total = 0;
        for (int frame = 0; frame < 6; ++frame) {
            float seconds = pacer.wait();
            EXPECT_GE(seconds, c.period * 0.99f);
            total += seconds;
        }
        float wall = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(wall, 6 * c.period * 0.99f);
        EXPECT_NEAR(total, wall, 0.01f); // each frame's time is the real time since the last
    }
}
