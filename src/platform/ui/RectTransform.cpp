/*
 * Computes a UI object's size and keeps its local position in step with its anchors. lastRef_
 * remembers the reference point last used, so when the parent's frame changes the object shifts by
 * the difference. Reads and writes of the anchored position call sync first; otherwise they would
 * measure from an outdated point. Sizes are not stored but worked out from the parent's frame.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

bool isRootOverlay(const Object& o) {
    const Canvas* c = o.get<Canvas>();
    return c && c->isRootOverlay();
}

} // namespace

UiFrame RectTransform::parentFrame(const Object& object) {
    const Object* parent = object.parent();
    if (!parent) return {};
    if (const Canvas* c = parent->get<Canvas>(); c && c->isRootOverlay())
        return {c->canvasSize(), {0.5f, 0.5f}};
    if (const RectTransform* r = parent->get<RectTransform>()) return {r->rectSize(), r->pivot()};
    return {};
}

Vec2 RectTransform::rectSize() const {
    if (const Canvas* c = object().get<Canvas>(); c && c->isRootOverlay()) return c->canvasSize();
    return sizeIn(parentFrame(object()));
}

UiRect RectTransform::localRect() const {
    return localRect(rectSize());
}

Vec2 RectTransform::anchorRef(const UiFrame& parent) const {
    // The own pivot picks the point between the anchors. With both anchors at (1, 1) in a 200x100
    // parent whose pivot is (0.5, 0.5), the result is (100, 50).
    Vec2 point = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return (point - parent.pivot) * parent.size;
}

void RectTransform::layout(const UiFrame& parent) const {
    Vec2 ref = anchorRef(parent);
    const Object* p = object().parent();
    HandleId parentId = p ? p->handleId() : HandleId{};
    // First placement: the local position found is the anchored position. A new parent: the
    // object was re-parented keeping its place, so its local position stands as it is.
    // Otherwise the parent's frame changed and the object follows its anchors.
    Vec2 shift = !placed_ ? ref : parentId == lastParent_ ? ref - lastRef_ : Vec2(0);
    // If a 200 wide parent grows to 300, a reference x of 100 becomes 150 and the object moves 50
    // to the right. A zero shift leaves the transform unwritten.
    if (shift != Vec2(0))
        transform().setLocalPosition(transform().localPosition() + Vec3(shift, 0));
    lastRef_ = ref;
    lastParent_ = parentId;
    placed_ = true;
}

void RectTransform::sync() const {
    if (!isRootOverlay(object())) layout(parentFrame(object())); // else the canvas places it
}

Vec3 RectTransform::anchoredPosition3D() const {
    sync();
    return transform().localPosition() - Vec3(lastRef_, 0);
}

void RectTransform::setAnchoredPosition3D(Vec3 p) {
    sync();
    transform().setLocalPosition(Vec3(lastRef_, 0) + p);
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    setAnchoredPosition3D(Vec3(p, transform().localPosition().z));
}

void RectTransform::reanchor(Vec3 anchored) {
    lastRef_ = anchorRef(parentFrame(object()));
    transform().setLocalPosition(Vec3(lastRef_, 0) + anchored);
}

void RectTransform::setAnchorMin(Vec2 a) {
    setAnchors(a, anchorMax_);
}
void RectTransform::setAnchorMax(Vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, as the offset is measured against the old reference point.
    Vec3 anchored = anchoredPosition3D();
    anchorMin_ = min;
    anchorMax_ = max;
    reanchor(anchored);
}

void RectTransform::setPivot(Vec2 p) {
    Vec3 anchored = anchoredPosition3D();
    pivot_ = p;
    reanchor(anchored);
}

void RectTransform::setSizeDelta(Vec2 s) {
    sizeDelta_ = s;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    setAnchors({0, 0}, {1, 1});
    // In a 200 wide parent, left 10 and right 30 give a delta of -40 and so a width of 160; with
    // pivot 0.5 the anchored x is 10 - 20 = -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    setAnchoredPosition(Vec2(left, bottom) + pivot_ * sizeDelta_);
}

} // namespace engine
