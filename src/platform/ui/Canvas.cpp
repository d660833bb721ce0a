/*
 * Works out how large a canvas is and how many screen pixels one of its units takes, and keeps a
 * root overlay's transform matched to the screen. An overlay's size is the screen divided by the
 * scale, so the two stay consistent. Enabling places the canvas and then registers it with the Ui
 * service; disabling unregisters it.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFor(Vec2 screenPixels, Vec2 referenceSize) {
    // A zero or negative reference side gives scale 1 instead of a division by zero. For 1920x1080
    // against 1080x1920 the ratios are about 1.78 and 0.5625, and the smaller one wins.
    if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
    return std::min(screenPixels.x / referenceSize.x, screenPixels.y / referenceSize.y);
}

Vec2 Canvas::screenSize() const {
    const Screen* screen = scene().service<Screen>();
    if (!screen) return referenceSize;
    return {float(screen->width), float(screen->height)};
}

float Canvas::scaleFactor() const {
    if (mode == CanvasMode::WorldSpace) return 1;
    return scaleFor(screenSize(), referenceSize);
}

Vec2 Canvas::canvasSize() const {
    if (mode == CanvasMode::ScreenOverlay) {
        float s = scaleFactor();
        return s > 0 ? screenSize() / s : Vec2(0);
    }
    const RectTransform* rect = object().get<RectTransform>();
    return rect ? rect->sizeDelta() : Vec2(0);
}

bool Canvas::isRoot() const {
    const Object* parent = object().parent();
    return !parent || !parent->getInParent<Canvas>();
}

void Canvas::drive() const {
    if (!isRootOverlay()) return;
    Transform& t = transform();
    float s = scaleFactor();
    Vec3 centre(screenSize() * 0.5f, 0);
    if (t.localScale() != Vec3(s, s, s)) t.setLocalScale(Vec3(s, s, s));
    // Below a parent the pose is set in world space, where rounding could make an exact position
    // test fail on every call; hence the tolerance.
    if (t.parent()) {
        if (t.rotation() != Quat(1, 0, 0, 0)) t.setRotation(Quat(1, 0, 0, 0));
        if (glm::length(t.position() - centre) > 1e-3f) t.setPosition(centre);
    } else {
        if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
        if (t.localPosition() != centre) t.setLocalPosition(centre);
    }
}

void Canvas::onEnable() {
    drive();
    if (Ui* ui = scene().service<Ui>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (Ui* ui = scene().service<Ui>()) ui->removeCanvas(*this);
}

} // namespace engine
