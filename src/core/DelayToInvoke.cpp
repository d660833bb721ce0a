// BaseBehaviour's delayed calls, on the engine's timed routines. Loop counts follow the tween
// rules the rest of the game sees: 0 plays once, any negative count is endless, and an endless
// loop that takes no time plays once.
#include "core/BaseBehaviour.h"
#include "platform/core/Log.h"

namespace {

int LoopsToPlay(int loopTimes, float loopSeconds) {
    if (loopTimes == 0) return 1;
    if (loopTimes < 0) return loopSeconds > 0 ? -1 : 1;
    return loopTimes;
}

// Loop ends keep to the schedule from the start, so frame overshoot does not add up; at most
// one loop ends per frame.
engine::RoutineTask RepeatOnSchedule(const engine::Time& time, float loopSeconds, int loops,
                                     std::function<void()> action) {
    const double start = time.total;
    for (int done = 0; loops < 0 || done < loops; ++done) {
        const double end = start + loopSeconds * (done + 1.0);
        co_await engine::seconds(static_cast<float>(end - time.total));
        action();
    }
}

engine::RoutineTask LogAfter(float delaySeconds, int lines) {
    co_await engine::seconds(delaySeconds);
    for (int i = 0; i < lines; ++i)
        engine::Log::info("yeah");
}

} // namespace

void BaseBehaviour::TarryForDelay(float delayedTimer, int loopTimes, std::function<void()> action) {
    startRoutine(RepeatOnSchedule(scene().time(), delayedTimer,
                                  LoopsToPlay(loopTimes, delayedTimer), std::move(action)));
}

void BaseBehaviour::TarryForDelay(float delayedTimer, const int& loopTimes) {
    startRoutine(LogAfter(delayedTimer, LoopsToPlay(loopTimes, 0)));
}

engine::RoutineTask BaseBehaviour::DelayToInvoke(std::function<void()> action, float delaySeconds) {
    co_await engine::seconds(delaySeconds);
    action();
}
