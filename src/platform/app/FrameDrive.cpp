/*
 * Wraps each world step with an optional replay going in and an optional recording coming out.
 */
#include "platform/app/FrameDrive.h"

namespace engine {

FrameDrive::FrameDrive(World& world, InputScript* replay, InputScript* record)
    : world_(world), replay_(replay), record_(record) {
    if (record_) {
        // An event belongs to the frame about to run, hence the + 1, which matches the number
        // step() replays under.
        world_.input().onEvent = [this](const InputEvent& e) {
            record_->add(world_.scene().time().frame + 1, e);
        };
    }
}

FrameDrive::~FrameDrive() {
    // The hook captures this, so it must not outlive the object.
    if (record_) world_.input().onEvent = nullptr;
}

void FrameDrive::step(float seconds) {
    int64_t frame = world_.scene().time().frame + 1;
    if (replay_) {
        if (auto size = replay_->screenAt(frame)) world_.setScreenSize(size->width, size->height);
        replay_->feed(world_.input(), frame);
        seconds = replay_->frameSeconds(frame).value_or(kFixedFrameSeconds);
    }
    if (record_) {
        ScreenSize screen{world_.screen().width, world_.screen().height};
        if (screen != recordedScreen_) record_->setScreen(frame, screen);
        recordedScreen_ = screen;
        // Replayed time has already replaced seconds here, so recording a replay keeps its timing.
        if (seconds != kFixedFrameSeconds) record_->setFrameSeconds(frame, seconds);
    }
    world_.step(seconds);
    ++framesRun_;
}

} // namespace engine
