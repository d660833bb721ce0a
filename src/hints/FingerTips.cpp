#include "hints/FingerTips.h"

#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

#include <array>

namespace {

constexpr float kLegSeconds = 0.8f;
constexpr int kCurvePoints = 15;

// 15 points of the quadratic curve at t = 1/15 ... 15/15: the start is left out, the end is
// exact. The same sampling as the fly-to paths, kept here until those helpers land.
std::array<engine::Vec3, kCurvePoints> quadraticPath(engine::Vec3 a, engine::Vec3 c,
                                                     engine::Vec3 b) {
    std::array<engine::Vec3, kCurvePoints> points;
    for (int i = 1; i <= kCurvePoints; ++i) {
        float t = static_cast<float>(i) / kCurvePoints;
        float u = 1 - t;
        points[static_cast<size_t>(i - 1)] = u * u * a + 2 * u * t * c + t * t * b;
    }
    points.back() = b;
    return points;
}

} // namespace

bool PressBegan(const engine::Scene& scene) {
    const engine::Input* input = scene.service<engine::Input>();
    if (!input) return false;
    for (const engine::Touch& touch : input->touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return input->mouseDown(0);
}

void FingerTips::onStart() {
    engine::Object* parent = object().parent();
    if (parent)
        for (engine::Object* child : parent->children())
            vector3s.push_back(child->transform().localPosition());
    Move();
}

void FingerTips::Move() {
    if (vector3s.size() < 9) return;
    engine::Tweens& tweens = tweensOf(object());
    engine::Tween stroke = tweens.sequence();
    for (size_t leg = 0; leg < 4; ++leg) {
        auto path = quadraticPath(vector3s[leg * 2], vector3s[leg * 2 + 1], vector3s[leg * 2 + 2]);
        stroke.append(tweens.localPath(object(), path, kLegSeconds).ease(engine::Ease::Linear));
    }
    stroke.target(&object()).loops(-1, engine::LoopType::Restart);
}

void FingerTips::onUpdate() {
    if (PressBegan(scene())) Hide();
}

void FingerTips::Hide() {
    if (engine::Object* parent = object().parent()) parent->setActive(false);
}
