// The browser front end: a WebGL2 canvas sized to its CSS box times the device pixel ratio
// (capped), the page's touches, mouse and keys as engine Input (pixels, origin bottom left, as
// the desktop window gives them), and the frame loop on requestAnimationFrame. Web build only.
#pragma once

#include "platform/input/Input.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WebPageSettings {
    const char* canvas = "#canvas"; // CSS selector of the canvas element
    double maxPixelRatio = 2;       // more pixels than this per CSS pixel cost more than they show
};

class WebPage {
public:
    // Makes a WebGL2 context on the canvas current; null with the reason in `error` when the
    // browser has no WebGL2.
    static std::unique_ptr<WebPage> open(const WebPageSettings& settings, std::string& error);
    // From now on the page's touches, mouse and keys go into `input`.
    void listen(Input& input);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    double pixelRatio() const { return pixelRatio_; } // canvas pixels per CSS pixel
    // Follows the canvas's CSS box (page resized, phone turned); true when the size changed.
    bool refreshSize();

    // Called when the page is hidden or left (a phone may kill a background tab unwarned).
    std::function<void()> onHidden;
    // Called inside each finished gesture on the page (a finger or button lifted, a key
    // pressed): the one moment a browser lets sound start.
    std::function<void()> onGesture;

    // Calls `frame(seconds)` once per animation frame until it returns false, then `done()`.
    // Returns at once: the browser drives the loop.
    void run(std::function<bool(float)> frame, std::function<void()> done);

private:
    WebPage() = default;
    static void tick(void* self);

    WebPageSettings settings_;
    Input* input_ = nullptr;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    double pixelRatio_ = 1; // canvas pixels per CSS pixel
    double lastMs_ = 0;
    std::function<bool(float)> frame_;
    std::function<void()> done_;
};

// Shows `message` on the page in place of the game (and in the console).
void showPageError(const std::string& message);

} // namespace engine
