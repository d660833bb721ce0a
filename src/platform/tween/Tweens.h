// Tweens: timed animations of one value (position, local position, one axis of either, rotation,
// scale, a colour or float through a getter/setter, a path of points, a position shake) and
// sequences of them. Pooled in slot chunks with free lists: once warm, starting, running and
// ending tweens allocates nothing. Advanced in phase 7 of the frame by World (`advance`), where
// their callbacks run. The scene service: `scene.service<Tweens>()` or `tweensOf(scene)`.
//
//   Tweens& tweens = tweensOf(object);
//   tweens.scale(label, Vec3(0.8f), 0.5f).loops(-1, LoopType::Yoyo);
//   Tween t = tweens.localMoveY(ball, ball.transform().localPosition().y - 1, 0.2f)
//                 .ease(Ease::InCubic).onComplete([] { ... });
//   Tween seq = tweens.sequence();
//   seq.append(tweens.localMoveZ(follower, z0 - 2, 0.5f).ease(Ease::OutCubic))
//       .append(tweens.localMoveZ(follower, z0, 1.0f).ease(Ease::InCubic))
//       .onComplete([] { ... });
//   co_await completion(t); // inside a routine: resumes the frame after t ends or is killed
//
// Rules the game relies on:
// - The start value is read when the tween starts (its first advance after the delay), the
//   target is fixed at creation. Default easing OutQuad (shakes: Linear, their timeline is the
//   jolt pattern). Loops: count, -1 endless; in yo-yo mode each direction is one loop, played
//   backwards in time, so 2 yo-yo loops end on the start value. The delay runs once.
// - A tween made before phase 7 of a frame (updates, routines, triggers) is first advanced in
//   that phase with the frame's whole delta; one made later (inside tween callbacks, late
//   updates) is first advanced in the next frame.
// - Per-loop callbacks run at the end of every loop (the last one too), then the completion
//   callback; the value is already at its loop end when they run. Killed tweens run neither.
// - A tween whose object (or `target`) is destroyed dies silently at its next advance. In a
//   sequence such a child is skipped and the sequence goes on.
// - Handles are (slot, generation): stale handles read inactive and ignore every call. Killing
//   any tween from any callback is safe; slots are reused only after the advance that saw them
//   die. Nested tweens belong to their sequence: kill the sequence, not the child.
// - Target queries (`killTweensOf`, `killEndlessTweensOf`, `isTweening`) look at top-level tweens
//   by their object or `target`; give a sequence a `target` to make it found.
// - Sequences: fill them (and set their children's options) in the frame they are made; a
//   child reads its start value when the sequence reaches it and keeps it for every loop. The
//   timeline runs linearly unless eased; children's callbacks run when time passes them going
//   forward (a yo-yo sequence's way back runs none). Restart loops rewind the children.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/Shake.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Scene;
class Tweens;

enum class LoopType : uint8_t { Restart, Yoyo };

// A weak value handle to a tween or sequence; the fluent setters return the handle itself.
class Tween {
public:
    Tween() = default;

    // False once the tween completed or was killed (or for a default handle).
    bool isActive() const;
    // Stops it where it is: no completion, values stay. Ignored for tweens inside a sequence.
    void kill();

    Tween& ease(Ease ease);
    // count >= 1, or -1 for endless (endless inside a sequence plays once).
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Seconds before the first loop, once; the start value is read when it ends.
    Tween& delay(float seconds);
    // Runs when the last loop ends (phase 7). Small captures are stored in place.
    template <class F> Tween& onComplete(F&& f);
    // Runs at the end of every loop, the last one included.
    template <class F> Tween& onLoop(F&& f);
    // Advance on real time, ignoring the time scale (UI under a pause).
    Tween& unscaled(bool on = true);
    // The object this tween belongs to for target queries and lifetime (default: the object it
    // animates, if any).
    Tween& target(Ref<Object> object);
    // The end value is an offset from the start value (not for rotations and shakes).
    Tween& relative(bool on = true);

    // Sequences only, before the sequence starts. `append` places a tween at the end, `join`
    // at the start of the previous append/join/insert, `insert` at a time (seconds);
    // `interval` adds an empty gap; `callback` runs at the current end.
    Tween& append(Tween tween);
    Tween& join(Tween tween);
    Tween& insert(float atSeconds, Tween tween);
    Tween& interval(float seconds);
    template <class F> Tween& callback(F&& f);

