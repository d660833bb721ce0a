// Moves its object along a SplinePath at a speed, facing along the direction of travel, and
// tells its listeners once when it reaches the end. Moves in the per-frame phase on scaled time.
// Disabled, it leaves the object wherever others put it; enabled again, it goes on from its
// own travelled distance (so the object snaps back onto the track there).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Listeners.h"
#include "platform/spline/SplinePath.h"

namespace engine {

class SplineFollower : public Behaviour {
public:
    Ref<SplinePath> path;
    float speed = 0;         // world units per second along the path; negative runs back
    bool faceTangent = true; // turn the object's forward along the path
    // Raised once, in the frame the follower reaches the end moving forward.
    Listeners<> onEndReached;

    float distance() const { return distance_; } // world units travelled from the start
    // Moves to an arc length (clamped); below the end, the end event can be raised again.
    void setDistance(float distance);
    bool endReached() const { return endReached_; }

protected:
    void onUpdate() override;

private:
    void place(const Spline& spline);
    float distance_ = 0;
    bool endReached_ = false;
};

} // namespace engine
