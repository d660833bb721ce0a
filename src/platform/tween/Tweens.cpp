#include "platform/tween/Tweens.h"

#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// ---- handles ----

bool Tween::isActive() const {
    return Tweens::live(*this) != nullptr;
}

void Tween::kill() {
    if (Tweens::Slot* s = Tweens::live(*this); s && s->parent == Tweens::kNone)
        owner_->retire(slot_);
}

Tween& Tween::ease(Ease ease) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (Tweens::Slot* s = Tweens::live(*this)) {
        if (count == 0) count = 1;
        // A sequence has to know where its children end; nothing to repeat repeats once.
        const bool once = s->parent != Tweens::kNone || (s->started && s->duration <= 0);
        if (count < 0) count = once ? 1 : -1;
        s->loops = count;
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->unscaled = on;
    return *this;
}

Tween& Tween::target(Ref<Object> object) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->link = object;
    return *this;
}

Tween& Tween::relative(bool on) {
    if (Tweens::Slot* s = Tweens::live(*this)) s->relative = on;
    return *this;
}

Tween& Tween::append(Tween tween) {
    if (Tweens::Slot* s = Tweens::live(*this)) owner_->nest(*this, tween, s->duration);
    return *this;
}

Tween& Tween::join(Tween tween) {
    if (Tweens::Slot* s = Tweens::live(*this)) owner_->nest(*this, tween, s->cold->lastStart);
    return *this;
}

Tween& Tween::insert(float atSeconds, Tween tween) {
    if (Tweens::live(*this)) owner_->nest(*this, tween, std::max(atSeconds, 0.0f));
    return *this;
}