    // Seconds of one loop (a sequence: its current length).
    float duration() const;
    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(Tweens* owner, uint32_t slot, uint32_t generation)
        : owner_(owner), slot_(slot), generation_(generation) {}
    Tweens* owner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    explicit Tweens(Scene& scene);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Transforms. Positions and rotations in world space unless the name says local; scale is
    // always the local scale. Rotations take Euler degrees and turn the shortest way.
    Tween move(Object& object, Vec3 position, float seconds);
    Tween moveX(Object& object, float x, float seconds);
    Tween moveY(Object& object, float y, float seconds);
    Tween moveZ(Object& object, float z, float seconds);
    Tween localMove(Object& object, Vec3 position, float seconds);
    Tween localMoveX(Object& object, float x, float seconds);
    Tween localMoveY(Object& object, float y, float seconds);
    Tween localMoveZ(Object& object, float z, float seconds);
    Tween rotate(Object& object, Vec3 eulerDegrees, float seconds);
    Tween localRotate(Object& object, Vec3 eulerDegrees, float seconds);
    Tween scale(Object& object, Vec3 scale, float seconds);
    Tween scale(Object& object, float uniform, float seconds);
    Tween scaleX(Object& object, float x, float seconds);
    Tween scaleY(Object& object, float y, float seconds);
    Tween scaleZ(Object& object, float z, float seconds);
    // Straight segments from the start position through `points`, at constant speed.
    Tween path(Object& object, std::span<const Vec3> points, float seconds);
    Tween localPath(Object& object, std::span<const Vec3> points, float seconds);
    // Shakes the local position around where it was at the start, ending back there.
    Tween shake(Object& object, float seconds, const ShakeSettings& settings = {});

    // Values through a getter and a setter: `getter()` gives the start value when it starts.
    template <class Get, class Set>
    Tween color(Get&& getter, Set&& setter, Vec4 target, float seconds);
    template <class Get, class Set>
    Tween floatTo(Get&& getter, Set&& setter, float target, float seconds);
    // A float from `from` to `to`, handed to `onValue(float)` every advance.
    template <class Fn> Tween value(float from, float to, float seconds, Fn&& onValue);

    // An empty sequence; fill it with Tween::append and friends in the frame it is made.
    Tween sequence();

    // Kills every top-level tween whose object or target is `object`; returns how many.
    int killTweensOf(const Object& object);
    // The same for the endless ones only (they never complete, so no callback is lost).
    int killEndlessTweensOf(const Object& object);
    // True while a top-level tween of `object` is running or waiting out its delay.
    bool isTweening(const Object& object) const;
    // Top-level tweens alive (sequences count once).
    size_t running() const;
    // Grows the pool up front so the first frames of play allocate nothing either.
    void reserve(size_t tweens);

