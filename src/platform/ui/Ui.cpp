/*
 * Flattens the canvas trees into one list of nodes, which both drawing and hit testing read.
 * layout sorts the active root canvases, then visit walks each tree parent first, placing
 * rectangles and adding nodes for images and texts, with the button and alpha inherited on the way
 * down. The list runs back to front, so buildDrawList reads it forwards and hitTest backwards.
 * hitTest does no layout itself: its answer is as old as the last layout call.
 */
#include "platform/ui/Ui.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Sibling indices from the scene root down to the object: compares as hierarchy order.
std::vector<int> hierarchyPath(const Scene& scene, const Object& object) {
    std::vector<int> path;
    const Object* o = &object;
    // The loop stops with o at the scene root, whose index is then looked up among the roots. The
    // path {0, 2} sorts before {0, 3} and {1}.
    for (; o->parent(); o = o->parent())
        path.push_back(o->siblingIndex());
    const auto& roots = scene.roots();
    path.push_back(int(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

Vec2 column(const Mat4& m, int i) {
    return {m[i][0], m[i][1]};
}

} // namespace

UiComponent* Ui::asUi(Component& component) {
    // The dynamic_cast is needed only for a type not seen yet; its outcome is cached, failures
    // too, so later components of that type cost a short search and a static_cast.
    const std::type_info* type = &typeid(component);
    for (const auto& [seen, isUi] : uiTypes_)
        if (seen == type) return isUi ? static_cast<UiComponent*>(&component) : nullptr;
    auto* ui = dynamic_cast<UiComponent*>(&component);
    uiTypes_.emplace_back(type, ui != nullptr);
    return ui;
}

void Ui::addCanvas(Canvas& canvas) {
    for (auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.push_back(&canvas);
}

void Ui::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas; });
}

// World-space canvases first (the renderer draws them in the 3D pass), then overlays by sort
// order; ties go by hierarchy order.
void Ui::sortCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    drawOrder_.clear();
    for (auto& c : canvases_)
        if (c->isActiveAndEnabled() && c->isRoot()) drawOrder_.push_back(c.get());
    if (drawOrder_.size() < 2) return;
    auto rank = [](const Canvas* c) {
        return std::pair(c->mode == CanvasMode::ScreenOverlay, c->sortOrder);
    };
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [&](Canvas* a, Canvas* b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return hierarchyPath(scene_, a->object()) < hierarchyPath(scene_, b->object());
    });
}

void Ui::layout() {
    sortCanvases();
    nodes_.clear();
    disabledButtons_.clear();
    for (Canvas* canvas : drawOrder_) {
        // Must come before the visit, because the nodes record world matrices that include the
        // canvas's scale and position.
        canvas->drive();
        bool overlay = canvas->mode == CanvasMode::ScreenOverlay;
        visit(canvas->object(), RectTransform::parentFrame(canvas->object()),
              {nullptr, canvas->alpha, overlay}, true);
    }
    applyDisabledLooks();
}

// walk is passed by value, so what this object adds to it reaches its children but not its
// siblings.
void Ui::visit(const Object& object, const UiFrame& parentFrame, Walk walk, bool canvasRoot) {
    if (!object.activeInHierarchy()) return;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    // Components are collected before anything is placed, since a rectangle may be listed after
    // the image that needs it.
    for (const auto& component : object.components()) {
        UiComponent* ui = asUi(*component);
        if (!ui || !ui->isActiveAndEnabled()) continue;
        switch (ui->uiKind()) {
        case UiKind::Rect:
            rect = static_cast<RectTransform*>(ui);
            break;
        case UiKind::Image:
            image = static_cast<Image*>(ui);
            break;
        case UiKind::Text:
            text = static_cast<Text*>(ui);
            break;
        case UiKind::Button: {
            auto* button = static_cast<Button*>(ui);
            walk.button = button;
            if (!button->interactable) disabledButtons_.push_back(button);
            break;
        }
        case UiKind::Canvas:
            // The root's alpha is already in walk from layout; counting it here again would turn
            // 0.5 into 0.25.
            if (!canvasRoot) walk.alpha *= static_cast<Canvas*>(ui)->alpha;
            break;
        }
    }

    UiFrame frame;
    UiRect local;
    bool placed = true;
    if (canvasRoot && walk.overlay) {
        frame = {object.get<Canvas>()->canvasSize(), {0.5f, 0.5f}};
        local = {-frame.size * 0.5f, frame.size};
    } else if (rect) {
        rect->layout(parentFrame);
        frame = {rect->sizeIn(parentFrame), rect->pivot()};
        local = rect->localRect(frame.size);
    } else {
        placed = false; // no rectangle: nothing to draw here, children lay out in nothing
    }
    // The image goes in before the text, so a text on the same object draws over it.
    if (placed && image) addNode(*image, local, walk);
    if (placed && text) addNode(*text, local, walk);

    for (const Object* child : object.children())
        visit(*child, frame, walk, false);
}

