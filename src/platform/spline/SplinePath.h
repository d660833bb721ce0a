// A track's curve as a component: control points in the object's local space; the curve runs
// through their world positions and is rebuilt when the object (or a parent) moves.
#pragma once

#include "platform/core/Component.h"
#include "platform/spline/Spline.h"

#include <vector>

namespace engine {

class SplinePath : public Component {
public:
    // Points in travel order, in this object's local space.
    void setPoints(std::vector<Vec3> localPoints, SplineKind kind = SplineKind::Centripetal);
    const std::vector<Vec3>& localPoints() const { return localPoints_; }
    SplineKind kind() const { return kind_; }

    // The world-space curve; arc lengths are world units.
    const Spline& spline() const;

private:
    std::vector<Vec3> localPoints_;
    SplineKind kind_ = SplineKind::Centripetal;
    mutable Spline world_;
    mutable uint32_t builtVersion_ = 0;
    mutable bool built_ = false;
};

} // namespace engine
