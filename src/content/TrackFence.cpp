/*
 * Samples the spline at even steps, shifts the samples sideways into two rows of path points, and
 * has a FenceWall build each side from its row.
 */
#include "content/TrackFence.h"

#include "platform/core/Scene.h"
#include "track/FenceWall.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPointSpacing = 6; // world units between path points along the track
constexpr float kWallHeight = 3;   // world units: above any bouncing food, below the camera

FenceWall& buildSide(engine::Object& root, const engine::Spline& curve, float offset,
                     const std::string& name) {
    engine::Scene& scene = root.scene();
    engine::Object& fence = scene.create(name, &root);
    engine::Object& path = scene.create("Path", &fence);
    const float length = curve.length();
    // Rounding up keeps the gaps at 6 units or less: a length of 20 gives 4 segments, so 5 points
    // 5 units apart. Even a very short track gets 2 segments.
    const int segments = std::max(2, static_cast<int>(std::ceil(length / kPointSpacing)));
    for (int i = 0; i <= segments; ++i) {
        float d = length * static_cast<float>(i) / static_cast<float>(segments);
        engine::Vec3 t = curve.tangent(d);
        // The tangent turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0). Slope is
        // ignored, so the offset stays level, but a vertical tangent would leave a zero vector to
        // normalise.
        engine::Vec3 right = glm::normalize(engine::Vec3(t.z, 0, -t.x));
        engine::Object& point = scene.create(name.substr(0, 1) + std::to_string(i), &path);
        point.transform().setPosition(curve.position(d) + right * offset);
    }
    auto& wall = fence.add<FenceWall>();
    wall.Size = {1, kWallHeight};
    wall.PathParent = &path;
    // Comes last, when the size and all path points are in place.
    wall.CreateFenceWall();
    return wall;
}

} // namespace

std::vector<FenceWall*> buildTrackFence(engine::Object& root, const engine::Spline& curve,
                                        float trackWidth) {
    // The walls' inner faces stand on the road's edges.
    const float offset = trackWidth / 2 + 0.5f;
    // A negative offset is the left side. A track 5 wide puts the paths at -3 and 3, half a unit
    // outside its edges.
    return {&buildSide(root, curve, -offset, "LeftFence"),
            &buildSide(root, curve, offset, "RightFence")};
}
