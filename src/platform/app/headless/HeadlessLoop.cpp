/*
 * Steps a world up to a set number of frames without a window, optionally replaying or recording
 * input.
 */
#include "platform/app/headless/HeadlessLoop.h"

namespace engine {

int64_t runHeadless(World& world, const HeadlessOptions& options) {
    Input& input = world.input();
    auto previous = input.onEvent;
    if (options.record) {
        // Takes the place of the previous hook, which is not called while recording.
        input.onEvent = [&](const InputEvent& e) {
            options.record->add(world.scene().time().frame + 1, e);
        };
    }
    int64_t run = 0;
    while (run < options.frames) {
        if (options.replay) options.replay->feed(input, world.scene().time().frame + 1);
        world.step(options.frameSeconds);
        ++run;
        // Checked after the step, so the finishing frame is counted.
        if (options.done && options.done()) break;
    }
    input.onEvent = previous;
    return run;
}

} // namespace engine