    // Phase 7: advances every tween by the scaled or unscaled frame time (seconds).
    void advance(float delta, float unscaledDelta);

private:
    friend class Tween;
    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        Rotation,
        LocalRotation,
        Scale,
        ScaleAxis,
        Color,
        Float,
        Path,
        LocalPath,
        Shake,
        Sequence,
        Callback,
    };
    enum class State : uint8_t { Free, Live, Dead };
    struct Item {
        uint32_t slot;
        float at; // seconds from the sequence's start
    };
    // What a frame of a running tween does not touch, kept apart so the advance streams through
    // small slots.
    struct Cold {
        ShakeSettings shake;
        uint32_t seed = 0;
        float cursor = 0;           // sequence: seconds last shown
        float lastStart = 0;        // sequence: where the previous append/join/insert went
        std::vector<Vec3> points;   // path: the start, then the given points
        std::vector<float> lengths; // path: distance from the start to each point
        std::vector<Item> items;    // sequence
        InlineFunction<void()> completeCallback;
        InlineFunction<void()> loopCallback;
        InlineFunction<Vec4()> getter;
        InlineFunction<void(const Vec4&)> setter;
    };
    struct Slot {
        uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        uint8_t axis = 0;
        bool unscaled = false;
        bool relative = false;
        bool started = false; // start value captured
        uint32_t parent = kNone;
        int loops = 1;
        float delay = 0;     // seconds
        float duration = 0;  // seconds of one loop
        float position = -1; // local seconds last shown, delay included; < 0 before the start
        int done = 0;        // loops finished at `position`
        Vec4 from{0}, to{0};
        Ref<Object> object; // the animated object, if any
        Ref<Object> link;   // the object it belongs to, if any
        Cold* cold = nullptr;
    };
    struct Guard {
        uint32_t slot, generation;
    };
    static constexpr uint32_t kNone = ~0u;
    static constexpr uint32_t kChunkBits = 8; // 256 slots per chunk; chunks never move

    Slot& slot(uint32_t id) const {
        return chunks_[id >> kChunkBits][id & ((1u << kChunkBits) - 1)];
    }
    // The slot of a live handle, or null for a stale or default one.
    static Slot* live(const Tween& t);
    Tween make(Kind kind, Object* object, float seconds);
    Tween axis(Kind kind, Object& object, uint8_t axis, float value, float seconds);
    Tween makeValue(float seconds);
    void nest(Tween& sequence, Tween child, float at);
    void retire(uint32_t id);
    int killOf(const Object& object, bool endlessOnly);
    void release(uint32_t id);
    bool alive(const Guard& g) const { return slot(g.slot).generation == g.generation; }
    // Resolves the animated object (null if it has none); false if it or the target died.
    bool resolve(const Slot& t, Object*& object) const;
    bool seek(uint32_t id, Object* object, float to, bool events, const Guard& root);
    bool crossLoop(uint32_t id, Object* object, int index, const Guard& root);
    void render(uint32_t id, Object* object, float fraction, bool events, const Guard& root);
    bool renderSequence(uint32_t id, float seconds, bool events, const Guard& root);
    void rewindChildren(uint32_t id);
    void rewind(uint32_t id, Object* object);
    float span(const Slot& t) const;
    // Reads the start value; per value kind, in TweenValues.cpp.
    void capture(Slot& t, Object* object);
    // Shows eased progress p of the value.
    static void apply(Slot& t, Object* object, float p);
    static Vec3 pathPoint(const Slot& t, float p);
    Tween makePath(Kind kind, Object& object, std::span<const Vec3> points, float seconds);

    template <class T>
    static void spare(std::vector<T>& buffer, std::vector<std::vector<T>>& spares) {
        if (buffer.capacity() == 0) return;
        buffer.clear();
        spares.push_back(std::move(buffer));
    }
    template <class T>
    static void reuse(std::vector<T>& buffer, std::vector<std::vector<T>>& spares) {
        if (buffer.capacity() > 0 || spares.empty()) return;
        buffer = std::move(spares.back());
        spares.pop_back();
    }

    Scene& scene_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<std::unique_ptr<Cold[]>> coldChunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> roots_; // top-level tweens in creation order
    bool compact_ = false;        // roots_ holds dead or nested entries
    std::vector<std::vector<Vec3>> sparePoints_;
    std::vector<std::vector<float>> spareLengths_;
    std::vector<std::vector<Item>> spareItems_;
};

// The scene's tween service.
Tweens& tweensOf(Scene& scene);
Tweens& tweensOf(const Object& object);

// Awaitable in a routine: resumes once the tween has completed or been killed.
inline WaitUntil completion(Tween tween) {
    return until([tween] { return !tween.isActive(); });
}

// ---- templates ----

template <class F> Tween& Tween::onComplete(F&& f) {
    if (Tweens::Slot* s = Tweens::live(*this))
        s->cold->completeCallback.emplace(std::forward<F>(f));
    return *this;
}

template <class F> Tween& Tween::onLoop(F&& f) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->cold->loopCallback.emplace(std::forward<F>(f));
    return *this;
}

template <class F> Tween& Tween::callback(F&& f) {
    Tweens::Slot* s = Tweens::live(*this);
    if (!s || s->kind != Tweens::Kind::Sequence) return *this;
    const float lastStart = s->cold->lastStart; // a callback is not a place to join to
    Tween call = owner_->make(Tweens::Kind::Callback, nullptr, 0);
    call.onComplete(std::forward<F>(f));
    owner_->nest(*this, call, s->duration);
    s->cold->lastStart = lastStart;
    return *this;
}

template <class Get, class Set>
Tween Tweens::color(Get&& getter, Set&& setter, Vec4 target, float seconds) {
    Tween t = makeValue(seconds);
    Slot& s = slot(t.slot_);
    s.kind = Kind::Color;
    s.to = target;
    s.cold->getter.emplace([g = std::forward<Get>(getter)]() mutable { return Vec4(g()); });
    s.cold->setter.emplace([f = std::forward<Set>(setter)](const Vec4& v) mutable { f(v); });
    return t;
}

template <class Get, class Set>
Tween Tweens::floatTo(Get&& getter, Set&& setter, float target, float seconds) {
    Tween t = makeValue(seconds);
    Slot& s = slot(t.slot_);
    s.to = Vec4(target, 0, 0, 0);
    s.cold->getter.emplace(
        [g = std::forward<Get>(getter)]() mutable { return Vec4(g(), 0, 0, 0); });
    s.cold->setter.emplace([f = std::forward<Set>(setter)](const Vec4& v) mutable { f(v.x); });
    return t;
}

template <class Fn> Tween Tweens::value(float from, float to, float seconds, Fn&& onValue) {
    return floatTo([from] { return from; }, std::forward<Fn>(onValue), to, seconds);
}

} // namespace engine
