/*
 * Each update adds speed times frame time to the travelled distance, clamps it to the curve and
 * writes the resulting position to the transform. setDistance() changes only the stored distance;
 * the object moves at the next update.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

void SplineFollower::setDistance(float distance) {
    float length = path ? path->spline().length() : 0;
    distance_ = std::clamp(distance, 0.0f, length);
    endReached_ = endReached_ && distance_ >= length;
}

void SplineFollower::onUpdate() {
    SplinePath* track = path.get();
    if (!track) return;
    const Spline& spline = track->spline();
    float step = speed * scene().time().delta;
    distance_ = std::clamp(distance_ + step, 0.0f, spline.length());
    place(spline);
    // A zero or backward step raises nothing, and the flag is set before listeners run.
    if (step > 0 && distance_ >= spline.length() && !endReached_) {
        endReached_ = true;
        onEndReached.invoke();
    }
}

void SplineFollower::place(const Spline& spline) {
    Vec3 position = spline.position(distance_);
    transform().setPosition(position);
    if (faceTangent) transform().lookAt(position + spline.tangent(distance_));
}

} // namespace engine
