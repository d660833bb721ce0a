/*
 * Projects world points through the main camera onto the UI canvas, and uses that projection to
 * move a world object under the UI root at the place where it was seen. The direction angle is
 * separate plain maths. The projections need the UI root, a main camera and the screen service to
 * exist, as none is checked.
 */
#include "economy/TransformTools.h"

#include "core/NameCode.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

#include <cmath>
#include <fmt/core.h>

using engine::Vec2;
using engine::Vec3;

namespace {

std::string vectorText(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

} // namespace

Vec2 TransformTools::WorldPosToVizo(Vec3 worldPos) {
    UIManager& root = *UIManager::instance;
    engine::Scene& scene = root.scene();
    Vec3 s = engine::Camera::main(scene)->worldToScreen(worldPos);
    const engine::Screen& screen = *scene.service<engine::Screen>();
    float W = float(screen.width), H = float(screen.height);
    Vec2 S = root.CanvasSize();
    // Pixels become an offset from the centre, scaled to the canvas: on a 540x960 screen with a
    // 1080x1920 canvas, pixel (405, 240) gives (270, -480).
    return {(s.x - 0.5f * W) / W * S.x, (s.y - 0.5f * H) / H * S.y};
}

void TransformTools::ConvertToRectTransform(engine::Object& selfTransform, Vec3 /*UIPos*/,
                                            Vec3 scale, Vec3 rotation) {
    engine::Log::info("scale:{}", vectorText(scale));
    engine::Log::info("rotation:{}", vectorText(rotation));
    // Projected before the reparenting, while the position is still the one in the world.
    Vec2 p = WorldPosToVizo(selfTransform.transform().position());
    selfTransform.setParent(&UIManager::instance->object());
    selfTransform.setLayer(NameCode::LayerUI);
    engine::Transform& t = selfTransform.transform();
    t.setLocalScale(scale == Vec3(0) ? Vec3(100) : scale);
    t.setEulerAngles(rotation == Vec3(0) ? Vec3(33, 142, -19) : rotation);
    auto* rect = selfTransform.get<engine::RectTransform>();
    if (!rect) rect = &selfTransform.add<engine::RectTransform>();
    rect->setAnchoredPosition3D(Vec3(p.x, p.y, 0));
}

double TransformTools::CalculaAngle(float x, float y) {
    constexpr double pi = 3.14159265358979323846;
    double a = std::atan2(double(y), double(x));
    // Negative angles gain a full turn before the 90 is taken off: (0, -1) goes from -90 to 270
    // and ends as 180. A zero vector gives -90.
    if (a < 0 && a > -pi) a += 2 * pi;
    return a * 180 / pi - 90;
}
