/*
 * Keeps suspended coroutines in a table of reusable slots. start() runs the first step at once;
 * inside a step an awaitable records through the promise what its slot waits for, and resume()
 * later steps the slots whose wait is over. A routine that returns is cleared by finish(), while
 * one stopped during its own step loses its owner and is left for reap().
 */
#include "platform/routine/Routines.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Routines::~Routines() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void Routines::start(Behaviour& owner, RoutineTask&& task) {
    RoutineTask::Handle h = task.release();
    if (!h) return;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = Entry{h, &owner};
    // Must be set before the first step, since the awaitables find their table and slot through
    // the promise.
    h.promise().owner = this;
    h.promise().slot = slot;
    ++owner.routineCount_;
    ++live_;
    step(slot);
}

void Routines::step(uint32_t slot) {
    Entry& e = entries_[slot];
    // None marks the routine as running, which is how stopAll() knows it must not destroy the
    // frame yet.
    e.wait = Wait::None;
    RoutineTask::Handle h = e.handle;
    h.resume(); // may start other routines: entries_ may grow, so no reference after this
    if (h.done()) finish(slot);
}

void Routines::finish(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.handle) return;
    RoutineTask::Handle h = e.handle;
    e.handle = {};
    e.condition = nullptr;
    // The owner is already null if stopAll() ran during this step; the count was lowered there.
    if (e.owner) --e.owner->routineCount_;
    e.owner = nullptr;
    --live_;
    free_.push_back(slot);
    // Without this, reap() could destroy a new routine that has since taken the freed slot.
    std::erase(stale_, slot);
    h.destroy();
}

void Routines::stopAll(Behaviour& owner) {
    for (uint32_t i = 0; i < entries_.size() && owner.routineCount_ > 0; ++i) {
        if (entries_[i].owner != &owner) continue;
        // A routine stopping its own behaviour mid-step is destroyed when its step returns.
        if (entries_[i].wait == Wait::None) {
            entries_[i].owner = nullptr;
            --owner.routineCount_;
            stale_.push_back(i);
            continue;
        }
        finish(i);
    }
}

void Routines::waitSeconds(uint32_t slot, float seconds) {
    Entry& e = entries_[slot];
    e.wait = Wait::Seconds;
    e.until = scene_.time().total + seconds;
    // Even a wait of 0 seconds ends no earlier than the next frame.
    e.notBeforeFrame = scene_.time().frame + 1;
}

void Routines::waitFrame(uint32_t slot) {
    Entry& e = entries_[slot];
    e.wait = Wait::Frame;
    e.notBeforeFrame = scene_.time().frame + 1;
}

void Routines::waitUntil(uint32_t slot, std::function<bool()> condition) {
    Entry& e = entries_[slot];
    e.wait = Wait::Condition;
    e.condition = std::move(condition);
    e.notBeforeFrame = scene_.time().frame + 1;
}

void Routines::resume() {
    reap();
    const int64_t frame = scene_.time().frame;
    const double now = scene_.time().total;
    // Slots appended during this pass are not visited, and a routine started into a reused slot is
    // held back by its notBeforeFrame.
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.handle || !e.owner || e.notBeforeFrame > frame) continue;
        bool ready = false;
        switch (e.wait) {
        case Wait::Seconds: ready = now >= e.until; break;
        case Wait::Frame: ready = true; break;
        case Wait::Condition: ready = e.condition(); break;
        case Wait::None: break;
        }
        if (ready) step(i);
    }
    reap();
}

void Routines::reap() {
    for (uint32_t slot : stale_) {
        Entry& e = entries_[slot];
        if (!e.handle) continue;
        RoutineTask::Handle h = e.handle;
        e = Entry{};
        --live_;
        free_.push_back(slot);
        h.destroy();
    }
    stale_.clear();
}

} // namespace engine
