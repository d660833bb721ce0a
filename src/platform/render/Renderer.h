// The renderer: draws a scene's active drawables (mesh renderers, particles, blob shadows, text
// labels) from a RenderView, lit by one sun and a sky/ground ambient, then the UI list on top.
// Backends: GL (3.3 core natively, GLES 3 / WebGL2 in the browser; needs a current context)
// and null (headless: draws nothing). Frames can be read back and written as PNG.
#pragma once

#include "platform/render/RenderView.h"
#include "platform/render/UiDraw.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
struct UiArt;

// RGBA8 pixels, rows from the top of the picture down.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at x from the left and y from the BOTTOM (screen convention).
    glm::u8vec4 pixel(int x, int y) const;
};

// Writes a PNG file; false with a message naming the file on failure.
bool writePng(const std::string& path, const PixelImage& image, std::string& error);

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0; // drawn (submeshes count once each)
    int meshTriangles = 0; // submitted to the GL, over all instances
    int culled = 0;        // mesh renderers outside the view
    int particles = 0;
    int shadows = 0;
    int labels = 0;
    int uiQuads = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Sun, ambient, sky and fog; change freely between frames.
    Environment& environment() { return environment_; }
    const RenderStats& stats() const { return stats_; }
    virtual bool drawsPixels() const = 0;

    // One frame: the scene as `view` sees it, then `ui` in list order over it.
    virtual void render(const Scene& scene, const RenderView& view,
                        const std::vector<UiQuad>& ui) = 0;
    // The last frame's pixels (read before the window swaps); false when nothing was drawn.
    virtual bool readPixels(PixelImage& out) = 0;
    // Waits until everything submitted is drawn (for timing; reading pixels waits anyway).
    virtual void finish() {}

protected:
    Environment environment_;
    RenderStats stats_;
};

struct GlRendererSettings {
    // true: draw into the renderer's own framebuffer (screenshots, tests, no window needed);
    // false: draw into the current window's framebuffer.
    bool offscreen = false;
    // Multisampling of the offscreen framebuffer; 0 or 1 for none, as on a software rasteriser.
    int samples = 4;
    // The font and icons the UI draws with (outliving the renderer); null draws shapes only.
    const UiArt* art = nullptr;
};

std::unique_ptr<Renderer> createNullRenderer();
// Needs a current GL 3.3 core or GLES 3 context; null with a message when it cannot start.
std::unique_ptr<Renderer> createGlRenderer(const GlRendererSettings& settings, std::string& error);

} // namespace engine
