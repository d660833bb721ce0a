/*
 * Turns the state of a world into one renderer call. Each present rebuilds quads_ from the UI draw
 * list, appends a disc for each visible gizmo sphere and passes the result on with the main
 * camera's view. convertUi empties quads_, so it has to run before addGizmos.
 */
#include "platform/app/Presenter.h"

#include "platform/camera/Camera.h"
#include "platform/render/RenderView.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace engine {

Presenter::Presenter(World& world, std::unique_ptr<Renderer> renderer)
    : world_(world), renderer_(std::move(renderer)) {}

RenderView Presenter::view() const {
    // Without a main camera the matrices and eye keep their RenderView defaults; the size is still
    // set.
    RenderView v;
    v.width = world_.screen().width;
    v.height = world_.screen().height;
    if (const Camera* camera = Camera::main(const_cast<World&>(world_).scene())) {
        v.view = camera->view();
        v.projection = camera->projection();
        v.eye = camera->transform().position();
    }
    return v;
}

void Presenter::convertUi() {
    world_.ui().buildDrawList(items_);
    quads_.clear();
    for (const UiDrawItem& item : items_) {
        if (item.worldSpace) continue; // world-space canvases are drawn as labels
        UiQuad q;
        switch (item.kind) {
        case UiDrawKind::Solid:
            q.kind = UiQuad::Kind::Solid;
            break;
        case UiDrawKind::RoundedRect:
            q.kind = UiQuad::Kind::Rounded;
            break;
        case UiDrawKind::Sprite:
            q.kind = UiQuad::Kind::Sprite;
            break;
        case UiDrawKind::Text:
            q.kind = UiQuad::Kind::Text;
            break;
        }
        q.pos = {item.x, item.y};
        q.size = {item.w, item.h};
        q.rotationDegrees = glm::degrees(item.rotationRadians);
        q.colour = item.color;
        q.cornerRadius = item.cornerRadius;
        q.fill = item.fillAmount;
        q.sprite = item.sprite;
        q.text = item.text;
        q.fontSize = item.fontSize;
        int column = static_cast<int>(item.alignment) % 3; // left, centre, right
        // Columns 0, 1, 2 become -1, 0, 1: an alignment value of 5 is column 2 and gives 1.
        q.align = column - 1;
        q.bold = item.bold;
        quads_.push_back(std::move(q));
    }
}

// A solid sphere seen from anywhere is a disc: each gizmo sphere becomes one on top.
void Presenter::addGizmos() {
    const Camera* camera = Camera::main(world_.scene());
    if (!camera || !world_.gizmos().enabled) return;
    for (const auto& s : world_.gizmos().spheres) {
        Vec3 centre = camera->worldToScreen(s.centre);
        // Only the centre is tested, so a large sphere centred behind the camera gets no disc even
        // if part of it reaches in front.
        if (centre.z <= 0) continue;
        // Projects a second point one radius to the camera's right. A centre at (100, 50) and an
        // edge at (112, 50) give a screen radius of 12; distant spheres keep at least 1.
        Vec3 edge = camera->worldToScreen(s.centre + camera->transform().right() * s.radius);
        float r = std::max(1.0f, glm::length(Vec2(edge) - Vec2(centre)));
        UiQuad q;
        q.kind = UiQuad::Kind::Rounded;
        // A square whose corner radius is half its side is a disc: radius 12 around (100, 50)
        // makes a 24 by 24 quad at (88, 38).
        q.pos = Vec2(centre) - Vec2(r);
        q.size = Vec2(2 * r);
        q.cornerRadius = r;
        q.colour = s.colour;
        quads_.push_back(q);
    }
}

// A scene without an Environment service leaves the renderer with the environment it already had.
void Presenter::present() {
    // The scene may bring its own sky and light (a game's level look).
    if (const Environment* environment = world_.scene().service<Environment>())
        renderer_->environment() = *environment;
    convertUi();
    addGizmos();
    renderer_->render(world_.scene(), view(), quads_);
}

} // namespace engine