Tween& Tween::interval(float seconds) {
    Tweens::Slot* s = Tweens::live(*this);
    if (s && s->kind == Tweens::Kind::Sequence && !s->started) {
        s->cold->lastStart = s->duration;
        s->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

float Tween::duration() const {
    const Tweens::Slot* s = Tweens::live(*this);
    return s ? s->duration : 0;
}

// ---- the pool ----

Tweens::Tweens(Scene& scene) : scene_(scene) {}

Tweens::~Tweens() = default;

Tweens::Slot* Tweens::live(const Tween& t) {
    if (!t.owner_ || (t.slot_ >> kChunkBits) >= t.owner_->chunks_.size()) return nullptr;
    Slot& s = t.owner_->slot(t.slot_);
    return s.generation == t.generation_ && s.state == State::Live ? &s : nullptr;
}

void Tweens::reserve(size_t tweens) {
    while ((chunks_.size() << kChunkBits) < tweens) {
        const auto first = static_cast<uint32_t>(chunks_.size() << kChunkBits);
        chunks_.push_back(std::make_unique<Slot[]>(size_t{1} << kChunkBits));
        coldChunks_.push_back(std::make_unique<Cold[]>(size_t{1} << kChunkBits));
        for (uint32_t i = 0; i < (1u << kChunkBits); ++i)
            chunks_.back()[i].cold = &coldChunks_.back()[i];
        // Lowest slot handed out first.
        for (uint32_t i = (1u << kChunkBits); i-- > 0;)
            free_.push_back(first + i);
    }
    roots_.reserve(tweens);
}

Tween Tweens::make(Kind kind, Object* object, float seconds) {
    if (free_.empty()) reserve((chunks_.size() + 1) << kChunkBits);
    const uint32_t id = free_.back();
    free_.pop_back();
    Slot& s = slot(id);
    s.state = State::Live;
    s.kind = kind;
    // A sequence's timeline and a shake's jolts play evenly unless asked otherwise.
    s.ease = kind == Kind::Sequence || kind == Kind::Shake ? Ease::Linear : Ease::OutQuad;
    s.duration = std::max(seconds, 0.0f);
    s.object = object;
    s.link = object;
    roots_.push_back(id);
    return Tween(this, id, s.generation);
}

Tween Tweens::makeValue(float seconds) {
    return make(Kind::Float, nullptr, seconds);
}

Tween Tweens::axis(Kind kind, Object& object, uint8_t axis, float value, float seconds) {
    Tween t = make(kind, &object, seconds);
    Slot& s = slot(t.slot_);
    s.axis = axis;
    s.to = Vec4(value, 0, 0, 0);
    return t;
}

Tween Tweens::sequence() {
    Tween t = make(Kind::Sequence, nullptr, 0);
    reuse(slot(t.slot_).cold->items, spareItems_);
    return t;
}

void Tweens::nest(Tween& sequence, Tween child, float at) {
    Slot* s = live(sequence);
    Slot* c = live(child);
    // Only a top-level sequence that has not started takes a fresh top-level tween; that also
    // rules out cycles.
    const bool fits = s && c && s != c && s->kind == Kind::Sequence && !s->started &&
                      s->parent == kNone && c->parent == kNone && c->position < 0;
    assert(fits && "append/join/insert take a fresh tween into a sequence that has not started");
    if (!fits) return;
    c->parent = sequence.slot_;
    compact_ = true; // it leaves the top-level list
    if (c->loops < 0) c->loops = 1;
    s->cold->items.push_back({child.slot_, at});
    s->cold->lastStart = at;
    s->duration = std::max(s->duration, at + span(*c));
}

float Tweens::span(const Slot& t) const {
    return t.delay + t.duration * static_cast<float>(std::max(t.loops, 1));
}

// Dead at once for every handle; the slots stay untouched until the end of the advance.
void Tweens::retire(uint32_t id) {
    Slot& t = slot(id);
    if (t.state != State::Live) return;
    t.state = State::Dead;
    ++t.generation;
    compact_ = true;
    for (const Item& item : t.cold->items)
        retire(item.slot);
}

void Tweens::release(uint32_t id) {
    Slot& t = slot(id);
    for (const Item& item : t.cold->items)
        release(item.slot);
    t.state = State::Free;
    t.parent = kNone;
    t.axis = 0;
    t.unscaled = t.relative = t.started = false;
    t.loops = 1;
    t.loopType = LoopType::Restart;
    t.delay = t.duration = 0;
    t.position = -1;
    t.done = 0;
    t.from = t.to = Vec4(0);
    t.object.reset();
    t.link.reset();
    t.cold->cursor = t.cold->lastStart = 0;
    // Buffers go back to their own free lists, capacity kept, for the next path or sequence
    // whichever slot it lands in.
    spare(t.cold->points, sparePoints_);
    spare(t.cold->lengths, spareLengths_);
    spare(t.cold->items, spareItems_);
    t.cold->completeCallback.reset();
    t.cold->loopCallback.reset();
    t.cold->getter.reset();
    t.cold->setter.reset();
    free_.push_back(id);
}

bool Tweens::resolve(const Slot& t, Object*& object) const {
    object = t.object.get();
    if (!object && t.object.id().index != 0) return false;
    return t.link.id() == t.object.id() || t.link.id().index == 0 || t.link;
}

// ---- queries ----

int Tweens::killTweensOf(const Object& object) {
    return killOf(object, false);
}

int Tweens::killEndlessTweensOf(const Object& object) {
    return killOf(object, true);
}

int Tweens::killOf(const Object& object, bool endlessOnly) {
    const HandleId id = object.handleId();
    int killed = 0;
    for (uint32_t r : roots_) {
        const Slot& t = slot(r);
        if (t.state != State::Live || t.parent != kNone || (endlessOnly && t.loops >= 0)) continue;
        if (t.object.id() == id || t.link.id() == id) {
            retire(r);
            ++killed;
        }
    }
    return killed;
}

bool Tweens::isTweening(const Object& object) const {
    const HandleId id = object.handleId();
    for (uint32_t r : roots_) {
        const Slot& t = slot(r);
        if (t.state == State::Live && t.parent == kNone &&
            (t.object.id() == id || t.link.id() == id))
            return true;
    }
    return false;
}

size_t Tweens::running() const {
    size_t n = 0;
    for (uint32_t r : roots_)
        n += slot(r).state == State::Live && slot(r).parent == kNone;
    return n;
}

// ---- time ----

namespace {

// floor() for x >= 0 without a libm call (this runs for every tween every frame); floats from
// 2^23 up are whole already.
float wholePart(float x) {
    return x < 8388608.0f ? static_cast<float>(static_cast<int64_t>(x)) : x;
}

// Loops played `seconds` (>= 0) after the delay, as a real number. Frame times summed in floats
// land a hair short of a loop's end (30 x 1/60 s vs 0.5 s); that close counts as there.
float loopUnits(float seconds, float duration) {
    if (duration <= 0) return 0;
    const float x = seconds / duration;
    const float nearest = wholePart(x + 0.5f);
    return std::abs(x - nearest) < 1e-4f ? nearest : x;
}

// Loops finished at `units` (see loopUnits).
int loopsDone(float units, float duration, int loops) {
    if (duration <= 0) return loops;
    const float done = wholePart(units);
    return loops > 0 && done >= static_cast<float>(loops) ? loops : static_cast<int>(done);
}

// Progress within the loop playing at `units`; yo-yo loops of odd index play backwards.
float loopFraction(float units, float duration, int loops, LoopType type) {
    int64_t index;
    float fraction;
    if (duration <= 0 || (loops > 0 && units >= static_cast<float>(loops))) {
        index = loops - 1;
        fraction = 1;
    } else {
        const float whole = wholePart(units);
        index = static_cast<int64_t>(whole);
        fraction = units - whole;
    }
    return type == LoopType::Yoyo && index % 2 == 1 ? 1 - fraction : fraction;
}

} // namespace

void Tweens::advance(float delta, float unscaledDelta) {
    // Tweens made by callbacks below join the list past `count`: they wait for the next frame.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t id = roots_[i];
        Slot& t = slot(id);
        if (t.state != State::Live || t.parent != kNone) continue;
        Object* object;
        if (!resolve(t, object)) {
            retire(id);
            continue;
        }
        const float to = std::max(t.position, 0.0f) + (t.unscaled ? unscaledDelta : delta);
        if (!seek(id, object, to, true, Guard{id, t.generation})) continue;
        // Endless tweens keep their clock small (two loops keep the yo-yo direction), so float
        // precision does not wear out over a long session.
        const float period = 2 * t.duration;
        if (t.loops < 0 && period > 0 && t.position - t.delay >= period) {
            const float periods = wholePart((t.position - t.delay) / period);
            t.position -= periods * period;
            t.done -= 2 * static_cast<int>(periods);
        }
    }
    if (!compact_) return;
    compact_ = false;

    size_t kept = 0;
    for (const uint32_t id : roots_) {
        Slot& t = slot(id);
        if (t.parent != kNone || t.state == State::Free)
            continue; // nested, or freed with its parent
        if (t.state == State::Dead) {
            release(id);
            continue;
        }
        roots_[kept++] = id;
    }
    roots_.resize(kept);
}

// Moves tween `id` to `to` seconds of its own time (delay included). Callbacks run only when
// `events` is set (time running forward). False once the root of the tree has died.
bool Tweens::seek(uint32_t id, Object* object, float to, bool events, const Guard& root) {
    Slot& t = slot(id);
    const float from = t.position;
    t.position = to;
    if (to < t.delay) {
        // Back before its start (a yo-yo or restarting parent): show the start value.
        t.done = 0;
        if (t.started && from >= t.delay) render(id, object, 0, false, root);
        return true;
    }
    if (!t.started) {
        t.started = true;
        // Endless with nothing to repeat plays once.
        if (t.loops < 0 && t.duration <= 0) t.loops = 1;
        capture(t, object);
    }
    const int loops = t.loops;
    const float units = loopUnits(to - t.delay, t.duration);
    const int doneBefore = t.done;
    const int doneNow = loopsDone(units, t.duration, loops);
    t.done = doneNow;
    if (events && doneNow > doneBefore) {
        for (int k = doneBefore; k < doneNow; ++k)
            if (!crossLoop(id, object, k, root)) return false;
        if (loops > 0 && doneNow >= loops) return true; // ended on its last loop's end
    }
    render(id, object, loopFraction(units, t.duration, loops, t.loopType), events, root);
    return alive(root);
}

// Loop `index` has just ended: show its end, then run the callbacks.
bool Tweens::crossLoop(uint32_t id, Object* object, int index, const Guard& root) {
    Slot& t = slot(id);
    const bool backwards = t.loopType == LoopType::Yoyo && index % 2 == 1;
    render(id, object, backwards ? 0.0f : 1.0f, true, root);
    if (!alive(root)) return false;
    if (t.cold->loopCallback) {
        t.cold->loopCallback();
        if (!alive(root)) return false;
    }
    const bool last = t.loops > 0 && index + 1 >= t.loops;
    if (!last) {
        if (t.kind == Kind::Sequence && t.loopType == LoopType::Restart) rewindChildren(id);
        return true;
    }
    // A finished top-level tween reads inactive inside its own completion callback.
    if (id == root.slot) retire(id);
    if (t.cold->completeCallback) t.cold->completeCallback();
    return alive(root);
}

void Tweens::render(uint32_t id, Object* object, float fraction, bool events, const Guard& root) {
    Slot& t = slot(id);
    const float p = easeValue(t.ease, fraction);
    if (t.kind == Kind::Sequence)
        renderSequence(id, p * t.duration, events, root);
    else
        apply(t, object, p);
}

// Shows the children at `seconds` of the sequence: in order going forward, in reverse going
// back, so the child placed later wins where two animate the same value.
bool Tweens::renderSequence(uint32_t id, float seconds, bool events, const Guard& root) {
    Slot& s = slot(id);
    const bool forward = seconds >= s.cold->cursor;
    s.cold->cursor = seconds;
    const size_t n = s.cold->items.size();
    for (size_t j = 0; j < n; ++j) {
        const Item item = s.cold->items[forward ? j : n - 1 - j];
        const Slot& child = slot(item.slot);
        Object* object;
        if (!resolve(child, object)) continue;
        const float local = seconds - item.at;
        const float end = span(child);
        if (local < 0 && child.position < 0) continue;       // not reached yet
        if (local >= end && child.position >= end) continue; // already shown at its end
        // Going back past its start counts as never reached, so its callbacks run again.
        const float to = local >= end ? end : (!forward && local <= 0 ? -1.0f : local);
        if (!seek(item.slot, object, to, events && forward, root)) return false;
    }
    return true;
}

// Back to the start values for a restart loop, children last-placed first; captured start
// values are kept, so every loop replays the same motion.
void Tweens::rewindChildren(uint32_t id) {
    Slot& s = slot(id);
    for (size_t j = s.cold->items.size(); j-- > 0;) {
        Object* object;
        if (resolve(slot(s.cold->items[j].slot), object)) rewind(s.cold->items[j].slot, object);
    }
    s.cold->cursor = 0;
}

// A child back to before its start: start value shown, callbacks armed again.
void Tweens::rewind(uint32_t id, Object* object) {
    Slot& t = slot(id);
    if (t.kind == Kind::Sequence)
        rewindChildren(id);
    else if (t.started && t.position >= t.delay)
        apply(t, object, easeValue(t.ease, 0));
    t.position = -1;
    t.done = 0;
}

// ---- service lookup ----

Tweens& tweensOf(Scene& scene) {
    Tweens* tweens = scene.service<Tweens>();
    assert(tweens && "the scene has no tween service (its World owns one)");
    return *tweens;
}

Tweens& tweensOf(const Object& object) {
    return tweensOf(object.scene());
}

} // namespace engine
