// Draws a world: the main camera's view of the scene, then its UI, through a renderer. Shared by
// the window, the offscreen screenshot and (later) the browser front ends.
#pragma once

#include "platform/app/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiDrawList.h"

#include <memory>
#include <vector>

namespace engine {

class Presenter {
public:
    Presenter(World& world, std::unique_ptr<Renderer> renderer);

    // Phase 10 of a frame.
    void present();
    Renderer& renderer() { return *renderer_; }

private:
    RenderView view() const;
    void convertUi();
    void addGizmos();

    World& world_;
    std::unique_ptr<Renderer> renderer_;
    UiDrawList items_;
    std::vector<UiQuad> quads_;
};

} // namespace engine
