/*
 * Builds the world-space curve on demand and keeps it until the points or the transform's version
 * change; a returned reference stays on the same member, whose contents a later spline() call may
 * replace.
 */
#include "platform/spline/SplinePath.h"

namespace engine {

void SplinePath::setPoints(std::vector<Vec3> localPoints, SplineKind kind) {
    localPoints_ = std::move(localPoints);
    kind_ = kind;
    built_ = false;
}

const Spline& SplinePath::spline() const {
    uint32_t version = transform().version();
    if (!built_ || builtVersion_ != version) {
        std::vector<Vec3> world;
        world.reserve(localPoints_.size());
        for (Vec3 p : localPoints_)
            world.push_back(transform().transformPoint(p));
        world_ = Spline(std::move(world), kind_);
        builtVersion_ = version;
        built_ = true;
    }
    return world_;
}

} // namespace engine
