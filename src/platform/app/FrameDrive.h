// One frame of a world as every front end drives it (window, headless, offscreen, page): a
// replay's screen size, events and frame times go in before the frame; a recording takes every
// event that arrives, each frame's time where it is not the fixed step, and the screen size
// whenever it changes. So a script recorded anywhere replays anywhere to the same end.
#pragma once

#include "platform/app/World.h"
#include "platform/input/InputScript.h"

namespace engine {

// The frame time of headless runs, and of replayed frames that carry no time of their own.
inline constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

class FrameDrive {
public:
    // Either script may be null. The record hook stays on the world's input while this lives.
    FrameDrive(World& world, InputScript* replay, InputScript* record);
    ~FrameDrive();
    FrameDrive(const FrameDrive&) = delete;
    FrameDrive& operator=(const FrameDrive&) = delete;

    // One frame of `seconds`, the front end's own measure; a replay plays its recorded times.
    void step(float seconds);
    // While replaying, the script decides the screen size: front ends leave theirs out.
    bool replaying() const { return replay_ != nullptr; }
    int64_t framesRun() const { return framesRun_; }

private:
    World& world_;
    InputScript* replay_;
    InputScript* record_;
    ScreenSize recordedScreen_;
    int64_t framesRun_ = 0;
};

} // namespace engine
