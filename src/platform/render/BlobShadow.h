// A soft dark disc on the ground straight below its object, for round things that would look
// like they float without one. It fades and widens as the object rises above the ground.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace engine {

class BlobShadow : public Component, public Drawable {
public:
    explicit BlobShadow(float radius = 0.5f, float groundHeight = 0)
        : radius(radius), groundHeight(groundHeight) {}

    float radius;          // world units at scale 1; grows with the object's world scale
    float groundHeight;    // world y of the ground under the object
    float opacity = 0.35f; // 0..1 at ground level
    float fadeHeight = 4;  // world units above the ground where the shadow is gone

    void submit(DrawList& list) const override;
};

} // namespace engine
