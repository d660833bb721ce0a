/*
 * Builds box volumes along the path marked by PathParent's children. CreateFenceWall removes the
 * earlier container, has TraversePath hand over neighbouring points, and gathers the walls
 * CreateWall makes under a new container, so a rebuild replaces the old fence.
 */
#include "track/FenceWall.h"

#include "platform/physics/LayerNames.h"
#include "platform/physics/Volume.h"

#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr const char* kContainer = "FenceWall";
} // namespace

// Four points give three pairs, or four when IsClose joins the last to the first. Fewer than three
// give none, even on an open path.
void FenceWall::TraversePath(
    const std::function<void(engine::Object&, engine::Object&)>& onTraverse) {
    const auto& points = PathParent->children();
    const size_t n = points.size();
    if (n < 3) return;
    for (size_t i = 1; i <= n; ++i) {
        if (i == n && !IsClose) return;
        engine::Object& a = *points[i - 1];
        engine::Object& b = i == n ? *points[0] : *points[i];
        if (onTraverse) onTraverse(a, b);
    }
}

void FenceWall::CreateWall(engine::Object& pos1, engine::Object& pos2,
                           const std::function<void(engine::Object&)>& onCreate) {
    engine::Object& wall = scene().create(pos1.name() + "->" + pos2.name());
    engine::Vec3 p1 = pos1.transform().position();
    engine::Vec3 p2 = pos2.transform().position();
    float d = glm::distance(p1, p2);
    // The length runs along local x, with half of BareSize beyond each point, and the raised
    // centre puts the base at the path's height.
    wall.add<engine::BoxVolume>(engine::Vec3(d + BareSize, Size.y, Size.x), false,
                                engine::Vec3(0, Size.y * 0.5f, 0));
    wall.setParent(&object(), true);
    // An unnamed layer leaves the wall on the default layer rather than on no layer at all.
    if (int layer = engine::nameToLayer("Wall"); layer >= 0) wall.setLayer(layer);
    wall.transform().setPosition(p1 + glm::normalize(p2 - p1) * (d * 0.5f));
    // From (0,0,0) to (3,0,4), d is 5 and theta about -53 degrees. The points must lie apart,
    // since d divides.
    float theta = std::asin((p1.z - p2.z) / d) * kDegreesPerRadian;
    // Asin cannot tell left from right, so walls running toward negative x need the mirrored
    // angle.
    if (p1.x - p2.x > 0) theta = -theta;
    wall.transform().setEulerAngles({0, theta, 0});
    if (onCreate) onCreate(wall);
}

void FenceWall::CreateFenceWall() {
    if (!PathParent) return;
    // Only a direct child counts, so a deeper object of the same name is spared.
    if (engine::Object* previous = object().find(kContainer);
        previous && previous->parent() == &object())
        scene().destroyImmediate(*previous);
    engine::Object& container = scene().create(kContainer);
    container.transform().setLocalPosition({0, 0, 0});
    container.transform().setLocalScale({1, 1, 1});
    TraversePath([&](engine::Object& a, engine::Object& b) {
        CreateWall(a, b, [&](engine::Object& wall) { wall.setParent(&container, true); });
    });
    container.setParent(&object(), true);
}
