// The value kinds: how each tween is made, reads its start value and shows a progress.
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A slot keeps its start and target values as `Vec4`, so a rotation is packed as x, y, z, w.
// `toQuat` must undo exactly this order: the `Quat` constructor takes w first.
Vec4 fromQuat(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat toQuat(Vec4 v) {
    return {v.w, v.x, v.y, v.z};
}
Vec3 xyz(Vec4 v) {
    return {v.x, v.y, v.z};
}

} // namespace

Tween Tweens::move(Object& object, Vec3 position, float seconds) {
    Tween t = make(Kind::Position, &object, seconds);
    slot(t.slot_).to = Vec4(position, 0);
    return t;
}

// The single-axis variants differ only in the index (0 = x, 1 = y, 2 = z) that `capture` and
// `apply` use to pick the component. The value itself sits in `from.x` and `to.x` whatever the
// axis.
Tween Tweens::moveX(Object& o, float x, float s) {
    return axis(Kind::PositionAxis, o, 0, x, s);
}
Tween Tweens::moveY(Object& o, float y, float s) {
    return axis(Kind::PositionAxis, o, 1, y, s);
}
Tween Tweens::moveZ(Object& o, float z, float s) {
    return axis(Kind::PositionAxis, o, 2, z, s);
}

Tween Tweens::localMove(Object& object, Vec3 position, float seconds) {
    Tween t = make(Kind::LocalPosition, &object, seconds);
    slot(t.slot_).to = Vec4(position, 0);
    return t;
}

Tween Tweens::localMoveX(Object& o, float x, float s) {
    return axis(Kind::LocalPositionAxis, o, 0, x, s);
}
Tween Tweens::localMoveY(Object& o, float y, float s) {
    return axis(Kind::LocalPositionAxis, o, 1, y, s);
}
Tween Tweens::localMoveZ(Object& o, float z, float s) {
    return axis(Kind::LocalPositionAxis, o, 2, z, s);
}

Tween Tweens::rotate(Object& object, Vec3 eulerDegrees, float seconds) {
    Tween t = make(Kind::Rotation, &object, seconds);
    // Converted once here, so `apply` only has to interpolate between two quaternions.
    slot(t.slot_).to = fromQuat(eulerToQuat(eulerDegrees));
    return t;
}

Tween Tweens::localRotate(Object& object, Vec3 eulerDegrees, float seconds) {
    Tween t = make(Kind::LocalRotation, &object, seconds);
    slot(t.slot_).to = fromQuat(eulerToQuat(eulerDegrees));
    return t;
}

Tween Tweens::scale(Object& object, Vec3 scale, float seconds) {
    Tween t = make(Kind::Scale, &object, seconds);
    slot(t.slot_).to = Vec4(scale, 0);
    return t;
}

Tween Tweens::scale(Object& o, float uniform, float s) {
    return scale(o, Vec3(uniform), s);
}
Tween Tweens::scaleX(Object& o, float x, float s) {
    return axis(Kind::ScaleAxis, o, 0, x, s);
}
Tween Tweens::scaleY(Object& o, float y, float s) {
    return axis(Kind::ScaleAxis, o, 1, y, s);
}
Tween Tweens::scaleZ(Object& o, float z, float s) {
    return axis(Kind::ScaleAxis, o, 2, z, s);
}

Tween Tweens::path(Object& object, std::span<const Vec3> points, float seconds) {
    return makePath(Kind::Path, object, points, seconds);
}

Tween Tweens::localPath(Object& object, std::span<const Vec3> points, float seconds) {
    return makePath(Kind::LocalPath, object, points, seconds);
}

Tween Tweens::makePath(Kind kind, Object& object, std::span<const Vec3> points, float seconds) {
    Tween t = make(kind, &object, seconds);
    Slot& s = slot(t.slot_);
    // Takes over a spare buffer if the slot has none, so the resizes below allocate only when the
    // capacity is too small.
    reuse(s.cold->points, sparePoints_);
    reuse(s.cold->lengths, spareLengths_);
    s.cold->points.resize(points.size() + 1); // [0] is the start, read when the tween starts
    std::copy(points.begin(), points.end(), s.cold->points.begin() + 1);
    // Only sized here: the distances depend on the start point, so `capture` fills them in. With
    // no points given, the path is just its start and the object stays there.
    s.cold->lengths.resize(s.cold->points.size());
    return t;
}

Tween Tweens::shake(Object& object, float seconds, const ShakeSettings& settings) {
    Tween t = make(Kind::Shake, &object, seconds);
    Slot& s = slot(t.slot_);
    s.cold->shake = settings;
    // Drawn once per tween, so every loop of a shake repeats the same jolts.
    s.cold->seed = static_cast<uint32_t>(scene_.random().next());
    return t;
}

