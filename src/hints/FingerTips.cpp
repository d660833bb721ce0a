/*
 * Reads the stroke's points from the parent's children, chains them into four curved legs and
 * loops them as one tween sequence. Each frame it also asks whether a press began on the game, and
 * if so hides the parent. The press test is a free function, so other hints can share it.
 */
#include "hints/FingerTips.h"

#include "economy/Bezier.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"

namespace {

constexpr float kLegSeconds = 0.8f;
} // namespace

bool PressBegan(const engine::Scene& scene) {
    const engine::Input* input = scene.service<engine::Input>();
    if (!input) return false;
    auto* events = scene.service<engine::EventSystem>();
    // Without an event system no widget can claim the pointer, so every press counts as outside.
    auto outsideUi = [events](int pointer) { return !events || !events->isPointerOverUI(pointer); };
    for (const engine::Touch& touch : input->touches())
        if (touch.phase == engine::TouchPhase::Began && outsideUi(touch.fingerId)) return true;
    return input->mouseDown(0) && outsideUi(engine::EventSystem::kMousePointer);
}

void FingerTips::onStart() {
    engine::Object* parent = object().parent();
    // The hand is one of these children, so the positions are copied before its tween moves it.
    if (parent)
        for (engine::Object* child : parent->children())
            vector3s.push_back(child->transform().localPosition());
    Move();
}

void FingerTips::Move() {
    // Four legs need points 0 to 8; with fewer, the hand stays still.
    if (vector3s.size() < 9) return;
    engine::Tweens& tweens = tweensOf(object());
    engine::Tween stroke = tweens.sequence();
    // Neighbouring legs share a point: leg 0 uses 0, 1, 2 and leg 1 uses 2, 3, 4. One lap takes 4
    // × 0.8 = 3.2 s.
    for (size_t leg = 0; leg < 4; ++leg) {
        auto path =
            Bezier::Bezier2Path(vector3s[leg * 2], vector3s[leg * 2 + 1], vector3s[leg * 2 + 2]);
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
