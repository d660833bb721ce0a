#include "platform/render/BlobShadow.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace engine {

void BlobShadow::submit(DrawList& list) const {
    Vec3 position = transform().position();
    Vec3 scale = transform().lossyScale();
    float height = std::max(0.0f, position.y - groundHeight);
    if (fadeHeight <= 0 || height >= fadeHeight) return;
    float rise = height / fadeHeight;
    float r = radius * std::max(std::abs(scale.x), std::abs(scale.z)) * (1 + 0.5f * rise);
    // Lifted a hair off the ground; depth offset in the shader keeps it from flickering.
    list.addShadow({position.x, groundHeight + 0.01f, position.z}, r, opacity * (1 - rise));
}

} // namespace engine