void Ui::addNode(Graphic& graphic, const UiRect& local, const Walk& walk) {
    nodes_.push_back({&graphic, walk.button, local, graphic.transform().localToWorld(), walk.alpha,
                      walk.overlay, false, Vec4(1)});
}

void Ui::applyDisabledLooks() {
    // Runs after all visits, because a button's target may sit anywhere, even on another canvas. A
    // null target matches no node, and if two buttons share a target, the later one's tint stays.
    for (Button* button : disabledButtons_) {
        Graphic* target = button->targetGraphic();
        for (Node& n : nodes_) {
            if (n.graphic != target) continue;
            n.disabledLook = true;
            n.tint = button->disabledTint;
        }
    }
}

bool Ui::contains(const Node& node, Vec2 p) {
    // Invert the 2D part of the model matrix: scaled, turned and moved rectangles all hit right.
    Vec2 ex = column(node.model, 0), ey = column(node.model, 1);
    Vec2 d = p - column(node.model, 3);
    float det = ex.x * ey.y - ey.x * ex.y;
    if (std::abs(det) < 1e-12f) return false; // scaled to nothing
    // Solves d = ex * x + ey * y for the local point. With ex (2, 0), ey (0, 2) and d (10, 6), det
    // is 4 and the local point is (5, 3).
    Vec2 local{(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
    return node.local.contains(local);
}

UiHit Ui::hitTest(Vec2 screenPixel) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->overlay || !it->graphic->raycastTarget) continue;
        // The first match ends the search even if it has no button, which is how a panel covers a
        // button beneath it.
        if (contains(*it, screenPixel)) return {it->graphic, it->button};
    }
    return {};
}

UiDrawItem Ui::drawItem(const Node& node) {
    UiDrawItem item;
    item.worldSpace = !node.overlay;
    item.object = &node.graphic->object();
    item.model = node.model;
    item.localRect = {node.local.min, node.local.size};
    item.color = node.graphic->color * (node.disabledLook ? node.tint : Vec4(1));
    item.color.w *= node.alpha;

    Vec2 ex = column(node.model, 0), ey = column(node.model, 1);
    float sx = node.overlay ? glm::length(ex) : 1, sy = node.overlay ? glm::length(ey) : 1;
    if (node.overlay) {
        Vec2 c = node.local.center();
        Vec2 centre = column(node.model, 3) + ex * c.x + ey * c.y;
        item.w = sx * node.local.size.x;
        item.h = sy * node.local.size.y;
        // x and y are the lower-left corner of the box before it is turned about its centre. A
        // 200x100 rectangle centred on its pivot, scaled by 0.5 at (300, 400), gives 100x50 at
        // (250, 375).
        item.x = centre.x - item.w * 0.5f;
        item.y = centre.y - item.h * 0.5f;
        item.rotationRadians = std::atan2(ex.y, ex.x);
    }

    if (node.graphic->uiKind() == UiKind::Text) {
        const auto* text = static_cast<const Text*>(node.graphic);
        item.kind = UiDrawKind::Text;
        item.text = text->text;
        item.fontSize = text->fontSize * sy;
        item.alignment = text->alignment;
        item.bold = text->bold;
        return item;
    }
    const auto& image = static_cast<const Image&>(*node.graphic);
    item.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (!image.sprite.empty()) {
        item.kind = UiDrawKind::Sprite;
        item.sprite = image.sprite;
    } else if (image.cornerRadius > 0) {
        item.kind = UiDrawKind::RoundedRect;
        item.cornerRadius = image.cornerRadius * std::min(sx, sy);
    }
    return item;
}

void Ui::buildDrawList(UiDrawList& out) {
    // Laid out again so that changes made since the last layout are drawn.
    layout();
    out.clear();
    for (const Node& n : nodes_)
        out.push_back(drawItem(n));
}

} // namespace engine
