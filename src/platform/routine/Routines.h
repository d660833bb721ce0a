// Timed routines: C++20 coroutines started on a behaviour. The first step runs inside the start
// call; a routine waits game seconds (at least one frame), the next frame, or a condition (a
// tween's completion), and ends when it returns or its behaviour's object is deactivated or
// destroyed (the frame is destroyed then, never resumed).
//
//   RoutineTask Blink() { show(); co_await seconds(0.5f); hide(); }
//   startRoutine(Blink());
#pragma once

#include "platform/routine/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;
class Scene;
class Routines;

struct RoutineTask {
    struct promise_type {
        Routines* owner = nullptr;
        uint32_t slot = 0;
        RoutineTask get_return_object() {
            return RoutineTask{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    explicit RoutineTask(Handle h) : handle(h) {}
    RoutineTask(RoutineTask&& o) noexcept : handle(o.handle) { o.handle = {}; }
    RoutineTask& operator=(RoutineTask&&) = delete;
    ~RoutineTask() {
        if (handle) handle.destroy();
    }
    Handle release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    Handle handle;
};

class Routines {
public:
    explicit Routines(Scene& scene) : scene_(scene) {}
    ~Routines();

    void start(Behaviour& owner, RoutineTask&& task);
    void stopAll(Behaviour& owner);
    // Phase 6 of the frame: resumes every routine whose wait is over.
    void resume();
    size_t running() const { return live_; }

    // Used by the awaitables below.
    void waitSeconds(uint32_t slot, float seconds);
    void waitFrame(uint32_t slot);
    void waitUntil(uint32_t slot, std::function<bool()> condition);

private:
    enum class Wait : uint8_t { None, Seconds, Frame, Condition };
    struct Entry {
        RoutineTask::Handle handle;
        Behaviour* owner = nullptr;
        Wait wait = Wait::None;
        double until = 0;
        int64_t notBeforeFrame = 0;
        std::function<bool()> condition;
    };
    void step(uint32_t slot);
    void finish(uint32_t slot);
    void reap(); // destroys routines stopped while they were running


    Scene& scene_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> stale_;
    size_t live_ = 0;
};

// Awaitables for use inside a RoutineTask.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const {
        h.promise().owner->waitSeconds(h.promise().slot, seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineTask::Handle h) const { h.promise().owner->waitFrame(h.promise().slot); }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(RoutineTask::Handle h) {
        h.promise().owner->waitUntil(h.promise().slot, std::move(condition));
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) { return {s}; }
inline WaitFrame nextFrame() { return {}; }
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }

} // namespace engine
