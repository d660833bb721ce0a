/*
 * Collects a panel's graphics and applies scale or colour to them in bulk. onCreate fills the two
 * lists, and the bulk methods reach them through selection(), so graphics added afterwards are
 * left out. The tweening versions start one tween per graphic and pass the last to finish(), which
 * takes care of the completion callback. Show and Hide record the state in ShowIng and leave the
 * visible change to the virtual LShow and LHide.
 */
#include "ui/BaseUIManager.h"

#include "platform/tween/Tweens.h"

using engine::Graphic;
using engine::Tween;

void BaseUIManager::onCreate() {
    imagelist.clear();
    textlist.clear();
    for (engine::Image* image : object().getAllInChildren<engine::Image>(true))
        imagelist.emplace_back(image);
    for (engine::Text* text : object().getAllInChildren<engine::Text>(true))
        textlist.emplace_back(text);
    // Called last, so an override of Adapt finds both lists filled.
    Adapt();
}

void BaseUIManager::Show() {
    // Set before the hook, so an override of LShow already sees the new state.
    ShowIng = true;
    LShow();
}

void BaseUIManager::Hide() {
    ShowIng = false;
    LHide();
}

void BaseUIManager::LShow() {
    object().setActive(true);
}

void BaseUIManager::LHide() {
    object().setActive(false);
}

void BaseUIManager::Adapt() {
    rect = object().get<engine::RectTransform>();
}

// Skips graphics destroyed since creation. The result holds raw pointers meant for immediate use;
// code that runs later must take a Ref, as the colour tween does.
std::vector<Graphic*> BaseUIManager::selection(const char* except) const {
    std::vector<Graphic*> out;
    auto pick = [&](Graphic* g) {
        if (g && !(except && g->object().name() == except)) out.push_back(g);
    };
    for (const auto& image : imagelist)
        pick(image.get());
    for (const auto& text : textlist)
        pick(text.get());
    return out;
}

namespace {

// Hangs `complete` on the last tween, or runs it at once when nothing was started.
void finish(Tween last, std::function<void()> complete) {
    // The tweens of one call share a duration, so the last one started can stand for the whole
    // group.
    if (!complete) return;
    if (last.isActive())
        last.onComplete([complete = std::move(complete)] { complete(); });
    else
        complete();
}

} // namespace

void BaseUIManager::UIToScaleTween(engine::Vec3 scale, float timer, const char* except,
                                   std::function<void()> complete) {
    engine::Tweens& tweens = engine::tweensOf(scene());
    // Stays a default, inactive tween if the selection is empty, which is how finish() knows to
    // run the callback at once.
    Tween last;
    for (Graphic* g : selection(except))
        last = tweens.scale(g->object(), scale, timer).unscaled();
    finish(last, std::move(complete));
}

void BaseUIManager::UIToScale(engine::Vec3 scale, const char* except) {
    for (Graphic* g : selection(except))
        g->transform().setLocalScale(scale);
}

void BaseUIManager::UIToColorTween(engine::Vec4 color, float timer, const char* except,
                                   std::function<void()> complete) {
    engine::Tweens& tweens = engine::tweensOf(scene());
    Tween last;
    for (Graphic* g : selection(except)) {
        // The two lambdas run on later frames, when the graphic may have been destroyed; the read
        // then gives a zero colour and the write does nothing. The explicit target ties the tween
        // to the object, which the lambdas alone do not reveal.
        engine::Ref<Graphic> ref = g;
        last = tweens
                   .color([ref] { return ref ? ref->color : engine::Vec4(0); },
                          [ref](const engine::Vec4& c) {
                              if (ref) ref->color = c;
                          },
                          color, timer)
                   .target(&g->object())
                   .unscaled();
    }
    finish(last, std::move(complete));
}

void BaseUIManager::UIToColor(engine::Vec4 color, const char* except) {
    for (Graphic* g : selection(except))
        g->color = color;
}