// `seek` calls this once, at the first advance past the delay; a rewind leaves `started` set. A
// second call would add the start to a relative target again and shift the motion.
void Tweens::capture(Slot& t, Object* object) {
    if (t.kind == Kind::Sequence) {
        // Options set on a child after it was placed may have lengthened it.
        for (const Item& item : t.cold->items)
            t.duration = std::max(t.duration, item.at + span(slot(item.slot)));
        return;
    }
    // These kinds have no object to read, so they must be handled before the null check below.
    if (t.kind == Kind::Color || t.kind == Kind::Float) {
        t.from = t.cold->getter();
        if (t.relative) t.to += t.from;
        return;
    }
    if (!object) return;
    Transform& tr = object->transform();
    switch (t.kind) {
    case Kind::Position:
        t.from = Vec4(tr.position(), 0);
        break;
    case Kind::LocalPosition:
        t.from = Vec4(tr.localPosition(), 0);
        break;
    case Kind::PositionAxis:
        t.from.x = tr.position()[t.axis];
        break;
    case Kind::LocalPositionAxis:
        t.from.x = tr.localPosition()[t.axis];
        break;
    case Kind::Rotation:
        t.from = fromQuat(tr.rotation());
        break;
    case Kind::LocalRotation:
        t.from = fromQuat(tr.localRotation());
        break;
    case Kind::Scale:
        t.from = Vec4(tr.localScale(), 0);
        break;
    case Kind::ScaleAxis:
        t.from.x = tr.localScale()[t.axis];
        break;
    case Kind::Shake:
        t.from = Vec4(tr.localPosition(), 0);
        break;
    case Kind::Path:
    case Kind::LocalPath: {
        t.cold->points[0] = t.kind == Kind::Path ? tr.position() : tr.localPosition();
        t.cold->lengths[0] = 0;
        for (size_t i = 1; i < t.cold->points.size(); ++i) {
            // Every relative point is an offset from the start, not from the point before it, and
            // is moved before its distance is measured. Starting at x = 1, the offsets 2 and 5
            // become 3 and 6, with lengths 0, 2, 5.
            if (t.relative) t.cold->points[i] += t.cold->points[0];
            t.cold->lengths[i] =
                t.cold->lengths[i - 1] + glm::distance(t.cold->points[i - 1], t.cold->points[i]);
        }
        return;
    }
    default:
        return;
    }
    // Adding quaternions component by component does not combine rotations, and a shake has no
    // target value.
    const bool additive =
        t.kind != Kind::Rotation && t.kind != Kind::LocalRotation && t.kind != Kind::Shake;
    if (t.relative && additive) t.to += t.from;
}

Vec3 Tweens::pathPoint(const Slot& t, float p) {
    const float total = t.cold->lengths.back();
    // All points coincide, so there is no segment to divide by.
    if (total <= 0) return t.cold->points.back();
    // Back easings overshoot; the path stops at its ends.
    const float d = std::clamp(p, 0.0f, 1.0f) * total;
    // Finds the first point strictly farther than `d`, so `segment` is above zero even with
    // repeated points. For lengths 0, 2, 2, 5 and d = 3.5, `i` is 3 and the result lies halfway
    // between the last two points. Since `lengths[0]` is 0 and `d` is not negative, `i` is at
    // least 1.
    const auto next = std::upper_bound(t.cold->lengths.begin(), t.cold->lengths.end(), d);
    if (next == t.cold->lengths.end()) return t.cold->points.back();
    const size_t i = static_cast<size_t>(next - t.cold->lengths.begin());
    const float segment = t.cold->lengths[i] - t.cold->lengths[i - 1];
    return glm::mix(t.cold->points[i - 1], t.cold->points[i],
                    (d - t.cold->lengths[i - 1]) / segment);
}

// `p` is already eased and may leave [0, 1]; it is not clamped here, so values can pass their
// target. Each call works from the captured start, so frames do not accumulate error.
void Tweens::apply(Slot& t, Object* object, float p) {
    if (t.kind == Kind::Color || t.kind == Kind::Float) {
        t.cold->setter(glm::mix(t.from, t.to, p));
        return;
    }
    if (!object) return;
    Transform& tr = object->transform();
    const float x = t.from.x + (t.to.x - t.from.x) * p;
    switch (t.kind) {
    case Kind::Position:
        tr.setPosition(xyz(glm::mix(t.from, t.to, p)));
        break;
    case Kind::LocalPosition:
        tr.setLocalPosition(xyz(glm::mix(t.from, t.to, p)));
        break;
    case Kind::PositionAxis: {
        // Reads the current vector and replaces one component, so tweens of different axes can run
        // together on one object. A whole-position tween overwrites all three.
        Vec3 v = tr.position();
        v[t.axis] = x;
        tr.setPosition(v);
        break;
    }
    case Kind::LocalPositionAxis: {
        Vec3 v = tr.localPosition();
        v[t.axis] = x;
        tr.setLocalPosition(v);
        break;
    }
    case Kind::Rotation:
        // `slerp` takes the shorter arc: from 0 to 350 degrees about one axis it turns back by 10.
        tr.setRotation(glm::slerp(toQuat(t.from), toQuat(t.to), p));
        break;
    case Kind::LocalRotation:
        tr.setLocalRotation(glm::slerp(toQuat(t.from), toQuat(t.to), p));
        break;
    case Kind::Scale:
        tr.setLocalScale(xyz(glm::mix(t.from, t.to, p)));
        break;
    case Kind::ScaleAxis: {
        Vec3 v = tr.localScale();
        v[t.axis] = x;
        tr.setLocalScale(v);
        break;
    }
    case Kind::Path:
        // `capture` read the start in the same space that is written here, world for this kind and
        // local for the next.
        tr.setPosition(pathPoint(t, p));
        break;
    case Kind::LocalPath:
        tr.setLocalPosition(pathPoint(t, p));
        break;
    case Kind::Shake: {
        // The duration sets the number of jolts: 10 per second over 0.5 s gives 5 segments. The
        // offset is added to the captured start, not to the current position, so jolts never add
        // up to a drift.
        Vec3 v = xyz(t.from) + shakeOffset(t.cold->seed, t.duration, t.cold->shake, p);
        if (t.cold->shake.snapping) v = glm::round(v);
        tr.setLocalPosition(v);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
